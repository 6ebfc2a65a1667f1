// Arbitrary bytes as a project file, and as a project text for the tag
// helpers and the builder's checks: none may crash or run away.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/testfiles/builder_checks.h"
#include "edition61/builder/project_file.h"
#include "core/testfiles/project_text.h"

using namespace velmora::testfiles;

namespace {
void useText(std::string_view text) {
  for (const std::string& tag : ATAGTEST()) {
    EXTRTAGHTML(tag, text, kPlainText);
    EXTRTAGHTML(tag, text, kKeepMarkup);
  }
  CLEARTAGHTML(text);
  DELTAGQUE(text);
  TRANSHINT(text);
  QUEPICT(text);
  for (long n = 0; n <= 3; ++n) TEXTQUENUMBER(text, n);
  ProjectCheck whole = checkWholeProject(text, velmora::testfiles::buildCheckTexts61());
  for (long n = 1; n <= 3; ++n) checkQuestion(EXTRQUEHTML(text, n), whole.head.sections, velmora::testfiles::buildCheckTexts61());
  checkQuestion(text, whole.head.sections, velmora::testfiles::buildCheckTexts61());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ProjectRead read = decodeProject(bytes, std::size_t(4) << 20);
  if (read.ok()) useText(read.text);
  useText(bytes);
  return 0;
}
