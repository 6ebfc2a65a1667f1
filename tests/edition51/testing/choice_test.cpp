// The choice without the window: the roster's groups and names, the
// sections taken of a test with the title line, the checks before a run
// and the colours of the question list.
#include "edition51/testing/choice.h"

#include <gtest/gtest.h>

#include "../../platform/dbf/station.h"
#include "platform/text/literal.h"
#include "roster_file.h"

using namespace velmora;
using namespace velmora::edition51;
using namespace velmora::text::literals;
using velmora::edition51::testing::writeRoster;

namespace {

// Turns the results of string_view-returning literals into std::string, so they fit the vectors
// the functions return.
std::string S(std::string_view s) { return std::string(s); }

}  // namespace

TEST(ClassicRoster, GroupsDistinctSortedAndNamesOfTheWholeGroupTrimmed) {
  velmora::testing_support::TempFolder dir;
  const std::string path = dir.file("grst.dbf");
  // Rows are group, name and an optional deleted flag. The names carry stray spaces to test
  // trimming.
  writeRoster(path, {{"B2", "  Sidorov S."},
                     {S("Б1"_w), S("Яковлев Я."_w)},
                     {"B2", "Antonov A.  "},
                     {"B", "Borisov B."},
                     {S("Б1"_w), S("Авдеев А."_w)},
                     {"B2", "Deleted D.", true},
                     {"C3", "Only deleted", true}});
  dbf::Engine e;
  dbf::Table* t = e.open(path, "GRST", true, true);
  ASSERT_TRUE(t) << e.lastError();
  // Latin before Cyrillic in the code page; "B" before "B2"; a group whose
  // every row is deleted is not offered.
  EXPECT_EQ(rosterGroups(*t), (std::vector<std::string>{"B", "B2", S("Б1"_w)}));
  // "B" is not the beginning of "B2": the group is matched whole.
  EXPECT_EQ(rosterNames(*t, "B"), std::vector<std::string>{"Borisov B."});
  // Names come back trimmed and sorted, and the deleted row is left out.
  EXPECT_EQ(rosterNames(*t, "B2"), (std::vector<std::string>{"Antonov A.", "Sidorov S."}));
  EXPECT_EQ(rosterNames(*t, S("Б1"_w)), (std::vector<std::string>{S("Авдеев А."_w), S("Яковлев Я."_w)}));
  // A group in which every row is deleted yields no names.
  EXPECT_TRUE(rosterNames(*t, "C3").empty());
}

TEST(ClassicSections, ChosenRowsTimeAndTitleLine) {
  // Sections are number:name:count:pick:minutes, each ending in '*'.
  const std::string three = "1:Mechanics:10:5:15*2:Optics:8:0:10*3:Heat:6:2:0*";
  struct Case {
    const char* what;
    std::string part;
    bool chooseAll;
    std::vector<int> ticked;  // rows ticked in the chooser (from 1)
    std::vector<int> numbers;
    int minutes;
    std::string line;
  } cases[] = {
      {"every section without the chooser", three, true, {}, {1, 2, 3}, 25, S("Phys (Раздел: 1 2 3 )"_w)},
      {"the ticked ones, in section order", three, false, {3, 1}, {1, 3}, 15, S("Phys (Раздел: 1 3 )"_w)},
      {"the chooser closed untouched", three, false, {}, {}, 0, S("Phys (Раздел: )"_w)},
      {"the one section of a test", "7:Only:4:0:30*", false, {}, {7}, 30, S("Phys (Раздел: 7 )"_w)},
      {"no section descriptor", "", true, {}, {}, 0, S("Phys (Раздел: )"_w)},
  };
  for (const Case& c : cases) {
    velmora::testing::TestingSession s;
    s.testTitles = {"Other", "Phys"};
    // The first test's single section allows 99 minutes, so any value left over from it would show
    // up.
    s.testSectionTexts = {"1:A:1:1:99*", c.part};
    // A test chosen before leaves nothing behind.
    takeSections(s, 1);
    takeChosenSections(s, "Other", true, "Раздел"_w);
    takeSections(s, 2);
    EXPECT_TRUE(s.chosenSections.empty()) << c.what;
    EXPECT_EQ(s.minutesAllowed, 0) << c.what;
    // Rows are ticked by their 1-based row number. Ticking 3 and 1 gives sections 1 and 3, in
    // section order, worth 15 + 0 minutes.
    for (int r : c.ticked) s.sections[static_cast<std::size_t>(r - 1)].chosen = true;
    EXPECT_EQ(takeChosenSections(s, "Phys", c.chooseAll, "Раздел"_w), c.line) << c.what;
    std::vector<int> numbers;
    for (const auto& row : s.chosenSections) numbers.push_back(row.number);
    EXPECT_EQ(numbers, c.numbers) << c.what;
    EXPECT_EQ(s.minutesAllowed, c.minutes) << c.what;
  }
}

