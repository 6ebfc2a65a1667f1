// The builder's checks of a project text: those of the project as a whole,
// which stop a build with a message box, and those of one question, which
// are written to the build log.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/testfiles/build_check_texts.h"
#include "core/testfiles/section.h"

namespace velmora::testfiles {

// What the whole-project checks read from the text.
struct ProjectHead {
  std::string title;
  std::vector<CountedSection> sections;
  std::string rule;  // the grading rule as checked
};

struct ProjectCheck {
  std::optional<std::string> message;  // the message box text of the first problem
  ProjectHead head;
};
ProjectCheck checkWholeProject(std::string_view projectText,
                               const BuildCheckTexts& texts);

// A problem line of the build log: CR LF + " ERROR! " + the message.
std::string problemLine(std::string_view message);

// One question after the checks that need no files.
struct QuestionCheck {
  std::string log;        // problem lines to append to the build log
  bool good = true;       // no problem found
  bool lined = false;     // passed the key checks: it gets a question line
  int section = 0;
  std::string points;     // as a plain decimal number
  char type = ' ';        // S N D R I P V Z, a blank for a choice
  std::string answer;     // the right answer as the question line carries it
  std::string sound, plan;
};
// `question` is the text between the question's "[QUE]" tags.
QuestionCheck checkQuestion(std::string_view question, const std::vector<CountedSection>& sections,
                            const BuildCheckTexts& texts);

// A number as plain decimal text: whole numbers without a point, fractions
// with their digits.
std::string plainNumber(double value);

}  // namespace velmora::testfiles
