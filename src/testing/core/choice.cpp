/*
 * Handles the choice of sections for a run. It parses the section part of a test's comment into
 * rows and formats their list lines. It applies the person's choice to the session's sections and
 * time limit. It also moves a stored Windows path onto the drive or share prefix of the program
 * folder.
 */
#include "testing/core/choice.h"

#include "platform/text/literal.h"
#include "platform/text/strings.h"

namespace velmora::testing {

using namespace velmora::text::literals;

std::vector<SectionRow> parseSections(std::string_view sectionPart) {
  std::vector<SectionRow> rows;
  // Fields are read 1-based with tokenAt, and blank descriptors are skipped. For example,
  // "3:Algebra:20:0:15" gives number 3, total 20, pick 20 (a pick of 0 takes all) and 15 minutes.
  for (const auto& d : text::tokens(sectionPart, "*")) {
    if (text::trimAll(d).empty()) continue;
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
  s.ASECTIONSEL.clear();
  s.TIMETEST = 0;
  // A test with a single section always has it chosen, even when nothing was ticked.
  if (s.ASECTION.size() == 1) s.ASECTION[0].chosen = true;
  std::string note = std::string(" (Раздел: "_w);
  // TIMETEST is the sum of the chosen minutes. Choosing section 1 (10 min) and section 3 (15 min)
  // gives 25, and the note lists "1 3 " before the closing ")".
  for (auto& row : s.ASECTION) {
    if (chooseAll) row.chosen = true;
    if (!row.chosen) continue;
    s.TIMETEST += row.minutes;
    s.ASECTIONSEL.push_back(row);
    note += std::to_string(row.number) + " ";
  }
  return std::string(title) + note + ")";
}

std::string PREFPATH(std::string_view path) {
  // A drive path "D:\TESTS" gives "D:". A share path "\\srv\data" gives "\\srv", the text before
  // the third backslash. Any other path gives "".
  if (path.find(":\\") != std::string_view::npos) return std::string(path.substr(0, 2));
  if (path.find("\\\\") != std::string_view::npos) {
    std::size_t third = path.find('\\', path.find("\\\\") + 2);
    return std::string(path.substr(0, third == std::string_view::npos ? path.size() : third));
  }
  return "";
}

std::string CREATEPATHREG(std::string_view storedPath, std::string_view programFolder) {
  std::string stored = text::trimAll(storedPath);
  std::string p1 = PREFPATH(stored), p2 = PREFPATH(programFolder);
  // The stored path is kept when both prefixes are equal or either is empty. Otherwise each
  // occurrence of its prefix is replaced, so "D:\RES" with the program at "E:\PROG" becomes
  // "E:\RES".
  if (p1 == p2 || p1.empty() || p2.empty()) return stored;
  return text::replaceAll(stored, p1, p2);
}

}  // namespace velmora::testing
