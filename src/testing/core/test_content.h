// Reading what a working test holds once its two entries are unpacked: the
// question lines ("testd") and the test content ("testc").
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "testing/core/session.h"

namespace velmora::testing {

// One question line: number | section | ordinal | points | type | key |
// sound | plan, a run of "|" counting as one separator. A sound or plan
// name that is no plain file name (a folder or drive part) counts as none.
struct QuestionLine {
  int number = 0;
  int section = 0;
  int ordinal = 0;
  int points = 0;
  std::string type;   // the letter, or a blank for a choice
  std::string key;    // A_TRUE
  std::string sound;  // F_WAVE, a blank for none
  std::string plan;   // F_PLAN, a blank for none
};

// The question lines of "testd": cut at CR LF only (an answer holding a
// quote or an apostrophe never joins two lines), one per non-empty piece.
std::vector<QuestionLine> parseQuestionLines(std::string_view testd);

// The text between the first two occurrences of `marker` ("" when there
// are fewer than two).
std::string betweenMarkers(std::string_view s, std::string_view marker);

// The grading rule's text: between the first two "[RESULT]" markers, with
// "&nbsp;" as a blank, line ends and tags removed, trimmed.
std::string gradingRuleText(std::string_view content);
// The style block: the content before its first "[DESCR]".
std::string styleBlock(std::string_view content);
// The description page's HTML between the first two "[DESCR]" markers, trimmed.
std::string descriptionHtml(std::string_view content);
// The content from the first "[DESCR]" on (TEXTTEST).
std::string contentFromDescription(std::string_view content);
// A question's HTML between its two "[QUE" n "]" markers, trimmed.
std::string questionHtml(std::string_view textTest, int number);
// Whether the creator string names edition 5.1 (its second "=" field).
bool madeByClassicEdition(std::string_view creator);

// Fills the session from the test content: ARESULT and CPROCBALL from the
// grading rule, CZAGHTML from the page head blocks and the style block (with
// "<PRE>" and LPRE for a test of edition 5.1), TEXTTEST. Gives the
// description HTML.
std::string applyTestContent(TestingSession& s, std::string_view content, std::string_view creator,
                             std::string_view htmlHead, std::string_view htmlBody);

}  // namespace velmora::testing
