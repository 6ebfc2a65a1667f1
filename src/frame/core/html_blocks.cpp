/*
 * Builds the hint button's HTML once, on first call, and returns the same string after that. It is
 * a 100-wide cell whose class switches between CNAV1 and CNAV2 as the mouse enters and leaves. A
 * click shows the element OBV.
 */
#include "frame/core/html_blocks.h"

#include "platform/text/literal.h"

namespace velmora::frame {

using namespace velmora::text::literals;

const std::string& hintButtonHtml() {
  static const std::string html =
      std::string("<table width=100><tr><td class=\"navhint\" align=\"center\" "
                  "onmouseout=\"this.className=") +
      std::string(CNAV1) + "\" onmouseover=\"this.className=" + std::string(CNAV2) +
      "\"  onclick=document.getElementById(\"OBV\").style.display=\"block\";>"
      "<FONT color=\"BLACK\" SIZE=1>" +
      std::string("Подсказка"_w) + "</FONT></td></tr></table>";
  return html;
}

}  // namespace velmora::frame
