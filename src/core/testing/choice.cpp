/*
 * Turns the section part of a test's comment into section rows. Once the person has chosen, it
 * copies the chosen rows into the session, sums their minutes into the time allowed and builds the
 * title line naming their numbers.
 */
#include "core/testing/choice.h"

#include "platform/text/literal.h"
#include "platform/text/strings.h"

namespace velmora::testing {

using namespace velmora::text::literals;

std::vector<SectionRow> parseSections(std::string_view sectionPart) {
  std::vector<SectionRow> rows;
  for (const auto& d : text::tokens(sectionPart, "*")) {
    if (text::trimAll(d).empty()) continue;
    // n reads the i-th ":"-field of the descriptor as a whole number; e.g. "2:Algebra:10:0:15"
    // gives number 2, total 10, pick 0 (then taken as 10) and minutes 15.
    auto n = [&](std::size_t i) { return static_cast<int>(text::toNumber(text::tokenAt(d, i, ":"))); };
    SectionRow r{n(1), text::tokenAt(d, 2, ":"), n(3), n(4), n(5), false};
    if (r.pick == 0) r.pick = r.total;
    rows.push_back(std::move(r));
  }
  return rows;
}

std::string sectionListLine(const SectionRow& row) {
  return std::to_string(row.number) + "   " + row.name;
}

std::string applySectionChoice(TestingSession& s, std::string_view title, bool chooseAll) {
  // Clearing first lets a repeated call rebuild the choice instead of appending the same rows
  // again and adding their minutes twice.
  s.chosenSections.clear();
  s.minutesAllowed = 0;
  if (s.sections.size() == 1) s.sections[0].chosen = true;
  std::string note = std::string(" (Раздел: "_w);
  for (auto& row : s.sections) {
    if (chooseAll) row.chosen = true;
    if (!row.chosen) continue;
    s.minutesAllowed += row.minutes;
    s.chosenSections.push_back(row);
    note += std::to_string(row.number) + " ";
  }
  return std::string(title) + note + ")";
}

}  // namespace velmora::testing
