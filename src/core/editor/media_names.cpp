/*
 * Checks and refuses media file names and takes a file's name from its chosen path.
 */
#include "core/editor/media_names.h"

#include "core/testfiles/test_format.h"

namespace velmora::editor {


bool mediaNameAllowed(std::string_view name) {
  return testfiles::isPlainFileName(name) && name.find_first_of("[]") == std::string_view::npos;
}

std::string mediaNameRefusal(std::string_view name, const frame::CoreTexts& texts) {
  return texts.text(frame::CoreText::RefusedFileName) + std::string(name);
}

std::string fileNameOf(std::string_view path) {
  // With no separator the whole path is the name; a path ending in a separator gives an empty
  // name.
  std::size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace velmora::editor
