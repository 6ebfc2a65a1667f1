// A small project of the classic edition built into TESTS by its own
// builder, for the testing window's tests: a choice question (0101, 2
// points) and a text question (Moscow, 3 points) in one section, graded by
// percent.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "edition51/app/classic_state.h"
#include "edition51/testfiles/test_builder.h"
#include "platform/text/literal.h"

namespace velmora::edition51::testing {

// `second` is the text of the second question (windows-1251).
inline void buildChemistry(const ClassicState& st, const std::string& sectionName,
                           const std::string& second = "Capital?") {
  using namespace velmora::text::literals;
  const std::filesystem::path projects = std::filesystem::path(st.appFolder) / "PROJECT";
  std::filesystem::create_directories(projects / "chem");
  std::ofstream(projects / "chem.rtf", std::ios::binary)
      << "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\pard\\f0\\fs20 "
         "[HEADER] " + std::string("Химия 8"_w) + " [HEADER]\\par [DESCR] Two questions \\par [DESCR]\\par "
         "[SECTION]\\par 1:" + sectionName + ":2:0:20\\par [SECTION]\\par "
         "[RESULT] PROC:90=5:50=4:1=3 [RESULT]\\par "
         "[QUE] Which? \\par [DETAIL] 0101:2:1 [DETAIL]\\par [QUE]\\par "
         "[QUE] " + second + "\\par [DETAIL] S Moscow:3:1 [DETAIL]\\par [QUE]\\par }";
  BuildPlace place;
  place.testsFolder = st.testsFolder;
  place.programFolder = st.appFolder + "/";
  const BuildReport r = APPLP(loadProject((projects / "chem.rtf").string(), place.texts), place);
  ASSERT_TRUE(r.ok()) << r.logHtml;
}

}  // namespace velmora::edition51::testing
