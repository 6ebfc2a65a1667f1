// Tables written by an office suite show in the box as their cells' text
// (a tab between two cells of a row, a paragraph end after each row) and
// stay tables when the box is saved.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/richedit/app.h"
#include "platform/richedit/box.h"
#include "platform/richedit/box_checks.h"
#include "platform/richedit/operations.h"
#include "platform/rtf/reader.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"

using namespace velmora;
using namespace velmora::text::literals;
using namespace box_checks;
using richedit::RichEditBox;
namespace fs = std::filesystem;

namespace {

// Tests that tables loaded from RTF show in the box as cell text, survive edits, and are saved
// back as tables. Each test loads RTF into a RichEditBox, acts on it through keys, pastes, drags,
// selections or context-menu commands, then compares the tables read back with expected Cells, and
// often checks that the save reloads to the same text. Three parameterised suites cover this.
// TableEdit runs edits at cell and row edges; UndefinedRow checks the row definition written for
// rows that lack one; RefusedKey checks keys that must change nothing. Tests that need the office
// suite convert the save to HTML and count its cells, and they skip when soffice is not installed.
std::string fixture() { return loTable(); }

// The cells of the tables of a document, row by row, each cell's text
// turned into UTF-8.
std::vector<std::vector<std::string>> cellsOf(const std::string& rtf) {
  // tablesIn gives cell texts without converting them; this loop turns each one into UTF-8 so it
  // can be compared with the literals in kCells.
  Cells cells = tablesIn(rtf);
  for (auto& row : cells)
    for (std::string& cell : row) cell = text::toUtf8(cell);
  return cells;
}

// Three rows of two cells. The last row's first cell is empty, and its second cell holds two
// paragraphs joined by "\r\n", so the box shows it as "\tпусто\nслева".
const Cells kCells = {{"Страна", "Столица"}, {"Франция", "Париж"}, {"", "пусто\r\nслева"}};

// Replaces the first `what` in the box by `with`, as typing over a selection does.
void replace(RichEditBox& box, const QString& what, const QString& with) {
  // find searches from the document's start, so only the first match is replaced; the cursor comes
  // back holding that match as its selection.
  QTextCursor c = box.document()->find(what);
  // A missing text would give a null cursor, and insertText on it would fail in a less clear way;
  // ASSERT stops this helper first.
  ASSERT_FALSE(c.isNull()) << what.toStdString();
  // insertText over a selection deletes the selected text before inserting, as typing over a
  // selection does.
  c.insertText(with);
}

TEST(Tables, TheBoxShowsTheCellsAsTheConverterGivesThem) {
  ensureApp();
  // Checks the fixture itself before the box is involved, so a failure further on points at the
  // box and not at the fixture.
  ASSERT_EQ(cellsOf(fixture()), kCells);  // the office suite wrote a table
  RichEditBox box;
  box.loadRtf(fixture());
  // Cells of a row are shown separated by a tab and each row ends with a newline. The empty first
  // cell shows as a bare leading tab, and the two-paragraph cell as "пусто\nслева".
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
  // Row 1, cell 1 (both zero-based) is the cell that held "Париж".
  want[1][1] = "Лион";
  EXPECT_EQ(cellsOf(saved), want);
  // Loaded again and saved unchanged, the file stays as it is.
  RichEditBox again;
  // The save is loaded into a second box to show it reads back as the first box displays it.
  again.loadRtf(saved);
  EXPECT_EQ(again.document()->toPlainText(), box.document()->toPlainText());
  // Loading and saving with no edit in between must give the same bytes, so a save is a fixed
  // point.
  EXPECT_EQ(again.saveRtf(), saved);
  // Saving the same box twice must give the same bytes as well.
  EXPECT_EQ(box.saveRtf(), saved);
}

// A part of a row copied alone is its text, not a broken table.
TEST(Tables, PartOfARowIsWrittenAsText) {
  ensureApp();
  RichEditBox box;
  box.loadRtf(fixture());
  const QString text = box.document()->toPlainText();
  // "Франция" is 7 characters, so from+10 covers it, the separating tab and "Па". That is part of
  // a row, as the expected text "Франция\tПа" shows.
  const int from = static_cast<int>(text.indexOf(QString::fromUtf8("Франция")));
  const rtf::Document part = box.model(from, from + 10);
  EXPECT_EQ(text::toUtf8(rtf::plainText(part)), "Франция\tПа");
  // No Raw piece may appear: a partial row must carry no raw table control words.
  for (const rtf::Piece& p : part.pieces) EXPECT_NE(p.kind, rtf::Piece::Kind::Raw) << p.text;
  // A whole row copied is a table row.
  const int row = static_cast<int>(text.indexOf(QString::fromUtf8("Франция")));
  // "Париж" is 5 characters, so end falls just after the row's last cell text.
  const int end = static_cast<int>(text.indexOf(QString::fromUtf8("Париж"))) + 5;
  const rtf::Document whole = box.model(row, end);
  std::string words;
  // Only Raw pieces carry the table's control words, so those are the only pieces gathered here.
  for (const rtf::Piece& p : whole.pieces)
    if (p.kind == rtf::Piece::Kind::Raw) words += p.text;
  // A whole row must be written with its definition (\trowd) and its cell and row ends.
  EXPECT_NE(words.find("\\trowd"), std::string::npos);
  EXPECT_NE(words.find("\\cell\\row"), std::string::npos);
}

bool have(const char* program) {
  // The POSIX shell builtin "command -v" exits with 0 only when the program is found; its output
  // is discarded.
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The HTML the office suite makes of a saved file.
std::string officeHtml(const std::string& saved) {
  // mkdtemp rewrites the XXXXXX in place, so the template has to be a writable array and not a
  // string literal.
  char tmpl[] = "/tmp/velmora_table_XXXXXX";
  const fs::path work = ::mkdtemp(tmpl);
  // Binary mode writes the RTF bytes unchanged.
  std::ofstream(work / "saved.rtf", std::ios::binary) << saved;
  // The office suite runs with a profile inside the temporary directory, so it does not touch the
  // user's own profile. It is run headless and under a 300-second timeout, and it writes
  // saved.html next to saved.rtf.
  const std::string cmd = "cd '" + work.string() +
                          "' && timeout 300 soffice --headless --norestore -env:UserInstallation=file://" +
                          (work / "profile").string() + " --convert-to 'html:HTML (StarWriter)' --outdir '" +
                          work.string() + "' saved.rtf >/dev/null 2>&1";
  // A failed or timed-out conversion is reported here, but the function still tries to read the
  // HTML.
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  const std::string html = slurp(work / "saved.html");
  // The whole directory goes, profile included, once the HTML has been read.
  fs::remove_all(work);
  return html;
}

std::size_t cellsIn(const std::string& html) {
  std::size_t cells = 0;
  // Counts each occurrence of "<td". Advancing past each hit keeps the same tag from being found
  // again.
  for (std::size_t at = 0; (at = html.find("<td", at)) != std::string::npos; ++at) ++cells;
  return cells;
}

// The office suite reads the saved file as a table holding the edited cell.
TEST(Tables, TheOfficeSuiteReadsTheSavedTable) {
  // Skips rather than fails on machines without the office suite.
  if (!have("soffice")) GTEST_SKIP() << "no office suite (soffice) installed";
  ensureApp();
  RichEditBox box;
  box.loadRtf(fixture());
  replace(box, QString::fromUtf8("Париж"), QString::fromUtf8("Лион"));
  const std::string html = officeHtml(box.saveRtf());
  // Six cells are the fixture's three rows of two cells, so the edit kept every cell.
  EXPECT_EQ(cellsIn(html), 6u) << html;
  const std::size_t table = html.find("<table"), lyon = html.find("Лион"), tableEnd = html.find("</table>");
  ASSERT_NE(table, std::string::npos) << html;
  // The edited text must lie between the table's start and end tags, not next to the table.
  EXPECT_TRUE(lyon > table && lyon < tableEnd) << html;
  // The old cell text must be gone from the HTML entirely.
  EXPECT_EQ(html.find("Париж"), std::string::npos);
}

// A row pasted without a definition of its own, which the office suite
// shows as no table at all, is saved as a table of its two cells.
TEST(Tables, TheOfficeSuiteReadsAPastedRowWithoutADefinitionAsATable) {
  if (!have("soffice")) GTEST_SKIP() << "no office suite (soffice) installed";
  ensureApp();
  RichEditBox box;
  // The plain text is "before\nafter\n", so position 7 used below is the start of "after".
  box.loadRtf(HEAD "\\pard before\\par after\\par}");
  richedit::setSelRange(box, 7, 7);
  // The pasted row has \intbl cells and \row but no \trowd definition.
  richedit::setClipboardRtf("{\\rtf1\\pard\\intbl x\\cell y\\cell\\row}");
  richedit::pasteRtf(box);
  const std::string html = officeHtml(box.saveRtf());
  // Only the pasted row's two cells are expected, since the loaded text held no table.
  EXPECT_EQ(cellsIn(html), 2u) << html;
  // Searching for ">y<" finds y as an element's whole text rather than a letter inside some other
  // word.
  const std::size_t table = html.find("<table"), y = html.find(">y<"), tableEnd = html.find("</table>");
  ASSERT_NE(table, std::string::npos) << html;
  EXPECT_TRUE(y > table && y < tableEnd) << html;
}

// Edits at the edges of cells and rows, each as an author makes it: the
// rows and cells stay as they were unless a row is pasted at a row's start,
// nothing shows as one object, and the save loads back as the box shows.
struct EditCase {
  // Also used as the parameter's printed name via PrintTo.
  const char* name;
  // RTF loaded into the box before the edit.
  std::string start;
  // Runs against the loaded box and performs the whole edit.
  std::function<void(RichEditBox&)> edit;
  Cells cells;  // the tables afterwards
};

// GoogleTest calls this to print a parameter, so failures show the case's name instead of a dump
// of its bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// Where the first `what` (UTF-8) begins in the box, moved by `offset`.
int where(RichEditBox& box, const char* what, int offset = 0) {
  // find returns a cursor whose selection covers the match, so selectionStart is where the text
  // begins.
  const QTextCursor c = box.document()->find(QString::fromUtf8(what));
  // EXPECT rather than ASSERT, because this helper returns a value.
  EXPECT_FALSE(c.isNull()) << what;
  return c.selectionStart() + offset;
}

// A key pressed at a place.
std::function<void(RichEditBox&)> keyAt(const char* what, int offset, int key, const char* text = "") {
  // The returned function captures its arguments by value, so the case's strings are looked up
  // only when the edit runs.
  return [=](RichEditBox& box) {
    const int at = where(box, what, offset);
    richedit::setSelRange(box, at, at);
    // A key of 0 with text types that text as a character; see the "x" typed at a cell's start
    // below.
    press(box, key, QString::fromUtf8(text));
  };
}

// A key with modifiers pressed at a place, `times` times.
std::function<void(RichEditBox&)> keysAt(const char* what, int offset, int key, Qt::KeyboardModifiers mods,
                                         int times = 1) {
  return [=](RichEditBox& box) {
    const int at = where(box, what, offset);
    richedit::setSelRange(box, at, at);
    // Each press starts at the caret left by the previous one, as when the key is pressed
    // repeatedly.
    for (int i = 0; i < times; ++i) press(box, key, QString(), mods);
  };
}

// A command of the box's context menu chosen over the selection.
std::function<void(RichEditBox&)> menuCommand(const char* name) {
  // Fails the test when the box has no command of that name to choose.
  return [=](RichEditBox& box) { EXPECT_TRUE(chooseFromContextMenu(box, name)) << name; };
}

// Plain text, or RTF, pasted at a place.
std::function<void(RichEditBox&)> pasteAt(const char* what, int offset, const char* text, bool rtf) {
  return [=](RichEditBox& box) {
    const int at = where(box, what, offset);
    richedit::setSelRange(box, at, at);
    if (rtf) {
      richedit::setClipboardRtf(text);
    } else {
      // Qt's clipboard takes ownership of the QMimeData, so it is not deleted here.
      auto* mime = new QMimeData;
      mime->setText(QString::fromUtf8(text));
      QApplication::clipboard()->setMimeData(mime);
    }
    // Both branches paste through pasteRtf, which takes whatever the clipboard now holds.
    richedit::pasteRtf(box);
  };
}

// The selection from one place to another, then `then`.
std::function<void(RichEditBox&)> selecting(const char* from, int fromOffset, const char* to, int toOffset,
                                            std::function<void(RichEditBox&)> then) {
  return [=](RichEditBox& box) {
    // The selection runs from the start of `from` plus fromOffset to the start of `to` plus
    // toOffset.
    richedit::setSelRange(box, where(box, from, fromOffset), where(box, to, toOffset));
    then(box);
  };
}

// The selection from one place to another dragged to a third, as the
// mouse moves it within the box.
std::function<void(RichEditBox&)> dragging(const char* from, int fromOffset, const char* to, int toOffset,
                                           const char* drop, int dropOffset) {
  return [=](RichEditBox& box) {
    richedit::setSelRange(box, where(box, from, fromOffset), where(box, to, toOffset));
    // The copy fills the clipboard, and its mime data then serves as the drag's payload.
    richedit::copyRtf(box);  // what the drag carries
    // The drop position is computed before the move, in the text as it stands with the selection
    // still in place.
    EXPECT_TRUE(box.moveSelectionTo(where(box, drop, dropOffset), QApplication::clipboard()->mimeData()));
  };
}

// TEST_P and INSTANTIATE_TEST_SUITE_P need a fixture class named by the parameter type.
class TableEdit : public testing::TestWithParam<EditCase> {};

TEST_P(TableEdit, KeepsTheRowsAndCells) {
  ensureApp();
  const EditCase& c = GetParam();
  RichEditBox box;
  box.loadRtf(c.start);
  c.edit(box);
  // Both sides are turned into text by describe, so a mismatch prints readable tables.
  EXPECT_EQ(describe(tablesIn(*box.document())), describe(c.cells));
  // An object replacement character would mean part of the table is shown as one embedded object
  // rather than as text.
  EXPECT_FALSE(box.document()->toPlainText().contains(QChar::ObjectReplacementCharacter));
  checkSaved(box, c.name);
}

// One row of one cell whose text is two paragraphs, "A1" and "A1b", between a paragraph "x" before
// it and "after" following it.
const std::string kOneCell =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard x\\par \\trowd\\cellx1000\\pard\\intbl A1\\par A1b\\cell\\row "
    "\\pard after\\par}";
// Two rows of two cells, A1/B1 and A2/B2, each begun by R2, followed by a paragraph "after".
const std::string kTwoRows = HEAD R2 "A1\\cell B1\\cell\\row " R2 "A2\\cell B2\\cell\\row\\pard after\\par}";
// A paragraph "x", one row whose second cell holds "B1" and "B1b" as two paragraphs, then "after".
const std::string kTwoParagraphs = HEAD "\\pard x\\par " R2 "A1\\cell B1\\par B1b\\cell\\row\\pard after\\par}";
// Two rows with nothing after them, so the table ends the text.
const std::string kAtTheEnd = HEAD "\\pard x\\par " R2 "A1\\cell B1\\cell\\row " R2 "A2\\cell B2\\cell\\row}";
const char* const kPastedRow = HEAD R2 "X\\cell Y\\cell\\row}";
// RTF takes one space after a control word as its delimiter, so of the two spaces after \cell the
// second cell keeps one and begins with " Beta".
const std::string kSpaceAtACellsStart = HEAD R2 "Alpha one\\cell  Beta\\cell\\row\\pard after\\par}";
// Here the space ends the first cell: its text is "Alpha one ".
const std::string kSpaceAtACellsEnd = HEAD R2 "Alpha one \\cell Beta\\cell\\row\\pard after\\par}";
// Rows whose second has a definition of its own and no "\plain" after it,
// and rows as a word processor writes them.
const char* const kRowsWithDefinitions =
    "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl p\\cell q\\cell\\row"
    "\\trowd\\cellx1000\\cellx2000\\pard\\intbl r\\cell s\\cell\\row}";
// Each row has one cell, with gap, indent and top border words, and the second row also carries a
// {\*\tblind0} group.
const char* const kWordProcessorRows =
    "{\\rtf1\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\cellx2000\\pard\\intbl one\\cell\\row"
    "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10{\\*\\tblind0}\\cellx2000\\pard\\intbl two\\cell\\row}";
// A row as some programs write one: its cells alone, no definition.
const char* const kRowWithoutDefinition = "{\\rtf1\\pard\\intbl x\\cell y\\cell\\row}";
const std::string kNoTable = HEAD "\\pard before\\par after\\par}";

// Cells as tablesIn returns them, not converted to UTF-8; texts put into them through loCells are
// written with the _s literal to match.
const Cells kCellsOfTheFixture = tablesIn(fixture());

// The fixture's cells with one or two cells of a row changed.
Cells loCells(std::size_t row, std::size_t cell, const std::string& text) {
  // Indices are zero-based: row 1, cell 1 is the fixture's "Париж" cell.
  Cells cells = kCellsOfTheFixture;
  cells[row][cell] = text;
  return cells;
}
Cells loCells(std::size_t row, std::size_t cell, const std::string& text, std::size_t other,
              const std::string& otherText) {
  // Sets two cells of the same row, for edits that cross the boundary between them.
  Cells cells = loCells(row, cell, text);
  cells[row][other] = otherText;
  return cells;
}

// The cells of kTwoRows and kAtTheEnd when an edit must leave them unchanged.
const Cells kTwoByTwo{{"A1", "B1"}, {"A2", "B2"}};

// Each case's expected Cells follow the struct comment's rule: a row pasted inside a cell becomes
// that cell's text, with tabs between its cells and "\r\n" between its rows. A row pasted at a
// row's start becomes rows of its own. Keys at cell and row ends leave the boundaries where they
// are.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableEdit,
    testing::Values(
        EditCase{
            "backspace before a cell's second paragraph", kOneCell, keyAt("A1b", 0, Qt::Key_Backspace), {{"A1A1b"}}},
        EditCase{"backspace before the second paragraph of the office suite's last cell", fixture(),
                 keyAt("слева", 0, Qt::Key_Backspace), loCells(2, 1, "пустослева"_s)},
        EditCase{
            "enter inside a cell's first paragraph", kOneCell, keyAt("A1", 1, Qt::Key_Return), {{"A\r\n1\r\nA1b"}}},
        EditCase{"tab at a cell's start", fixture(), keyAt("Париж", 0, Qt::Key_Tab, "\t"), loCells(1, 1, "\tПариж"_s)},
        EditCase{"tab after a character typed at a cell's start", fixture(),
                 [](RichEditBox& box) {
                   // Types "x" at the start of the "Париж" cell, leaving the caret after it.
                   keyAt("Париж", 0, 0, "x")(box);
                   // The tab goes in at the caret left by the typing, so the cell becomes
                   // "x\tПариж".
                   press(box, Qt::Key_Tab, QStringLiteral("\t"));
                 },
                 loCells(1, 1, "x\tПариж"_s)},
        EditCase{"text with a tab pasted at a cell's start", fixture(), pasteAt("Париж", 0, "a\tb", false),
                 loCells(1, 1, "a\tbПариж"_s)},
        EditCase{"tab inside a cell", fixture(), keyAt("иж", 0, Qt::Key_Tab, "\t"), loCells(1, 1, "Пар\tиж"_s)},
        EditCase{"lines put into a cell by the editor", fixture(),
                 [](RichEditBox& box) {
                   // Offset 3 puts the caret between "Пар" and "иж".
                   const int at = where(box, "Париж", 3);
                   richedit::setSelRange(box, at, at);
                   // The "\r" in the inserted text splits it into two paragraphs inside the cell,
                   // giving "Парone\r\ntwoиж".
                   richedit::replaceSel(box, "one\rtwo");
                 },
                 loCells(1, 1, "Парone\r\ntwoиж"_s)},
        EditCase{"delete at a row's end", kTwoRows, keyAt("B1", 2, Qt::Key_Delete), kTwoByTwo},
        EditCase{"backspace at the next row's start", kTwoRows, keyAt("A2", 0, Qt::Key_Backspace), kTwoByTwo},
        EditCase{"enter at the end of a row's last paragraph",
                 kTwoParagraphs,
                 keyAt("B1b", 3, Qt::Key_Return),
                 {{"A1", "B1\r\nB1b\r\n"}}},
        EditCase{"enter at the end of the office suite's last row", fixture(), keyAt("слева", 5, Qt::Key_Return),
                 loCells(2, 1, "пусто\r\nслева\r\n"_s)},
        EditCase{"a row pasted inside a cell",
                 kTwoRows,
                 pasteAt("A1", 1, kPastedRow, true),
                 {{"AX\tY1", "B1"}, {"A2", "B2"}}},
        EditCase{"a row pasted at a row's start",
                 kTwoRows,
                 pasteAt("A2", 0, kPastedRow, true),
                 {{"A1", "B1"}, {"X", "Y"}, {"A2", "B2"}}},
        EditCase{"a copy from a row's first paragraph into its last, pasted",
                 kTwoParagraphs,
                 selecting("A1", 0, "B1b", 2,
                           [](RichEditBox& box) {
                             // The copy runs from the row's first cell into the middle of "B1b".
                             // Pasted at "after", it must add no row, since the expected cells are
                             // still the single original row.
                             richedit::copyRtf(box);
                             const int at = where(box, "after");
                             richedit::setSelRange(box, at, at);
                             richedit::pasteRtf(box);
                           }),
                 {{"A1", "B1\r\nB1b"}}},
        EditCase{"a row whose last paragraph is empty, copied and pasted after the table", kTwoParagraphs,
                 [](RichEditBox& box) {
                   // Enter at the end of "B1b" leaves the row's last paragraph empty, as in the
                   // case above.
                   keyAt("B1b", 3, Qt::Key_Return)(box);
                   // The selection stops one before "after", so it takes the whole row without the
                   // break that starts "after". The paste then yields a second row like the first,
                   // empty last paragraph included.
                   richedit::setSelRange(box, where(box, "A1"), where(box, "after") - 1);
                   richedit::copyRtf(box);
                   const int at = where(box, "after");
                   richedit::setSelRange(box, at, at);
                   richedit::pasteRtf(box);
                 },
                 {{"A1", "B1\r\nB1b\r\n"}, {"A1", "B1\r\nB1b\r\n"}}},
        EditCase{"a selection from a row into the text after it, deleted",
                 kTwoParagraphs,
                 selecting("B1", 1, "after", 2, [](RichEditBox& box) { press(box, Qt::Key_Delete); }),
                 {{"A1", "B"}}},
        EditCase{"a selection from a row into the text after it, typed over",
                 kTwoParagraphs,
                 selecting("B1", 1, "after", 2, [](RichEditBox& box) { press(box, 0, QStringLiteral("z")); }),
                 {{"A1", "Bz"}}},
        EditCase{"a selection from a row into the text after it, dragged before the table", kTwoParagraphs,
                 dragging("B1", 1, "after", 2, "x", 0), {{"A1", "B"}}},
        EditCase{"a whole row dragged to the next row's start", kTwoRows, dragging("A1", 0, "A2", 0, "after", 0),
                 {{"A2", "B2"}, {"A1", "B1"}}},
        EditCase{"backspace after a table that ends the text", kAtTheEnd,
                 [](RichEditBox& box) {
                   // textLength gives the position just past the last character, so the caret sits
                   // after the table that ends the text.
                   const int end = richedit::textLength(*box.document());
                   richedit::setSelRange(box, end, end);
                   // Expected kTwoByTwo shows the backspace takes nothing from the table.
                   press(box, Qt::Key_Backspace);
                 },
                 kTwoByTwo},
        EditCase{"delete at the end of a table that ends the text", kAtTheEnd, keyAt("B2", 2, Qt::Key_Delete),
                 kTwoByTwo},
        EditCase{"ctrl+backspace after a space at a cell's start",
                 kSpaceAtACellsStart,
                 keysAt("Beta", 0, Qt::Key_Backspace, Qt::ControlModifier),
                 {{"Alpha one", "Beta"}}},
        EditCase{"ctrl+delete before a space at a cell's end",
                 kSpaceAtACellsEnd,
                 keysAt("one", 3, Qt::Key_Delete, Qt::ControlModifier),
                 {{"Alpha one", "Beta"}}},
        EditCase{"ctrl+delete at a cell's end before a cell that begins with a space",
                 kSpaceAtACellsStart,
                 keysAt("one", 3, Qt::Key_Delete, Qt::ControlModifier),
                 {{"Alpha one", " Beta"}}},
        EditCase{"an input method's text replacing the characters about a cell's end", fixture(),
                 [](RichEditBox& box) {
                   const int at = where(box, "Париж");
                   richedit::setSelRange(box, at, at);
                   // A commit event with no preedit text; it behaves like an input method's final
                   // text.
                   QInputMethodEvent e;
                   // Replacement start -1 and length 2 ask to replace the character before the
                   // caret and the one after it, across the cell's start. The expected cells show
                   // only "x" added to the cell.
                   e.setCommitString(QStringLiteral("x"), -1, 2);
                   QApplication::sendEvent(&box, &e);
                 },
                 loCells(1, 1, "xПариж"_s)},
        EditCase{"a space typed at the office suite's cell's start, then ctrl+backspace", fixture(),
                 [](RichEditBox& box) {
                   // Types a space at the start of the "Париж" cell.
                   keyAt("Париж", 0, 0, " ")(box);
                   // Ctrl+backspace removes just that space and stops at the cell's start, so the
                   // fixture's cells come back unchanged.
                   press(box, Qt::Key_Backspace, QString(), Qt::ControlModifier);
                 },
                 kCellsOfTheFixture},
        EditCase{"the context menu's delete across a cell's end", fixture(),
                 selecting("нция", 0, "Париж", 2, menuCommand("edit-delete")), loCells(1, 0, "Фра"_s, 1, "риж"_s)},
        EditCase{"the context menu's cut across a cell's end", fixture(),
                 selecting("нция", 0, "Париж", 2, menuCommand("edit-cut")), loCells(1, 0, "Фра"_s, 1, "риж"_s)},
        EditCase{"the context menu's delete across a row's end",
                 kTwoRows,
                 selecting("B1", 1, "A2", 1, menuCommand("edit-delete")),
                 {{"A1", "B"}, {"2", "B2"}}},
        EditCase{"the context menu's cut across a row's end",
                 kTwoRows,
                 selecting("B1", 1, "A2", 1, menuCommand("edit-cut")),
                 {{"A1", "B"}, {"2", "B2"}}},
        EditCase{"rows with definitions of their own pasted inside a cell",
                 kTwoRows,
                 pasteAt("A1", 1, kRowsWithDefinitions, true),
                 {{"Ap\tq\r\nr\ts1", "B1"}, {"A2", "B2"}}},
        EditCase{"a word processor's rows pasted inside a cell",
                 kTwoRows,
                 pasteAt("A1", 1, kWordProcessorRows, true),
                 {{"Aone\r\ntwo1", "B1"}, {"A2", "B2"}}},
        EditCase{"rows with definitions of their own pasted at a row's start",
                 kTwoRows,
                 pasteAt("A2", 0, kRowsWithDefinitions, true),
                 {{"A1", "B1"}, {"p", "q"}, {"r", "s"}, {"A2", "B2"}}},
        EditCase{"a word processor's rows pasted at a row's start",
                 kTwoRows,
                 pasteAt("A2", 0, kWordProcessorRows, true),
                 {{"A1", "B1"}, {"one"}, {"two"}, {"A2", "B2"}}},
        EditCase{"a row without a definition pasted alone", kNoTable,
                 pasteAt("after", 0, kRowWithoutDefinition, true), {{"x", "y"}}},
        EditCase{"a row without a definition pasted at a row's start",
                 kTwoRows,
                 pasteAt("A2", 0, kRowWithoutDefinition, true),
                 {{"A1", "B1"}, {"x", "y"}, {"A2", "B2"}}},
        EditCase{"a row without a definition pasted after the table",
                 kTwoRows,
                 pasteAt("after", 0, kRowWithoutDefinition, true),
                 {{"A1", "B1"}, {"A2", "B2"}, {"x", "y"}}},
        EditCase{"a row without a definition pasted inside a cell",
                 kTwoRows,
                 pasteAt("A1", 1, kRowWithoutDefinition, true),
                 {{"Ax\ty1", "B1"}, {"A2", "B2"}}}));

// A row without a definition of its own, pasted or loaded, is saved with
// one: the definition of the row it joins when that has as many cells,
// else one width for each cell, the cells equal, over the joined row's
// width or, joining none, over the width of the default page's text.
struct UndefinedRowCase {
  // Also printed as the case's name via PrintTo.
  const char* name;
  // RTF loaded first; in the cases marked nullptr this alone holds the row without a definition.
  std::string start;
  const char* pasted;  // at the start of `at`; nullptr: the start is loaded alone
  // Text at whose start the paste's caret is set; unused when nothing is pasted.
  const char* at;
  std::string definition;  // of the row whose first cell holds "x"
};

void PrintTo(const UndefinedRowCase& c, std::ostream* os) { *os << c.name; }

class UndefinedRow : public testing::TestWithParam<UndefinedRowCase> {};

// Every case has one row whose first cell holds "x". The test finds that row in the save and
// compares its definition with the case's.
TEST_P(UndefinedRow, GetsTheDefinitionOfTheRowItJoinsOrEqualWidths) {
  ensureApp();
  const UndefinedRowCase& c = GetParam();
  RichEditBox box;
  box.loadRtf(c.start);
  // pasteAt returns the edit, which is then applied to this box.
  if (c.pasted) pasteAt(c.at, 0, c.pasted, true)(box);
  checkSaved(box, c.name);
  const std::string saved = box.saveRtf();
  // "x\cell" is the first cell of the row under test.
  const std::size_t cell = saved.find("x\\cell");
  ASSERT_NE(cell, std::string::npos) << saved;
  // The nearest \trowd before that cell starts the row's definition.
  const std::size_t from = saved.rfind("\\trowd", cell);
  ASSERT_NE(from, std::string::npos) << saved;
  // The definition runs up to the next \pard, which begins the row's paragraphs, as in
  // "\trowd\cellx4320\cellx8640\pard...".
  EXPECT_EQ(saved.substr(from, saved.find("\\pard", from) - from), c.definition) << saved;
}

// A row without a definition, with three cells, for joining a row of two.
const char* const kThreeCells = "{\\rtf1\\pard\\intbl x\\cell y\\cell z\\cell\\row}";

// Worked numbers: alone, two equal cells over 8640 give cellx4320 and cellx8640, and three alone
// give 2880, 5760 and 8640. Three cells joining a two-cell row that ends at 3000 get 1000 each. A
// row of as many cells copies the joined row's definition, borders included.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndefinedRow,
    testing::Values(
        UndefinedRowCase{"alone", kNoTable, kRowWithoutDefinition, "after", "\\trowd\\cellx4320\\cellx8640"},
        UndefinedRowCase{"after a row of as many cells", kTwoRows, kRowWithoutDefinition, "after",
                         "\\trowd\\cellx1500\\cellx3000"},
        UndefinedRowCase{"after a row of fewer cells", kTwoRows, kThreeCells, "after",
                         "\\trowd\\cellx1000\\cellx2000\\cellx3000"},
        UndefinedRowCase{"at the start of a row, before it",
                         HEAD R2 "A1\\cell B1\\cell\\row\\trowd\\cellx1000\\cellx4000\\pard\\intbl A2\\cell B2\\cell\\row}",
                         kRowWithoutDefinition, "A2", "\\trowd\\cellx1000\\cellx4000"},
        UndefinedRowCase{"after a word processor's row, its borders kept",
                         HEAD "\\trowd\\trleft-108\\clbrdrt\\brdrs\\cellx2000\\clbrdrt\\brdrs\\cellx4000"
                              "\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par}",
                         kRowWithoutDefinition, "after",
                         "\\trowd\\trleft-108\\clbrdrt\\brdrs\\cellx2000\\clbrdrt\\brdrs\\cellx4000"},
        UndefinedRowCase{"loaded after a row it takes the definition of",
                         HEAD R2 "a\\cell b\\cell\\row\\pard\\intbl x\\cell y\\cell\\row\\pard after\\par}", nullptr, "",
                         "\\trowd\\cellx1500\\cellx3000"},
        UndefinedRowCase{"loaded alone", "{\\rtf1\\pard\\intbl x\\cell y\\cell z\\cell\\row\\pard after\\par}",
                         nullptr, "", "\\trowd\\cellx2880\\cellx5760\\cellx8640"}));

