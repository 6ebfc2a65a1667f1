// The protocol templates that come with the program.
#include <gtest/gtest.h>

#include "core/results/fixtures.h"
#include "core/results/office_text.h"
#include "core/results/protocol.h"
#include "platform/sys/attributes.h"
#include "platform/sys/files.h"
#include "core/results/protocol.h"
#include "core/results/rtf_template.h"
#include "platform/text/cp1251.h"
#include "file_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace velmora::results;

namespace {

// The shipped templates are found from the compile-time VELMORA_TEST_DATA path: two folders up,
// then dist/DOCUM.
const fs::path kShipped = fs::path(VELMORA_TEST_DATA).parent_path().parent_path() / "dist" / "DOCUM";

// Group depth never drops below zero and ends at zero; escaped braces skipped.
bool bracesBalanced(const std::string& rtf) {
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
      continue;
    }
    if (rtf[i] == '{') ++depth;
    if (rtf[i] == '}' && --depth < 0) return false;
  }
  return depth == 0;
}

// substr(1, size - 2) strips the brackets, so each placeholder's bare name must appear in the
// repaired individual template.
TEST(ShippedTemplates, RepairCleanlyAndUseEveryPlaceholder) {
  const std::string ind = CREATEFORMPROT(kShipped / "prti1.rtf");
  const std::string list = CREATEFORMPROT(kShipped / "prts1.rtf");
  ASSERT_FALSE(isTemplateFault(ind)) << ind;
  ASSERT_FALSE(isTemplateFault(list)) << list;
  EXPECT_EQ(ind.find('['), std::string::npos);
  for (const std::string& p : protocolPlaceholders())
    EXPECT_NE(ind.find(p.substr(1, p.size() - 2)), std::string::npos) << p;
  EXPECT_TRUE(splitTemplate(ind).hasRow);
  EXPECT_TRUE(splitTemplate(list).hasRow);
}

TEST(ShippedTemplates, FilledProtocolsStayWellFormed) {
  TempFolder tmp;
  const fs::path doc = tmp.path / "DOCUM";
  fs::create_directories(doc);
  for (const char* name : {"prti1.rtf", "prts1.rtf"}) fs::copy_file(kShipped / name, doc / name);
  ProtocolPlace place{doc, {2014, 2, 5}};
  TestRun run = sampleRun(5);
  // Braces and backslashes in the question text and the name test that escaping keeps the groups
  // balanced.
  run.questions[0].text = "a {b} \\c\r\nd";
  run.person = "Name {with} braces\\";

  const ProtocolResult ind = PROTOCOLSTD(place, run, "1", "5", 10, velmora::results::protocolForm61());
  ASSERT_TRUE(ind.written);
  EXPECT_TRUE(bracesBalanced(velmora::testutil::diskFileBytes(ind.file, kMostProtocolBytes)));

  ProtocolResult list;
  // Three runs grow the list file, so the marker has been moved more than once.
  for (int i = 0; i < 3; ++i) list = PROTOCOLTST(place, run, "1", "5", i);
  ASSERT_TRUE(list.written);
  const std::string out = velmora::testutil::diskFileBytes(list.file, kMostProtocolBytes);
  EXPECT_TRUE(bracesBalanced(out));
  // The marker after the last row sits in a hidden group.
  const std::size_t marker = out.rfind("%%%");
  ASSERT_NE(marker, std::string::npos);
  // The nearest '{' before the marker opens the {\v hidden group, and that group comes after the
  // last table row.
  EXPECT_EQ(out.rfind("{\\v", marker), out.rfind('{', marker));
  EXPECT_GT(out.rfind("{\\v", marker), out.rfind("\\row", marker));
}

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Counts matches that do not overlap, going on past the end of each match found.
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

