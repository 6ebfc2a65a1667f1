// The building blocks of question pages: a page is CHTMLHEAD, the test's
// style block, CHTMLBODY, the page's own HTML and CHTMLEND. CBUTHINT is the
// hint button shown before a question.
#pragma once
#include <string>
#include <string_view>

#include "core/frame/core_texts.h"

namespace velmora::frame {

inline constexpr std::string_view CHTMLHEAD =
    "<html><head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n";
inline constexpr std::string_view CHTMLBODY =
    "<body ondragstart=\"return false\" onselectstart=\"return false\" "
    "oncontextmenu=\"return false\">";
inline constexpr std::string_view CHTMLEND = "</body></html>";
inline constexpr std::string_view CNAV1 = "'navhint'";
inline constexpr std::string_view CNAV2 = "'navhint_'";

// The hint button (windows-1251 bytes), its caption from the edition's texts.
std::string hintButtonHtml(const CoreTexts& texts);

}  // namespace velmora::frame
