// The HTML that the page engine serialises (lower-case tag names) brought to
// the form the program's callers look for: tag names in capitals ("<IMG",
// "<BR>", "</P>"), attributes, their values and all text left as they are.
#pragma once
#include <string>
#include <string_view>

namespace velmora::web {

std::string normaliseHtml(std::string_view html);

}  // namespace velmora::web
