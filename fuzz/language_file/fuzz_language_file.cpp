// Arbitrary bytes as a language file: reading never crashes, and a file
// that reads writes out as one that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "classic/frame/text_tables.h"

using namespace velmora::classic;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto texts = parseLanguageFile(bytes);
  if (!texts) return 0;
  // A setting value holding a line end cannot be written back as it is.
  if (texts->charsetRtf.find_first_of("\r\n") != std::string::npos) return 0;
  const auto again = parseLanguageFile(formatLanguageFile(*texts));
  if (!again || again->tables != texts->tables) std::abort();
  return 0;
}
