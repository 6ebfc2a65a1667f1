// RTF projects and templates come from any word processor and may be
// damaged: reading one must never fault, and what the writer makes of it
// must read back as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"

using namespace velmora::rtf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Document doc = read(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string written = write(doc);
  const Document again = read(written);
  if (plainText(again) != plainText(doc)) std::abort();
  return 0;
}
