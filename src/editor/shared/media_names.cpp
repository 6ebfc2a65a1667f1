/*
 * Checks media file names for the editor: a name must pass the plain-file-name test and contain no
 * square brackets. Also builds the refusal text and cuts a path down to its file name.
 */
#include "editor/shared/media_names.h"

#include "platform/text/literal.h"
#include "testfiles/core/test_format.h"

namespace velmora::editor {

using namespace velmora::text::literals;

bool mediaNameAllowed(std::string_view name) {
  return testfiles::isPlainFileName(name) && name.find_first_of("[]") == std::string_view::npos;
}

std::string mediaNameRefusal(std::string_view name) {
  return std::string("Недопустимое имя файла: "_w) + std::string(name);
}

// Cuts at the last slash or backslash: "a/b\c.jpg" gives "c.jpg", and a name without either comes
// back whole.
std::string fileNameOf(std::string_view path) {
  std::size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace velmora::editor
