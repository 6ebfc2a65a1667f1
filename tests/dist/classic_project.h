// An edition 5.1 project of one question, as the RTF question editor saves one.
#pragma once
#include <string>

namespace velmora::testing {

inline std::string classicProject(const std::string& title) {
  return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\pard "
         "[HEADER] " + title + " [HEADER]\\par [DESCR] About \\par [DESCR]\\par "
         "[SECTION]\\par 1:Part:1:0:0\\par [SECTION]\\par [RESULT] PROC:90=5:50=3 [RESULT]\\par "
         "[QUE] The capital?\\par [DETAIL] S Moscow:2:1 [DETAIL]\\par [QUE]\\par }";
}

}  // namespace velmora::testing
