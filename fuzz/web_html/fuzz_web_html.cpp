// Any bytes through the tokenizer, the tag-name normaliser and the paste
// sanitiser: tokens give the text back, the normaliser keeps the length,
// and sanitised text holds no active content and is left alone when
// sanitised again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/web/html_normalise.h"
#include "platform/web/html_sanitise.h"
#include "platform/web/html_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string back;
  for (const auto& t : velmora::web::tokenizeHtml(in)) back += t.raw;
  if (back != in) std::abort();
  if (velmora::web::normaliseHtml(in).size() != in.size()) std::abort();
  std::string once = velmora::web::sanitisePastedHtml(in);
  if (velmora::web::hasActiveContent(once)) std::abort();
  if (velmora::web::sanitisePastedHtml(once) != once) std::abort();
  return 0;
}
