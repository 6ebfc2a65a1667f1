/*
 * Builds the testing window's choice lists. Tests come from the comments of the container files in
 * the tests folder, kept in three parallel vectors with one entry per accepted file. Group members
 * come from the trimmed names of a table's rows, in collation order.
 */
#include "core/testing/test_list.h"

#include <algorithm>

#include "platform/sys/attributes.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"
#include "platform/text/strings.h"
#include "core/testfiles/container.h"

namespace velmora::testing {

void readTestList(TestingSession& s, const std::string& testsFolder) {
  s.testTitles.clear();
  s.testFiles.clear();
  s.testSectionTexts.clear();
  for (const std::string& name : sys::listFiles(testsFolder, "*.vrd")) {
    const std::string path = sys::joinPath(testsFolder, name);
    // A link in the tests folder is no test: its target lies elsewhere.
    if (!sys::plainFileExists(path)) continue;
    bool hidden = false;
    // A file whose hidden attribute cannot be read is kept, not skipped.
    if (sys::getHidden(path, hidden).ok() && hidden) continue;
    std::string comment;
    // A comment is laid out as "head!sections", with head as "title:creator". For example,
    // "Algebra:Smith!1,2" gives the title "Algebra", the creator "Smith" and the section text
    // "1,2". An unreadable or empty comment, or one starting with 'N', drops the file.
    if (!testfiles::readContainerComment(path, comment).ok() || comment.empty() || comment[0] == 'N') continue;
    const std::string head = text::tokenAt(comment, 1, "!");
    s.testTitles.push_back(text::tokenAt(head, 1, ":"));
    s.testFiles.push_back({text::upper(name), text::tokenAt(head, 2, ":")});
    s.testSectionTexts.push_back(text::tokenAt(comment, 2, "!"));
  }
}

// READZAG: reads the list of tests in the tests folder.
void READZAG(TestingSession& s, const std::string& testsFolder) { readTestList(s, testsFolder); }

std::vector<std::string> groupMembers(dbf::Table& std, const std::string& groupId) {
  std::vector<std::string> names;
  std.evaluate([&](dbf::Table& t) { names.push_back(text::trimAll(t.get("STD_"))); },
               [&](const dbf::Table& t) { return t.fieldMatches("ID_G", groupId); });
  // A stable sort keeps the table's order among names that collate equal.
  std::stable_sort(names.begin(), names.end(), text::collateLess);
  return names;
}

}  // namespace velmora::testing
