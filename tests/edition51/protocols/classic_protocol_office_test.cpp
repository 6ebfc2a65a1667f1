// The classic edition's protocols from the templates that come with the
// program, opened in an office suite as a person would open them.
#include <gtest/gtest.h>

#include "edition51/protocols/classic_run.h"
#include "edition51/protocols/protocol.h"
#include "platform/rtf/reader.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "core/results/office_text.h"
#include "core/results/rtf_template.h"

using namespace velmora;
using namespace velmora::edition51;
using namespace velmora::text::literals;

namespace {

// The templates that come with the program: the folder two levels above the test data, then
// dist/DOCUM.
const fs::path kShipped = fs::path(VELMORA_TEST_DATA).parent_path().parent_path() / "dist" / "DOCUM";

// Counts matches that do not overlap, because each search resumes after the whole previous match.
// For example, "aa" is found twice in "aaaa".
std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

// The tables of a written RTF file as its reader keeps them.
std::vector<std::string> tablesOf(const fs::path& file) {
  // Only raw pieces that contain a row definition are counted as tables.
  std::vector<std::string> out;
  for (const rtf::Piece& p : rtf::read(readFile(file)).pieces)
    if (p.kind == rtf::Piece::Kind::Raw && p.text.find("\\trowd") != std::string::npos) out.push_back(p.text);
  return out;
}

// A temporary station whose DOCUM folder holds copies of the two shipped templates.
struct ShippedStation {
  // The members are declared in this order on purpose: doc uses tmp.path and place uses doc, and
  // members are initialised in declaration order.
  TempFolder tmp;
  fs::path doc = tmp.path / "DOCUM";
  results::ProtocolPlace place{doc, {2014, 2, 5}};
  ShippedStation() {
    fs::create_directories(doc);
    for (const char* name : {"prti1.rtf", "prts1.rtf"}) fs::copy_file(kShipped / name, doc / name);
  }
};

// Rebuilds the run's content so that each question carries a "Вопрос номер N" span between two
// [QUEn] markers. The protocol then shows known text for every question.
ClassicRun runOf(const std::string& person) {
  ClassicRun r;
  r.run.person = person;
  r.content.clear();
  for (const results::QuestionRow& q : r.run.questions) {
    const std::string marker = "[QUE" + std::to_string(q.num) + "]";
    r.content += marker + "<span class=\"fnt1\">" + std::string("Вопрос номер"_w) + " " + std::to_string(q.num) +
                 "</span>" + marker;
  }
  return r;
}

TEST(ClassicShippedTemplates, IndividualProtocolKeepsItsTableAndOpens) {
  ShippedStation s;
  // The braces in the name are RTF group marks, and the protocol must still keep its table and
  // open.
  const ClassicRun r = runOf(std::string("Петров П.П. {x}"_w));
  const results::ProtocolResult w = PROTOCOL(s.place, r.in(), "1", "5", 10, ProtocolKind::Individual);
  ASSERT_TRUE(w.written) << w.message;
  const std::vector<std::string> tables = tablesOf(w.file);
  ASSERT_EQ(tables.size(), 1u);
  // A head row plus one row per question gives four rows, so the run has three questions.
  EXPECT_EQ(occurrences(tables[0], "\\row"), 4u) << "a head row and one row per question";
  EXPECT_NE(tables[0].find(results::rtfEscape("Вопрос номер 23"_w)), std::string::npos);

  // Everything after this point needs soffice to turn the file into text; without it, only the RTF
  // structure has been checked.
  if (!officeSuiteInstalled()) GTEST_SKIP() << "no office suite (soffice) installed: not opened in another reader";
  const std::optional<std::string> shown = rtfAsText(w.file, s.tmp.path / "ind");
  ASSERT_TRUE(shown) << "the individual protocol did not open";
  for (const std::string& want : {text::toUtf8(r.run.person), text::toUtf8(r.run.title),
                                  text::toUtf8("Вопрос номер 21"_w), text::toUtf8("Есть еще попытки"_w),
                                  text::toUtf8("Перемешано с нумерацией по тесту"_w)})
    EXPECT_NE(shown->find(want), std::string::npos) << want << "\n" << *shown;
}

TEST(ClassicShippedTemplates, ListProtocolGrowsRunByRunAndOpens) {
  ShippedStation s;
  const ClassicRun first = runOf(std::string("Петров П.П."_w));
  const ClassicRun second = runOf(std::string("Сидоров С.С."_w));
  ASSERT_TRUE(PROTOCOL(s.place, first.in(), "1", "5", 10, ProtocolKind::List).written);
  // The second run writes to the same list protocol file, so it must append its table after the
  // first run's table.
  const results::ProtocolResult w = PROTOCOL(s.place, second.in(), "1", "4", 7, ProtocolKind::List);
  ASSERT_TRUE(w.written) << w.message;
  // Each run adds the template's whole table: its head row and the run's row.
  const std::vector<std::string> tables = tablesOf(w.file);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_NE(tables[0].find(results::rtfEscape(first.run.person)), std::string::npos);
  EXPECT_NE(tables[1].find(results::rtfEscape(second.run.person)), std::string::npos);
  // Each run's table has exactly its head row and its own row.
  for (const std::string& t : tables) EXPECT_EQ(occurrences(t, "\\row"), 2u) << t;

  if (!officeSuiteInstalled()) GTEST_SKIP() << "no office suite (soffice) installed: not opened in another reader";
  const std::optional<std::string> shown = rtfAsText(w.file, s.tmp.path / "list");
  ASSERT_TRUE(shown) << "the list protocol did not open";
  // The test title line appears once in the whole file, even though it holds two runs.
  EXPECT_EQ(occurrences(*shown, text::toUtf8(std::string("Тест : "_w) + first.run.title)), 1u) << *shown;
  EXPECT_EQ(occurrences(*shown, text::toUtf8(first.run.person)), 1u) << *shown;
  EXPECT_EQ(occurrences(*shown, text::toUtf8(second.run.person)), 1u) << *shown;
  EXPECT_LT(shown->find(text::toUtf8(first.run.person)), shown->find(text::toUtf8(second.run.person)));
  // The column head appears once per table, so twice for the two runs.
  EXPECT_EQ(occurrences(*shown, text::toUtf8("Фамилия И.О."_w)), 2u) << "each run's table has its head row";
}

}  // namespace
