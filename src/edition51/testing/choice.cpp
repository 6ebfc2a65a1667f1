/*
 * Reads the optional roster's groups and names, loads the sections of a listed test into the
 * session, and builds the title line of the chosen sections. It also checks a choice before a run,
 * picks the colours of the question list and assembles the choice a run starts with. takeSections
 * must come before takeChosenSections, which reads the sections it left.
 */
#include "edition51/testing/choice.h"

#include <algorithm>

#include "platform/text/cp1251.h"
#include "platform/text/strings.h"
#include "core/testing/choice.h"

namespace velmora::edition51 {

std::vector<std::string> rosterGroups(dbf::Table& roster) {
  std::vector<std::string> groups;
  roster.evaluate([&](dbf::Table& t) {
    std::string g = t.getTrim("GR_");
    // A linear search drops duplicates, so each group is kept once; the stable sort then keeps
    // equal-collating groups in first-seen order.
    if (std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(std::move(g));
  });
  std::stable_sort(groups.begin(), groups.end(), text::collateLess);
  return groups;
}

std::vector<std::string> rosterNames(dbf::Table& roster, std::string_view group) {
  std::vector<std::string> names;
  // The second callable filters rows: only rows whose GR_ matches `group` add a name.
  roster.evaluate([&](dbf::Table& t) { names.push_back(text::trimAll(t.get("ST_"))); },
                  [&](const dbf::Table& t) { return t.fieldEquals("GR_", group); });
  std::stable_sort(names.begin(), names.end(), text::collateLess);
  return names;
}

void takeSections(velmora::testing::TestingSession& s, int n) {
  s.sections.clear();
  s.chosenSections.clear();
  s.minutesAllowed = 0;
  // `n` counts from 1. Out of range, the session stays cleared with no sections.
  if (n < 1 || n > static_cast<int>(s.testSectionTexts.size())) return;
  s.sections = velmora::testing::parseSections(s.testSectionTexts[static_cast<std::size_t>(n - 1)]);
}

std::string takeChosenSections(velmora::testing::TestingSession& s, std::string_view title, bool chooseAll,
                               std::string_view sectionWord) {
  // The shared choice fills ASECTIONSEL and TIMETEST; the title line is
  // made here with this edition's word for a section.
  velmora::testing::applySectionChoice(s, title, chooseAll);
  // With title "Algebra", word "sections" and chosen rows 1 and 3, the line is "Algebra (sections:
  // 1 3 )", with a blank before the bracket.
  std::string line = std::string(title) + " (" + std::string(sectionWord) + ": ";
  for (const velmora::testing::SectionRow& row : s.chosenSections) line += std::to_string(row.number) + " ";
  return line + ")";
}

ChoiceProblem choiceProblem(const ClassicTestChoice& c, const InterfaceTexts& texts) {
  // The name is checked first, so a choice that lacks both a name and a test reports only the name
  // and sends focus to cboFio.
  if (text::trimAll(c.name).empty())
    return {texts.at(NounText::Missing) + " " + texts.at(TestingText::FullName), "cboFio"};
  if (c.test == 0) return {texts.at(TestingMsg::NoTestChosen), "cboTema"};
  if (c.sections.empty()) return {texts.at(TestingMsg::NoSectionChosen), "cboTema"};
  return {};
}

common::Colour questionRowColour(long indication, int state) {
  // Indication 2 greys every answered row. Indication 3 shows wrong rows in light red, right rows
  // in green and open rows in navy. Any other value gives blue to every row.
  if (indication == 2) return state == 0 ? common::Colour{0, 0, 0} : common::Colour{196, 196, 196};
  if (indication == 3) {
    if (state == 1) return {255, 164, 164};
    if (state == 2) return {128, 196, 128};
    return {0, 0, 128};
  }
  return {0, 0, 200};
}

ClassicTestChoice makeChoice(const velmora::testing::TestingSession& s, std::string group, std::string name, int test) {
  // Sections and minutes are copied from the session even when `test` is out of range; then test
  // stays 0 and the file fields stay empty.
  ClassicTestChoice c{std::move(group), std::move(name), 0, {}, {}, {}, s.chosenSections, s.minutesAllowed};
  if (test < 1 || test > static_cast<int>(s.testFiles.size())) return c;
  const auto i = static_cast<std::size_t>(test - 1);
  c.test = test;
  c.fileName = s.testFiles[i].fileName;
  c.creator = s.testFiles[i].creator;
  // The title is empty when the title list is shorter than the file list.
  c.title = i < s.testTitles.size() ? s.testTitles[i] : std::string();
  return c;
}

}  // namespace velmora::edition51
