// The choice before a run: the sections of the chosen test.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/testing/session.h"

namespace velmora::testing {

// The section part of a test's comment: descriptors at runs of "*", each
// number : name : total : pick : minutes (runs of ":"); a pick of 0 takes
// the total; blank descriptors are skipped; none chosen yet.
std::vector<SectionRow> parseSections(std::string_view sectionPart);
// The list line of a section in the chooser: number, three blanks, name.
std::string sectionListLine(const SectionRow& row);

// Takes the chosen rows of ASECTION (all of them when `chooseAll`, the one
// row when there is only one) into ASECTIONSEL, sums TIMETEST and gives the
// title line: the title + " (Раздел: " + each number and a blank + ")".
std::string applySectionChoice(TestingSession& s, std::string_view title, bool chooseAll);

}  // namespace velmora::testing
