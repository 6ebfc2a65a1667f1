/*
 * Checks typed project names: the name is trimmed, then control characters, slashes, colons and
 * any dot are refused, which also rules out "." and "..".
 */
#include "core/testfiles/project_names.h"

#include "platform/text/strings.h"

namespace velmora::testfiles {

std::optional<std::string> plainProjectName(std::string_view typed) {
  std::string name = text::trim(typed);
  if (name.empty()) return std::nullopt;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == ':' || c == '.')
      return std::nullopt;
  }
  return name;
}

std::string refusedNameMessage(std::string_view typed, const frame::CoreTexts& texts) {
  // The trimmed typed text follows the refusal text directly, with nothing between.
  return texts.text(frame::CoreText::RefusedProjectName) + text::trim(typed);
}

}  // namespace velmora::testfiles
