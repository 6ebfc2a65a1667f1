/*
 * Builds the hint button's HTML with its caption from the edition's texts.
 */
#include "core/frame/html_blocks.h"

namespace velmora::frame {

// Mouse over and out switch the cell's class between CNAV2 and CNAV1. A click shows the element
// with id OBV by setting its display to block.
std::string hintButtonHtml(const CoreTexts& texts) {
  return std::string("<table width=100><tr><td class=\"navhint\" align=\"center\" "
                     "onmouseout=\"this.className=") +
         std::string(CNAV1) + "\" onmouseover=\"this.className=" + std::string(CNAV2) +
         "\"  onclick=document.getElementById(\"OBV\").style.display=\"block\";>"
         "<FONT color=\"BLACK\" SIZE=1>" +
         texts.text(CoreText::HintButton) + "</FONT></td></tr></table>";
}

}  // namespace velmora::frame
