// Small working test files for the installed-tests list.
#pragma once
#include <string>

#include "platform/text/literal.h"
#include "core/testfiles/container.h"
#include "core/testfiles/test_format.h"

// A working test titled `title` with two sections, one question, the given
// grading rule and a description, written to `path`; true when written.
inline bool writeSampleTest(const std::string& path, const std::string& title,
                            const std::string& rule = "BALL:5=Good:0=Bad",
                            const std::string& description = "<p>About <b>it</b></p>") {
  using velmora::testfiles::Edition;
  using velmora::testfiles::makeCreator;
  using velmora::testfiles::styleBlock;
  using velmora::testfiles::WorkingTest;
  using velmora::testfiles::writeWorkingTest;
  WorkingTest t;
  t.comment = {title, makeCreator(Edition::v61, {2024, 12, 31}),
               {{1, "Intro", 1, 0, 10}, {2, "More", 0, 0, 0}}};
  t.questions = {{1, 1, 1, "5", ' ', "0100", "", ""}};
  t.content.style = std::string(styleBlock());
  t.content.description = description;
  t.content.questions = {{1, "<p>Q1</p>"}};
  t.content.rule = rule;
  return writeWorkingTest(path, t, velmora::testfiles::Edition::v61).code == 0;
}