// A key the table takes nothing for, pressed again and again as when held
// down: nothing goes, the caret stays, and no undo step is made.
struct RefusedCase {
  // Also printed as the case's name via PrintTo.
  const char* name;
  std::string start;
  const char* where;  // the caret: where this text begins, moved by `offset`
  // Added to where `where` begins; negative values move the caret before that text.
  int offset;
  int key;
  // Modifiers pressed with the key, such as shift or control.
  Qt::KeyboardModifiers mods;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedKey : public testing::TestWithParam<RefusedCase> {};

// Three presses stand for a held key. After each, the text and the caret must be exactly as
// before.
TEST_P(RefusedKey, TakesNothingAndLeavesTheCaret) {
  ensureApp();
  const RefusedCase& c = GetParam();
  RichEditBox box;
  box.loadRtf(c.start);
  const QString text = box.document()->toPlainText();
  const int at = where(box, c.where, c.offset);
  richedit::setSelRange(box, at, at);
  // Checking after every press catches a key that is refused once but takes something when
  // repeated.
  for (int i = 0; i < 3; ++i) {
    press(box, c.key, QString(), c.mods);
    EXPECT_EQ(box.document()->toPlainText(), text) << "press " << i + 1;
    // SelRange is wrapped in parentheses because the comma inside its braces would otherwise split
    // the macro's arguments.
    EXPECT_EQ(richedit::getSelRange(box), (richedit::SelRange{at, at})) << "press " << i + 1;
  }
  // A refused key must leave no undo step, not even an empty one.
  EXPECT_FALSE(richedit::canUndo(box));
  checkSaved(box, c.name);
}

// Offsets pick a boundary. "Франция" plus 7 is that cell's end and "Париж" plus 5 is the row's
// end. "столица?" plus 8 is the end of the paragraph before the table, and "A1" minus 1 is just
// before kTwoParagraphs' table.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedKey,
    testing::Values(
        RefusedCase{"backspace at a cell's start", fixture(), "Париж", 0, Qt::Key_Backspace, Qt::NoModifier},
        RefusedCase{"backspace at a row's start", fixture(), "Франция", 0, Qt::Key_Backspace, Qt::NoModifier},
        RefusedCase{"backspace after a table", kTwoRows, "after", 0, Qt::Key_Backspace, Qt::NoModifier},
        RefusedCase{"shift+backspace at a cell's start", kTwoRows, "B2", 0, Qt::Key_Backspace, Qt::ShiftModifier},
        RefusedCase{"delete at a cell's end", fixture(), "Франция", 7, Qt::Key_Delete, Qt::NoModifier},
        RefusedCase{"delete at a row's end", fixture(), "Париж", 5, Qt::Key_Delete, Qt::NoModifier},
        RefusedCase{"delete before a table", fixture(), "столица?", 8, Qt::Key_Delete, Qt::NoModifier},
        RefusedCase{"ctrl+backspace at a cell's start", fixture(), "Париж", 0, Qt::Key_Backspace,
                    Qt::ControlModifier},
        RefusedCase{"ctrl+backspace after a table", kTwoRows, "after", 0, Qt::Key_Backspace, Qt::ControlModifier},
        RefusedCase{"ctrl+delete at a cell's end", fixture(), "Франция", 7, Qt::Key_Delete, Qt::ControlModifier},
        RefusedCase{"ctrl+delete before a table", kTwoParagraphs, "A1", -1, Qt::Key_Delete, Qt::ControlModifier}));

}  // namespace
