// An older project to import may hold anything: converting it must never
// fault and always closes the document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "edition51/testfiles/old_project_import.h"
#include "edition51/testfiles/project_tags.h"

using namespace velmora::edition51;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  EXTRTAG4("QUE1", input, kTag4Plain);
  const std::string out = convertOldProjectText(input);
  if (!out.ends_with(" }")) std::abort();
  for (long n = 1; n <= 3 && !EXTRQUERTF(out, n).empty(); ++n) {
  }
  return 0;
}
