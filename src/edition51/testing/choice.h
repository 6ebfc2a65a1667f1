// The choice in the classic testing window that needs no window: the groups
// and names of the optional roster "grst.dbf", the list of installed tests
// and the sections taken of the chosen test, and what a run is started with.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "edition51/frame/text_tables.h"
#include "core/common/colour.h"
#include "platform/dbf/dbf.h"
#include "core/testing/session.h"

namespace velmora::edition51 {

// The roster in the program folder; read only, never made or written here.
inline constexpr const char* kRosterFile = "grst.dbf";

// The distinct groups (GR_, trailing blanks cut) of the visible rows, sorted
// by the code page.
std::vector<std::string> rosterGroups(dbf::Table& roster);
// The names (ST_, blanks trimmed) of the visible rows whose group is `group`,
// sorted by the code page. Every stored value has the field's width, so the
// group is matched whole.
std::vector<std::string> rosterNames(dbf::Table& roster, std::string_view group);

// The sections of listed test `n` (from 1) into ASECTION, none chosen yet;
// ASECTIONSEL and TIMETEST emptied. Out of range: no section.
void takeSections(velmora::testing::TestingSession& s, int n);
// Takes the chosen rows of ASECTION (every row when `chooseAll`, the one row
// of a one-section test) into ASECTIONSEL, sums TIMETEST and gives the title
// line: title + " (" + `sectionWord` + ": " + each chosen number and a blank
// + ")".
std::string takeChosenSections(velmora::testing::TestingSession& s, std::string_view title, bool chooseAll,
                               std::string_view sectionWord);

// What a run is started with: the person, the chosen test and its sections.
struct ClassicTestChoice {
  std::string group;  // the shown text of the group box
  std::string name;   // the shown text of the name box
  int test = 0;       // position of the chosen test in the list (from 1), 0 none
  std::string fileName, creator, title;  // of the chosen test
  std::vector<velmora::testing::SectionRow> sections;  // ASECTIONSEL
  int minutes = 0;                            // TIMETEST
};

// Why a run cannot start with the choice, checked in this order: no name
// (only blanks count as none), no test, no section chosen. `focus` names
// the box the person is sent back to. Empty message: the choice will do.
struct ChoiceProblem {
  std::string message;
  std::string focus;
};
ChoiceProblem choiceProblem(const ClassicTestChoice& c, const InterfaceTexts& texts);

// Font colour of a row of the question list for the indication of answered
// questions (the second testing setting) and the row's state: 0 open,
// 1 wrong, 2 right.
common::Colour questionRowColour(long indication, int state);

// The choice from the session for the test at position `test`.
ClassicTestChoice makeChoice(const velmora::testing::TestingSession& s, std::string group, std::string name, int test);

}  // namespace velmora::edition51
