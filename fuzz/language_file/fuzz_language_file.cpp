// Arbitrary bytes as a language file: reading never crashes, a file that
// reads holds a short charset word, and it writes out as one that reads
// back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "edition51/frame/text_tables.h"

using namespace velmora::edition51;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto texts = parseLanguageFile(bytes);
  if (!texts) return 0;
  // The charset word that replaces "fcharset0" is a short one.
  if (texts->charsetRtf.size() > 11) std::abort();
  const auto again = parseLanguageFile(formatLanguageFile(*texts));
  if (!again || again->tables != texts->tables || again->charsetRtf != texts->charsetRtf) std::abort();
  return 0;
}
