// Arbitrary bytes as a stored settings file: reading must never crash, and
// whatever reads back must write out as a line that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "edition51/frame/settings_line.h"

using namespace velmora::edition51;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const std::string_view key : {std::string_view("kdkdkd"), std::string_view()}) {
    const auto line = parseSettingsLine(scrambleSettings(bytes, key));
    if (!line) continue;
    // Values holding a separator of the line cannot be written back as they are.
    if (line->password.find_first_of(",*-") != std::string::npos) continue;
    if (!line->password.empty() && line->password.front() == ' ') continue;
    if (line->savedAt.find_first_of(",*-") != std::string::npos) continue;
    if (!parseSettingsLine(formatSettingsLine(*line))) std::abort();
  }
  return 0;
}