// Every list template that comes with the program: repaired cleanly with a
// row part, filled into a list protocol that grows by one row per run.
std::vector<std::string> shippedListNumbers() {
  std::vector<std::string> numbers;
  for (const auto& e : fs::directory_iterator(kShipped)) {
    const std::string name = e.path().filename().string();
    // substr(4, size - 8) strips "prts" and ".rtf", so "prts12.rtf" gives "12". The extension is
    // compared case-sensitively.
    if (name.rfind("prts", 0) == 0 && e.path().extension() == ".rtf") numbers.push_back(name.substr(4, name.size() - 8));
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

TEST(ShippedTemplates, EveryListTemplateFillsAndOpensInAnOfficeSuite) {
  const std::vector<std::string> numbers = shippedListNumbers();
  ASSERT_GE(numbers.size(), 2u);
  for (const std::string& n : numbers) {
    const std::string list = CREATEFORMPROT(kShipped / ("prts" + n + ".rtf"));
    ASSERT_FALSE(isTemplateFault(list)) << n;
    EXPECT_TRUE(splitTemplate(list).hasRow) << n;
    TempFolder tmp;
    const fs::path doc = tmp.path / "DOCUM";
    fs::create_directories(doc);
    fs::copy_file(kShipped / ("prts" + n + ".rtf"), doc / ("prts" + n + ".rtf"));
    ProtocolPlace place{doc, {2014, 2, 5}};
    TestRun run = sampleRun(2);
    ProtocolResult written;
    // Two runs write two rows, so the converted text must show the person's name exactly twice.
    // That check runs only where an office suite is installed.
    for (int i = 0; i < 2; ++i) written = PROTOCOLTST(place, run, n, "5", i);
    ASSERT_TRUE(written.written) << n << ": " << written.message;
    const std::string out = velmora::testutil::diskFileBytes(written.file, kMostProtocolBytes);
    EXPECT_TRUE(bracesBalanced(out)) << n;
    if (!officeSuiteInstalled()) continue;
    const std::optional<std::string> text = rtfAsText(written.file, tmp.path / "office");
    ASSERT_TRUE(text) << "list protocol of template " << n << " did not open";
    EXPECT_EQ(occurrences(*text, velmora::text::toUtf8(run.person)), 2u) << n << ": " << *text;
  }
}

// The written protocols open in another RTF reader and show what was put in.
TEST(ShippedTemplates, FilledProtocolsOpenInAnOfficeSuite) {
  if (!officeSuiteInstalled())
    GTEST_SKIP() << "no office suite (soffice) installed: the protocols were not opened in another reader";
  TempFolder tmp;
  const fs::path doc = tmp.path / "DOCUM";
  fs::create_directories(doc);
  for (const char* name : {"prti1.rtf", "prts1.rtf"}) fs::copy_file(kShipped / name, doc / name);
  ProtocolPlace place{doc, {2014, 2, 5}};
  TestRun run = sampleRun(3);
  // Braces in the name must be shown as text, not read as RTF groups.
  run.person = run.person + " {x}";
  const ProtocolResult ind = PROTOCOLSTD(place, run, "1", "5", 10, velmora::results::protocolForm61());
  ASSERT_TRUE(ind.written);
  ProtocolResult list;
  for (int i = 0; i < 2; ++i) list = PROTOCOLTST(place, run, "1", "5", i);
  ASSERT_TRUE(list.written);

  const std::string person = velmora::text::toUtf8(run.person);
  const std::string title = velmora::text::toUtf8(run.title);
  const std::optional<std::string> indText = rtfAsText(ind.file, tmp.path / "ind");
  ASSERT_TRUE(indText) << "the individual protocol did not open";
  EXPECT_NE(indText->find(person), std::string::npos) << *indText;
  EXPECT_NE(indText->find(title), std::string::npos) << *indText;
  const std::optional<std::string> listText = rtfAsText(list.file, tmp.path / "list");
  ASSERT_TRUE(listText) << "the list protocol did not open";
  EXPECT_EQ(occurrences(*listText, person), 2u) << *listText;
  // The marker sits in a hidden group, so no converted text should show it.
  EXPECT_EQ(listText->find("%%%"), std::string::npos) << "the row marker shows";
}

}  // namespace
