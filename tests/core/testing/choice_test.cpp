/*
 * Checks how section descriptors are parsed into rows, how one row is shown in the section list,
 * and how applySectionChoice turns the rows marked chosen into the session's chosen sections, its
 * minutes allowed and the title line. The second test reuses one session, so each call there works
 * on the sections assigned just before it.
 */
#include "core/testing/choice.h"

#include <gtest/gtest.h>

#include "platform/text/literal.h"

using namespace velmora::testing;
using namespace velmora::text::literals;

namespace {

TEST(Choice, SectionDescriptors) {
  auto rows = parseSections("1:Intro:5:3:10**2:Main:10:0:15*  *");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (SectionRow{1, "Intro", 5, 3, 10, false}));
  // The fourth field reads 0 in the text, yet it is expected as 10, equal to the third, while the
  // doubled "*" and the trailing "*  *" add no rows.
  EXPECT_EQ(rows[1], (SectionRow{2, "Main", 10, 10, 15, false}));
  EXPECT_EQ(sectionListLine(rows[1]), "2   Main");
  EXPECT_TRUE(parseSections("").empty());
}

TEST(Choice, ChosenSectionsTimeAndTitleLine) {
  TestingSession s;
  s.sections = parseSections("1:A:3:0:10*2:B:3:0:15*3:C:3:0:20*");
  s.sections[0].chosen = s.sections[2].chosen = true;
  // The chosen sections 1 and 3 give 10 + 20 = 30 minutes; with the flag set the expectation is
  // 45, the sum of all three.
  EXPECT_EQ(applySectionChoice(s, "Algebra", false), "Algebra" + std::string(" (Раздел: "_w) + "1 3 )");
  EXPECT_EQ(s.minutesAllowed, 30);
  EXPECT_EQ(s.chosenSections.size(), 2u);
  applySectionChoice(s, "Algebra", true);
  EXPECT_EQ(s.minutesAllowed, 45);
  // one section is chosen without asking; none chosen leaves the choice empty
  s.sections = parseSections("4:D:3:0:5*");
  applySectionChoice(s, "T", false);
  EXPECT_EQ(s.chosenSections.size(), 1u);
  s.sections = parseSections("1:A:3:0:10*2:B:3:0:15*");
  applySectionChoice(s, "T", false);
  EXPECT_TRUE(s.chosenSections.empty());
}

}  // namespace
