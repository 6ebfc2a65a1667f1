// Tables written by an office suite show in the box as their cells' text
// (a tab between two cells of a row, a paragraph end after each row) and
// stay tables when the box is saved.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/richedit/app.h"
#include "platform/richedit/box.h"
#include "platform/rtf/reader.h"
#include "platform/text/cp1251.h"

using namespace velmora;
using richedit::RichEditBox;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string fixture() { return slurp(fs::path(VELMORA_TEST_DATA) / "rtf" / "lo_table.rtf"); }

// The cells of the tables of a document, row by row, each cell's text as
// the reader gives it (windows-1251 turned into UTF-8).
using Cells = std::vector<std::vector<std::string>>;
Cells cellsOf(const std::string& rtf) {
  const rtf::Document doc = rtf::read(rtf);
  Cells out;
  for (const rtf::Piece& p : doc.pieces)
    for (const rtf::TableRow& row : rtf::tableRows(doc, p)) {
      out.emplace_back();
      for (const rtf::TableCell& cell : row.cells) {
        rtf::Document d;
        d.pieces = cell.pieces;
        out.back().push_back(text::toUtf8(rtf::plainText(d)));
      }
    }
  return out;
}

const Cells kCells = {{"Страна", "Столица"}, {"Франция", "Париж"}, {"", "пусто\r\nслева"}};

// Replaces the first `what` in the box by `with`, as typing over a selection does.
void replace(RichEditBox& box, const QString& what, const QString& with) {
  QTextCursor c = box.document()->find(what);
  ASSERT_FALSE(c.isNull()) << what.toStdString();
  c.insertText(with);
}

TEST(Tables, TheBoxShowsTheCellsAsTheConverterGivesThem) {
  ensureApp();
  ASSERT_EQ(cellsOf(fixture()), kCells);  // the office suite wrote a table
  RichEditBox box;
  box.loadRtf(fixture());
  EXPECT_EQ(box.document()->toPlainText(),
            QString::fromUtf8("[HEADER] Страны [HEADER]\n[QUE]\n[DETAIL] 100000000:1:1 [DETAIL]\nКакой город столица?\n"
                              "Страна\tСтолица\nФранция\tПариж\n\tпусто\nслева\n[QUE]\n"));
}

TEST(Tables, AnEditedCellIsSavedInTheTable) {
  ensureApp();
  RichEditBox box;
  box.loadRtf(fixture());
  replace(box, QString::fromUtf8("Париж"), QString::fromUtf8("Лион"));
  const std::string saved = box.saveRtf();
  Cells want = kCells;
  want[1][1] = "Лион";
  EXPECT_EQ(cellsOf(saved), want);
  // Loaded again and saved unchanged, the file stays as it is.
  RichEditBox again;
  again.loadRtf(saved);
  EXPECT_EQ(again.document()->toPlainText(), box.document()->toPlainText());
  EXPECT_EQ(again.saveRtf(), saved);
  EXPECT_EQ(box.saveRtf(), saved);
}

// A part of a row copied alone is its text, not a broken table.
TEST(Tables, PartOfARowIsWrittenAsText) {
  ensureApp();
  RichEditBox box;
  box.loadRtf(fixture());
  const QString text = box.document()->toPlainText();
  const int from = static_cast<int>(text.indexOf(QString::fromUtf8("Франция")));
  const rtf::Document part = box.model(from, from + 10);
  EXPECT_EQ(text::toUtf8(rtf::plainText(part)), "Франция\tПа");
  for (const rtf::Piece& p : part.pieces) EXPECT_NE(p.kind, rtf::Piece::Kind::Raw) << p.text;
  // A whole row copied is a table row.
  const int row = static_cast<int>(text.indexOf(QString::fromUtf8("Франция")));
  const int end = static_cast<int>(text.indexOf(QString::fromUtf8("Париж"))) + 5;
  const rtf::Document whole = box.model(row, end);
  std::string words;
  for (const rtf::Piece& p : whole.pieces)
    if (p.kind == rtf::Piece::Kind::Raw) words += p.text;
  EXPECT_NE(words.find("\\trowd"), std::string::npos);
  EXPECT_NE(words.find("\\cell\\row"), std::string::npos);
}

bool have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The office suite reads the saved file as a table holding the edited cell.
TEST(Tables, TheOfficeSuiteReadsTheSavedTable) {
  if (!have("soffice")) GTEST_SKIP() << "no office suite (soffice) installed";
  ensureApp();
  RichEditBox box;
  box.loadRtf(fixture());
  replace(box, QString::fromUtf8("Париж"), QString::fromUtf8("Лион"));
  char tmpl[] = "/tmp/velmora_table_XXXXXX";
  const fs::path work = ::mkdtemp(tmpl);
  std::ofstream(work / "saved.rtf", std::ios::binary) << box.saveRtf();
  const std::string cmd = "cd '" + work.string() +
                          "' && timeout 300 soffice --headless --norestore -env:UserInstallation=file://" +
                          (work / "profile").string() + " --convert-to 'html:HTML (StarWriter)' --outdir '" +
                          work.string() + "' saved.rtf >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string html = slurp(work / "saved.html");
  fs::remove_all(work);
  std::size_t cells = 0;
  for (std::size_t at = 0; (at = html.find("<td", at)) != std::string::npos; ++at) ++cells;
  EXPECT_EQ(cells, 6u) << html;
  const std::size_t table = html.find("<table"), lyon = html.find("Лион"), tableEnd = html.find("</table>");
  ASSERT_NE(table, std::string::npos) << html;
  EXPECT_TRUE(lyon > table && lyon < tableEnd) << html;
  EXPECT_EQ(html.find("Париж"), std::string::npos);
}

}  // namespace
