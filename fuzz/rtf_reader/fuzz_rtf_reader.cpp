// RTF projects and templates come from any word processor and may be
// damaged: reading one must never fault, what the writer makes of it must
// read back as the same text, and reading on from a beginning read once
// (split where the first byte says) gives what reading it whole gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"

using namespace velmora::rtf;

namespace {

bool same(const Document& a, const Document& b) {
  return a.codePage == b.codePage && a.defaultFont == b.defaultFont && a.fonts == b.fonts && a.colors == b.colors &&
         a.headGroups == b.headGroups && a.headWords == b.headWords && a.pieces == b.pieces && a.lastPara == b.lastPara;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Document doc = read(text);
  const std::string written = write(doc);
  const Document again = read(written);
  if (plainText(again) != plainText(doc)) std::abort();
  const std::size_t split = size == 0 ? 0 : (static_cast<std::size_t>(data[0]) * 257u + size / 2) % (size + 1);
  const ContinuedDocument on = DocumentStart(text.substr(0, split)).readOn(text.substr(split));
  if (!same(on.whole(), doc) || on.plainText() != plainText(doc)) std::abort();
  return 0;
}
