// The page pieces of the classic edition: a page is the shared head, the
// test's style block, this body start, the page's own HTML and this end.
// The HTML of the classic converter breaks its lines with line ends, which
// the preformatted block keeps; the testing window and the editor's preview
// both build their pages of these pieces.
#pragma once
#include <string_view>

namespace velmora::edition51 {

inline constexpr std::string_view kClassicHtmlBody =
    "<body ondragstart=\"return false\" onselectstart=\"return false\" oncontextmenu=\"return false\">\r\n"
    "<pre><span>";
inline constexpr std::string_view kClassicHtmlEnd = "</span></pre></body></html>";

}  // namespace velmora::edition51
