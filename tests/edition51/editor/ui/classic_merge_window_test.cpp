/*
 * Drives the merge window, WinMer, which copies questions from one project's rich text box into
 * another's and saves the target. SetUp writes the source A, with two questions one of which has a
 * bold run, and the target B, with one question. Each test queues an answer for WinMer that
 * chooses B in cbo2, picks a question in List1 and double-clicks to select it in Edit1. The answer
 * then places the caret in Edit2, presses ButMer and then ButSave. MERGETEST runs the window and,
 * in these tests, returns true when the save was written. The saved file is then read back to
 * check its questions, formatting, charset and tables.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <unistd.h>

#include "edition51/editor/core/loaded_project.h"
#include "classic_editor_fixture.h"
#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"
#include "platform/rtf/reader.h"
#include "platform/text/cp1251.h"
#include "platform/text/strings.h"

namespace {

// The control's host widget is either the box itself or holds it as a child.
richedit::RichEditBox* richBox(const char* name) {
  QWidget* host = gui::findControl("WinMer", name)->hostWidget();
  if (auto* b = qobject_cast<richedit::RichEditBox*>(host)) return b;
  return host->findChild<richedit::RichEditBox*>();
}

// The first display line of the box whose text, trimmed of its line end, is `text`.
int lineOf(richedit::RichEditBox* b, const std::string& text, int from = 0) {
  for (int i = from; i < richedit::getLineCount(*b); ++i) {
    std::string line = richedit::getLine(*b, i);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
    if (line == text) return i;
  }
  return -1;
}

void caretAtLine(richedit::RichEditBox* b, int line) {
  // The caret goes to the first character of the line, with an empty selection.
  const int at = richedit::getLineIndex(*b, line);
  richedit::setSelRange(*b, at, at);
}

bool clipboardHasNothing() {
  const QMimeData* m = QGuiApplication::clipboard()->mimeData();
  // Null mime data counts as empty, as does mime data with neither the rich text format nor any
  // text.
  return !m || (!m->hasFormat(richedit::kRtfMime) && m->text().isEmpty());
}

class MergeWindow : public ClassicEditor {
 protected:
  void SetUp() override {
    ClassicEditor::SetUp();
    write(projects() + "A.rtf",
          project("Source", {question("S01:1:1", "Plain one"), question("S10:2:1", "Has {\\b bold} words")}));
    write(projects() + "B.rtf", project("Target", {question("S1:1:1", "Target text\\par ")}) + "");
  }
};

TEST_F(MergeWindow, CopiesTwoQuestionsWithTheirFormattingAndSavesByRename) {
  const std::string sourceBefore = slurp(projects() + "A.rtf");
  // A hard link gives the old target a second name. Had the save written into the same file in
  // place, B.old would show the new text.
  ASSERT_EQ(::link((projects() + "B.rtf").c_str(), (folder.path() + "/B.old").c_str()), 0);
  const std::string targetBefore = slurp(projects() + "B.rtf");
  d.answer("WinMer", [this](gui::Window& w) {
    EXPECT_EQ(w.control("List1")->items(), (std::vector<std::string>{"     1", "     2"}));
    EXPECT_FALSE(w.control("ButMer")->enabled());
    EXPECT_TRUE(clipboardHasNothing());
    ASSERT_TRUE(d.choose("WinMer", "cbo2", 2));
    richedit::RichEditBox* target = richBox("Edit2");
    // Both boxes are shown at two-thirds zoom, and the source box is read-only.
    EXPECT_DOUBLE_EQ(target->zoom(), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(richBox("Edit1")->zoom(), 2.0 / 3.0);
    EXPECT_TRUE(richBox("Edit1")->isReadOnly());

    // Question 2 is copied before question 1, each at the last line. The target therefore ends
    // with its own question, then the bold one, then the plain one.
    for (int n : {2, 1}) {
      ASSERT_TRUE(d.choose("WinMer", "List1", n));
      ASSERT_TRUE(d.dblclick("WinMer", "List1"));
      EXPECT_NE(richedit::getSelText(*richBox("Edit1")).find(n == 2 ? "bold" : "Plain one"), std::string::npos);
      EXPECT_TRUE(w.control("ButMer")->enabled());
      // The last line of the target, empty and after every question.
      caretAtLine(target, richedit::getLineCount(*target) - 1);
      ASSERT_TRUE(d.press("WinMer", "ButMer"));
      // After a copy the button is disabled until another question is selected, and the copy
      // leaves nothing on the clipboard.
      EXPECT_FALSE(w.control("ButMer")->enabled());
      EXPECT_TRUE(clipboardHasNothing());
    }
    ASSERT_TRUE(d.press("WinMer", "ButSave"));
  }, 0);
  EXPECT_TRUE(MERGETEST(ctx, {"A", "B"}));

  // Merging never writes the source.
  EXPECT_EQ(slurp(projects() + "A.rtf"), sourceBefore);
  const edition51::editor::EditorProject saved =
      edition51::editor::loadEditorProject(projects() + "B.rtf", ctx.texts);
  ASSERT_EQ(saved.questionCount, 3);
  EXPECT_NE(saved.questions[0].rtf.find("Target text"), std::string::npos);
  EXPECT_NE(saved.questions[1].rtf.find("bold"), std::string::npos);
  EXPECT_NE(saved.questions[2].rtf.find("Plain one"), std::string::npos);
  EXPECT_EQ(saved.questions[1].detail, "S10:2:1");
  // The bold run came across as bold.
  const std::string q2 = saved.questions[1].rtf;
  // The saved question holds a \b and \b0 pair around the copied run.
  EXPECT_NE(q2.find("\\b "), std::string::npos) << q2;
  EXPECT_NE(q2.find("\\b0"), std::string::npos) << q2;
  // The file was replaced whole: a second name of the old file still holds the old text.
  EXPECT_EQ(slurp(folder.path() + "/B.old"), targetBefore);
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(MergeWindow, RefusesLinesThatAreNotFreeOrLieInsideAQuestion) {
  d.answer("WinMer", [this](gui::Window& w) {
    ASSERT_TRUE(d.choose("WinMer", "cbo2", 2));
    richedit::RichEditBox* target = richBox("Edit2");
    const std::string before = target->toPlainText().toStdString();
    ASSERT_TRUE(d.choose("WinMer", "List1", 1));
    ASSERT_TRUE(d.dblclick("WinMer", "List1"));

    const int text = lineOf(target, "Target text");
    // The question text lies below the project's header lines, so its index is above 0.
    ASSERT_GT(text, 0);
    // The question's text line is refused as not free. The line after it is free but lies inside
    // the question, and is refused for that.
    for (int line : {text, text + 1}) {
      caretAtLine(target, line);
      box();
      ASSERT_TRUE(d.press("WinMer", "ButMer"));
    }
    EXPECT_EQ(target->toPlainText().toStdString(), before);
    EXPECT_TRUE(w.control("ButMer")->enabled());
  }, 0);
  // ButSave was never pressed, so MERGETEST returns false.
  EXPECT_FALSE(MERGETEST(ctx, {"A", "B"}));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Вставлять только на свободную строку"_s,
                                             "Вставить внутрь вопроса нельзя"_s}));
  EXPECT_TRUE(d.faults().empty());
}

// A target written with the default charset shows its Cyrillic, and keeps
// it when a question is copied into it and it is saved.
TEST_F(MergeWindow, ATargetInTheDefaultCharsetKeepsItsCyrillic) {
  const std::string text = "Вопрос проекта"_s;
  write(projects() + "B.rtf",
        text::replaceAll(project("Target", {question("S1:1:1", text + "\\par ")}), "fcharset204", "fcharset0"));
  d.answer("WinMer", [&](gui::Window&) {
    ASSERT_TRUE(d.choose("WinMer", "cbo2", 2));
    richedit::RichEditBox* target = richBox("Edit2");
    // The literal's bytes are converted with text::toUtf8 before they are compared with the box's
    // text.
    EXPECT_TRUE(target->toPlainText().contains(QString::fromStdString(text::toUtf8(text))))
        << target->toPlainText().toStdString();
    ASSERT_TRUE(d.choose("WinMer", "List1", 1));
    ASSERT_TRUE(d.dblclick("WinMer", "List1"));
    caretAtLine(target, richedit::getLineCount(*target) - 1);
    ASSERT_TRUE(d.press("WinMer", "ButMer"));
    ASSERT_TRUE(d.press("WinMer", "ButSave"));
  }, 0);
  EXPECT_TRUE(MERGETEST(ctx, {"A", "B"}));
  // Read as it is, the saved file holds the Cyrillic, not "?" for it.
  const std::string saved = slurp(projects() + "B.rtf");
  // The file is parsed, flattened to plain text and searched for the literal as it is.
  const std::string plain = rtf::plainText(rtf::read(saved));
  EXPECT_NE(plain.find(text), std::string::npos) << saved;
  EXPECT_NE(plain.find("Plain one"), std::string::npos) << saved;
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(MergeWindow, ASaveThatCannotBeWrittenIsSaidAndNotCounted) {
  d.answer("WinMer", [this](gui::Window&) {
    ASSERT_TRUE(d.choose("WinMer", "cbo2", 2));
    // The projects folder went away meanwhile.
    fs::rename(projects(), folder.path() + "/moved");
    box();
    ASSERT_TRUE(d.press("WinMer", "ButSave"));
  }, 0);
  EXPECT_FALSE(MERGETEST(ctx, {"A", "B"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Error when writing file " + projects() + "B.rtf");
}

}  // namespace

// A question holding a table an office suite wrote shows its cells in both
// boxes, and the copy keeps the table.
TEST_F(MergeWindow, ATableShowsItsCellsAndIsCopiedAsATable) {
  // A table file from the test data replaces the source A; it holds one question.
  write(projects() + "A.rtf", slurp((fs::path(VELMORA_SOURCE_DIR) / "tests" / "data" / "rtf" / "lo_table.rtf").string()));
  // A table row reads as its cells joined by a tab and ended by a newline.
  const QString cells = QString::fromUtf8("Франция\tПариж\n");
  d.answer("WinMer", [&](gui::Window& w) {
    EXPECT_EQ(w.control("List1")->items(), (std::vector<std::string>{"     1"}));
    EXPECT_TRUE(richBox("Edit1")->toPlainText().contains(cells)) << richBox("Edit1")->toPlainText().toStdString();
    ASSERT_TRUE(d.choose("WinMer", "cbo2", 2));
    ASSERT_TRUE(d.choose("WinMer", "List1", 1));
    ASSERT_TRUE(d.dblclick("WinMer", "List1"));
    richedit::RichEditBox* target = richBox("Edit2");
    caretAtLine(target, richedit::getLineCount(*target) - 1);
    ASSERT_TRUE(d.press("WinMer", "ButMer"));
    EXPECT_TRUE(target->toPlainText().contains(cells)) << target->toPlainText().toStdString();
    ASSERT_TRUE(d.press("WinMer", "ButSave"));
  }, 0);
  EXPECT_TRUE(MERGETEST(ctx, {"A", "B"}));
  const std::string saved = slurp(projects() + "B.rtf");
  // \trowd starts a table row. The cell and row ends and the city's bytes are sought after it.
  const std::size_t row = saved.find("\\trowd");
  ASSERT_NE(row, std::string::npos) << saved;
  EXPECT_NE(saved.find("\\cell\\row", row), std::string::npos);
  EXPECT_NE(saved.find("\\'cf\\'e0\\'f0\\'e8\\'e6", row), std::string::npos) << saved;  // "Париж" in a cell
  EXPECT_TRUE(d.faults().empty());
}