TEST(ClassicSections, PickOfNoneTakesTheWholeSection) {
  velmora::testing::TestingSession s;
  // The empty entry between "**" is skipped, which leaves two sections.
  s.testSectionTexts = {"1:Mechanics:10:5:15**2:Optics:8:0:10*"};
  takeSections(s, 1);
  ASSERT_EQ(s.sections.size(), 2u);
  EXPECT_EQ(s.sections[0].pick, 5);
  // A pick of 0 takes the whole count, so Optics gets 8.
  EXPECT_EQ(s.sections[1].pick, 8);
  takeSections(s, 2);
  // A position past the list leaves the session with no sections.
  EXPECT_TRUE(s.sections.empty()) << "a position past the list";
}

TEST(ClassicChoice, ChecksBeforeARunInOrder) {
  const InterfaceTexts texts = builtInTexts();
  // A valid choice: a name, test 1 and one ticked section.
  ClassicTestChoice ok{"G", "Petrov", 1, "A.VRD", "c", "A", {{{1, "S", 2, 2, 0}, true}}, 0};
  struct Case {
    const char* what;
    ClassicTestChoice c;
    // message is empty when the choice is fine. focus names the control to return to.
    std::string message, focus;
  } cases[] = {
      {"a name, a test and a section", ok, "", ""},
      {"blanks only for a name", [&] { auto c = ok; c.name = "   "; return c; }(),
       S("Отсутствует Фамилия И О"_w), "cboFio"},
      {"no name comes before no test", [&] { auto c = ok; c.name = ""; c.test = 0; return c; }(),
       S("Отсутствует Фамилия И О"_w), "cboFio"},
      {"no test", [&] { auto c = ok; c.test = 0; c.sections.clear(); return c; }(), S("Не выбран тест !"_w),
       "cboTema"},
      {"no section", [&] { auto c = ok; c.sections.clear(); return c; }(), S("Не выбран раздел"_w), "cboTema"},
  };
  // The name is checked before the test, and the test before the sections. A name made only of
  // blanks counts as missing.
  for (const Case& c : cases) {
    const ChoiceProblem p = choiceProblem(c.c, texts);
    EXPECT_EQ(p.message, c.message) << c.what;
    EXPECT_EQ(p.focus, c.focus) << c.what;
  }
}

TEST(ClassicChoice, MadeFromTheListedTest) {
  velmora::testing::TestingSession s;
  s.testTitles = {"One", "Two"};
  s.testFiles = {{"ONE.VRD", "c1"}, {"TWO.VRD", "c2"}};
  s.chosenSections = {{{2, "B", 3, 3, 7}, false}};
  s.minutesAllowed = 7;
  // The test is taken by its 1-based position. File name and creator come from testFiles, the
  // title from testTitles, and minutes and sections from the session.
  const ClassicTestChoice c = makeChoice(s, "G", "N", 2);
  EXPECT_EQ(c.test, 2);
  EXPECT_EQ(c.fileName, "TWO.VRD");
  EXPECT_EQ(c.creator, "c2");
  EXPECT_EQ(c.title, "Two");
  EXPECT_EQ(c.minutes, 7);
  EXPECT_EQ(c.sections.size(), 1u);
  // A position past the list gives test 0.
  EXPECT_EQ(makeChoice(s, "G", "N", 3).test, 0) << "past the list: no test";
}

TEST(ClassicQuestionList, RowColourByIndicationAndState) {
  // The three states are open (0), wrong (1) and right (2). Indication 2 greys out answered rows,
  // indication 3 colours them pink or green, and other values keep every row blue.
  const common::Colour black{0, 0, 0}, grey{196, 196, 196}, navy{0, 0, 128}, pink{255, 164, 164},
      green{128, 196, 128}, blue{0, 0, 200};
  struct Case {
    long indication;
    common::Colour open, wrong, right;
  } cases[] = {{2, black, grey, grey}, {3, navy, pink, green}, {1, blue, blue, blue}, {0, blue, blue, blue}};
  for (const Case& c : cases) {
    EXPECT_EQ(questionRowColour(c.indication, 0), c.open) << c.indication;
    EXPECT_EQ(questionRowColour(c.indication, 1), c.wrong) << c.indication;
    EXPECT_EQ(questionRowColour(c.indication, 2), c.right) << c.indication;
  }
}
