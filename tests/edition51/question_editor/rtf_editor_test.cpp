// WinRTF driven by name offscreen over the real rich-edit box: formats,
// find, every insertion read back from the saved project, the symbol paste,
// a save that cannot write, and a project in the default charset opened,
// saved and built in Cyrillic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "edition51/question_editor/question_editor.h"
#include "edition51/testfiles/old_project_import.h"
#include "edition51/testfiles/old_project_in_default_charset.h"
#include "edition51/testfiles/test_builder.h"
#include "edition51/testfiles/project_tags.h"
#include "edition51/testfiles/rtf_project.h"
#include "core/editor/media_copy.h"
#include "core/testfiles/test_format.h"
#include "platform/gui/test_driver.h"
#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"
#include "platform/rtf/reader.h"
#include "platform/text/cp1251.h"
#include "platform/sys/temp_folder.h"  // tests/platform/sys
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/testfiles/media_folder.h"
#include "screen_shot.h"

using namespace velmora;
using namespace velmora::edition51;
using namespace velmora::edition51::question_editor;
using namespace velmora::text::literals;
namespace fs = std::filesystem;
using gui::TestDriver;

namespace {

const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}"
    "{\\f1\\froman\\fcharset204 Times New Roman;}}{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs20 ";
// Lines: 0 header, 1-3 sections, 4 separator, 5-8 question 1, 9 separator, 10-13 question 2.
const std::string kBody =
    "[HEADER] Test [HEADER]\\par [SECTION]\\par 1:One:2:0:0\\par [SECTION]\\par ------\\par "
    "[QUE]\\par [DETAIL]  000000000:2:1 [DETAIL]\\par First question\\par [QUE]\\par ------\\par "
    "[QUE]\\par [DETAIL] S  * * * * * * * * * *  :1:1 [DETAIL]\\par Second question\\par [QUE]\\par }";

class RtfEditor : public ::testing::Test {
 public:
  void SetUp() override {
    gui::ensureApplication();
    ctx.texts = &texts;
    ctx.appName = "Velmora";
    ctx.screenWidth = 1280;
    ctx.screenHeight = 1024;
    ctx.projectFile = folder / "proj.rtf";
    ctx.sections = {testfiles::CountedSection{{1, "Первый"_s}}, testfiles::CountedSection{{4, "Второй"_s}}};
    writeFile(ctx.projectFile, kHead + kBody);
  }

  static void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The text as a box shows it, a paragraph ending in one CR.
  static std::string plain(const std::string& rtf) { return text::replaceAll(RTFTOTXT(rtf), "\r\n", "\r"); }
  std::string savedText() const { return plain(readFile(ctx.projectFile)); }

  static richedit::RichEditBox& box() {
    return *gui::findControl("WinRTF", "EditRTF")->hostWidget()->findChild<richedit::RichEditBox*>();
  }
  // The editor opened; `steps` run while it is open, then it is closed
  // without a question (nothing changed) or by the driver. RTFEDIT's result.
  bool editWith(std::function<void()> steps, long question = 0) {
    ctx.question = question;
    d.answer("WinRTF", [steps](gui::Window&) { steps(); }, 0);
    return RTFEDIT(ctx);
  }
  // The next message box: its text recorded, closed with its first button.
  void message(const char* button = nullptr) {
    d.answer("WinMsg", [this, button](gui::Window& w) {
      boxes.push_back(w.control("lblMess")->value());
      if (button) d.press("WinMsg", button);
    }, 2);
  }
  void save() { ASSERT_TRUE(d.press("WinRTF", "Btn_Save")); }
  std::string file(const std::string& name, const std::string& bytes = "data") {
    writeFile(folder / name, bytes);
    return folder / name;
  }
  // A GIF header of that size: enough for its size to be read.
  std::string gif(const std::string& name, int width, int height) {
    std::string b = "GIF89a";
    for (int v : {width, height}) b += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    return file(name, b + std::string(20, '\0'));
  }

  testutil::TempFolder folder;
  TestDriver d;
  InterfaceTexts texts = builtInTexts();
  QuestionEditorContext ctx;
  std::vector<std::string> boxes;
};

TEST_F(RtfEditor, OpensOnTheQuestionAndSavesOnlyWhenAsked) {
  std::string selected;
  EXPECT_FALSE(editWith([&] {
    selected = richedit::getSelText(box());
    EXPECT_FALSE(d.read("WinRTF", "Btn_Save", "enabled") == "1");  // nothing changed yet
  }, 2));
  EXPECT_EQ(selected.substr(0, 6), "[QUE]\r");
  EXPECT_EQ(selected.substr(selected.size() - 5), "[QUE]");
  EXPECT_EQ(readFile(ctx.projectFile), kHead + kBody);

  // A change, then the close button: "Yes" saves and the result says so.
  EXPECT_TRUE(editWith([&] {
    richedit::setSelRange(box(), 0, 0);
    richedit::replaceSel(box(), "X");
    message("But1");
    ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
  }));
  EXPECT_EQ(boxes, std::vector<std::string>{"Сохранить изменения ?"_s});
  EXPECT_EQ(savedText().substr(0, 9), "X[HEADER]");
}

// A close asked by the desktop takes the close button's road: a change is
// asked about ("Да" saves it), and with nothing changed the window just goes.
TEST_F(RtfEditor, ADesktopCloseAsksAboutUnsavedChanges) {
  EXPECT_TRUE(editWith([&] {
    richedit::setSelRange(box(), 0, 0);
    richedit::replaceSel(box(), "X");
    message("But1");
    ASSERT_TRUE(d.closeByUser("WinRTF"));
    EXPECT_FALSE(gui::isWindowDefined("WinRTF"));
  }));
  EXPECT_EQ(boxes, std::vector<std::string>{"Сохранить изменения ?"_s});
  EXPECT_EQ(savedText().substr(0, 9), "X[HEADER]");
  boxes.clear();
  EXPECT_FALSE(editWith([&] {
    ASSERT_TRUE(d.closeByUser("WinRTF"));
    EXPECT_FALSE(gui::isWindowDefined("WinRTF"));
  }));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// The Save button and the question on leaving follow whether the text
// differs from the file, whatever is undone; Undo is lit only while there is
// something to undo, and pressing it undoes the last change the author made.
// A size or colour change empties the undo history (it cannot be undone), a
// face change can be undone.
TEST_F(RtfEditor, UndoNeverMakesAChangeLookSavedAndUndoesWhatItShows) {
  struct Case {
    const char* list;
    const char* entry;  // of Combo_1 or Combo_2; the colour list by number
    int colour;
    bool undoable;
  };
  for (const Case& c : {Case{"Combo_2", "14", 0, false}, Case{"cboCLR", nullptr, 13, false},
                        Case{"Combo_1", "Georgia", 0, true}}) {
    SCOPED_TRACE(c.list);
    boxes.clear();
    const auto format = [&] {
      richedit::setSelRange(box(), 9, 13);  // "Test"
      const richedit::FontInfo f = richedit::getFontRtf(box(), 1);
      return std::tuple{f.face, f.size, f.color};
    };
    EXPECT_FALSE(editWith([&] {
      const auto before = format();
      ASSERT_TRUE(c.entry ? d.choose("WinRTF", c.list, c.entry) : d.choose("WinRTF", c.list, c.colour));
      const auto changed = format();
      ASSERT_NE(changed, before);
      EXPECT_EQ(d.read("WinRTF", "Btn_Save", "enabled"), "1");
      EXPECT_EQ(d.read("WinRTF", "Btn_Undo", "enabled"), c.undoable ? "1" : "0");
      // A letter typed, then undone: the format change stays, and unsaved.
      richedit::setSelRange(box(), 0, 0);
      ASSERT_TRUE(d.type("WinRTF", "EditRTF", "x"));
      EXPECT_EQ(box().toPlainText().left(1), QStringLiteral("x"));
      ASSERT_TRUE(d.press("WinRTF", "Btn_Undo"));
      EXPECT_EQ(box().toPlainText().left(1), QStringLiteral("["));
      EXPECT_EQ(format(), changed);
      EXPECT_EQ(d.read("WinRTF", "Btn_Save", "enabled"), "1");
      if (c.undoable) {
        // Undo is still lit: it takes back the face, and with it the only change.
        ASSERT_TRUE(d.press("WinRTF", "Btn_Undo"));
        EXPECT_EQ(format(), before);
        EXPECT_EQ(d.read("WinRTF", "Btn_Save", "enabled"), "0");
        ASSERT_TRUE(d.press("WinRTF", "Btn_Redo"));
        EXPECT_EQ(format(), changed);
      }
      EXPECT_EQ(d.read("WinRTF", "Btn_Undo", "enabled"), c.undoable ? "1" : "0");
      EXPECT_EQ(d.read("WinRTF", "Btn_Save", "enabled"), "1");
      // Leaving asks; "Нет" leaves the file as it was.
      message("But2");
      ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
      EXPECT_FALSE(gui::isWindowDefined("WinRTF"));
    }));
    EXPECT_EQ(boxes, std::vector<std::string>{"Сохранить изменения ?"_s});
    EXPECT_EQ(readFile(ctx.projectFile), kHead + kBody);
  }
  // Saved after the size change, then a letter typed and undone: the text is
  // as saved again, so nothing is asked.
  boxes.clear();
  EXPECT_TRUE(editWith([&] {
    richedit::setSelRange(box(), 9, 13);
    ASSERT_TRUE(d.choose("WinRTF", "Combo_2", "14"));
    save();
    EXPECT_EQ(d.read("WinRTF", "Btn_Save", "enabled"), "0");
    richedit::setSelRange(box(), 0, 0);
    ASSERT_TRUE(d.type("WinRTF", "EditRTF", "x"));
    EXPECT_EQ(d.read("WinRTF", "Btn_Save", "enabled"), "1");
    ASSERT_TRUE(d.press("WinRTF", "Btn_Undo"));
    EXPECT_EQ(d.read("WinRTF", "Btn_Save", "enabled"), "0");
    ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
    EXPECT_FALSE(gui::isWindowDefined("WinRTF"));
  }));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

TEST_F(RtfEditor, AProjectThatCannotBeReadIsNotOpened) {
  // Larger than any project the editor reads whole.
  fs::resize_file(ctx.projectFile, kMostProjectBytes + 1);
  message();
  EXPECT_FALSE(RTFEDIT(ctx));
  EXPECT_EQ(boxes, std::vector<std::string>{"Отсутствует файл "_s + "\r\n" + ctx.projectFile});
  EXPECT_FALSE(gui::isWindowDefined("WinRTF"));
  EXPECT_EQ(fs::file_size(ctx.projectFile), kMostProjectBytes + 1);
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(RtfEditor, RightClickInTheBoxShowsTheEditorsMenu) {
  editWith([&] {
    QWidget* view = box().viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), view->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(view, &click);
    QMenu* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) shown = m;
    ASSERT_NE(shown, nullptr);
    QStringList items;
    for (QAction* a : shown->actions())
      if (!a->isSeparator()) items << a->text();
    shown->close();
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items.front().toStdString(), "Вставить вопрос");
    EXPECT_EQ(items.back().toStdString(), "Специальный символ");
  });
}

TEST_F(RtfEditor, SizeAndColourGoToEachCharacterKeepingItsStyle) {
  writeFile(ctx.projectFile, kHead + "[HEADER] T [HEADER]\\par a\\b b\\b0\\i\\cf1\\f1 c\\i0\\cf0\\f0 d\\par }");
  editWith([&] {
    richedit::RichEditBox& b = box();
    const int start = b.document()->findBlockByNumber(1).position();
    richedit::setSelRange(b, start, start + 4);
    ASSERT_TRUE(d.choose("WinRTF", "Combo_2", "14"));
    ASSERT_TRUE(d.choose("WinRTF", "cboCLR", 13));  // blue
    EXPECT_EQ(richedit::getSelRange(b), (richedit::SelRange{start, start + 4}));
    EXPECT_FALSE(richedit::canUndo(b));  // the change empties the undo history
    struct Want {
      bool bold, italic;
      const char* face;
    };
    const std::array<Want, 4> want{{{false, false, "Arial"}, {true, false, "Arial"}, {false, true, "Times New Roman"},
                                    {false, false, "Arial"}}};
    for (int i = 0; i < 4; ++i) {
      richedit::setSelRange(b, start + i, start + i + 1);
      const richedit::FontInfo f = richedit::getFontRtf(b, 1);
      EXPECT_EQ(f.size, 14) << i;
      EXPECT_EQ(f.color, 255u * 65536u) << i;
      EXPECT_EQ(f.bold, want[static_cast<std::size_t>(i)].bold) << i;
      EXPECT_EQ(f.italic, want[static_cast<std::size_t>(i)].italic) << i;
      EXPECT_EQ(f.face, want[static_cast<std::size_t>(i)].face) << i;
    }
    // The tool bar shows the format at the caret.
    richedit::setSelRange(b, start + 2, start + 3);
    EXPECT_EQ(d.read("WinRTF", "Combo_2", "text"), "14");
    EXPECT_EQ(d.read("WinRTF", "Combo_1", "text"), "Times New Roman");
    // A size or colour chosen with nothing selected changes no character
    // and still empties the undo history.
    for (const char* list : {"Combo_2", "cboCLR"}) {
      SCOPED_TRACE(list);
      richedit::setSelRange(b, 10, 10);
      richedit::replaceSel(b, "x");
      ASSERT_TRUE(richedit::canUndo(b));
      const std::string before = b.saveRtf();
      richedit::setSelRange(b, 10, 10);
      ASSERT_TRUE(list == std::string("Combo_2") ? d.choose("WinRTF", list, "28") : d.choose("WinRTF", list, 10));
      EXPECT_EQ(b.saveRtf(), before);
      EXPECT_FALSE(richedit::canUndo(b));
    }
    save();
  });
  const std::string rtf = readFile(ctx.projectFile);
  EXPECT_NE(rtf.find("\\b"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\blue255"), std::string::npos) << rtf;
}

TEST_F(RtfEditor, ASizeOrColourIsAppliedWhenItsListCloses) {
  writeFile(ctx.projectFile, kHead + "[HEADER] T [HEADER]\\par abcd\\par }");
  editWith([&] {
    richedit::RichEditBox& b = box();
    const int start = b.document()->findBlockByNumber(1).position();
    for (const char* list : {"Combo_2", "cboCLR"}) {
      SCOPED_TRACE(list);
      richedit::setSelRange(b, start + 4, start + 4);
      richedit::replaceSel(b, "x");
      richedit::setSelRange(b, start, start + 4);
      const std::string before = b.saveRtf();
      // Moving through the closed list changes no character yet.
      ASSERT_TRUE(d.key("WinRTF", gui::key::Down, 0, list));
      gui::processEvents();
      EXPECT_EQ(b.saveRtf(), before);
      EXPECT_TRUE(richedit::canUndo(b));
      // Opening and closing the list, nothing chosen, applies the entry shown.
      ASSERT_TRUE(d.openAndCloseList("WinRTF", list));
      EXPECT_NE(b.saveRtf(), before);
      EXPECT_FALSE(richedit::canUndo(b));
      richedit::setSelRange(b, start + 1, start + 2);
      if (list == std::string("Combo_2")) {
        EXPECT_EQ(richedit::getFontRtf(b, 1).size, 11);  // the entry after "10"
      }
    }
  });
}

// The face list, like the size list, applies its face when the list
// closes, not at each entry it passes.
TEST_F(RtfEditor, AFaceIsAppliedWhenItsListCloses) {
  writeFile(ctx.projectFile, kHead + "[HEADER] T [HEADER]\\par abcd\\par }");
  editWith([&] {
    richedit::RichEditBox& b = box();
    const int start = b.document()->findBlockByNumber(1).position();
    richedit::setSelRange(b, start, start + 4);
    const std::string face = richedit::getFontRtf(b, 1).face;
    ASSERT_TRUE(d.key("WinRTF", gui::key::Down, 0, "Combo_1"));
    gui::processEvents();
    richedit::setSelRange(b, start, start + 4);
    EXPECT_EQ(richedit::getFontRtf(b, 1).face, face);
    ASSERT_TRUE(d.openAndCloseList("WinRTF", "Combo_1"));
    richedit::setSelRange(b, start, start + 4);
    EXPECT_NE(richedit::getFontRtf(b, 1).face, face);
  });
}

// A table an office suite wrote shows its cells; an edited cell is saved
// in the table.
TEST_F(RtfEditor, ATableShowsItsCellsAndAnEditedCellIsSaved) {
  writeFile(ctx.projectFile, readFile(std::string(VELMORA_TEST_DATA) + "/rtf/lo_table.rtf"));
  EXPECT_TRUE(editWith([&] {
    richedit::RichEditBox& b = box();
    EXPECT_TRUE(b.toPlainText().contains(QString::fromUtf8("Страна\tСтолица\nФранция\tПариж\n")))
        << b.toPlainText().toStdString();
    QTextCursor c = b.document()->find(QString::fromUtf8("Париж"));
    ASSERT_FALSE(c.isNull());
    b.setTextCursor(c);
    richedit::replaceSel(b, "Лион"_s);
    save();
    ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
  }, 1));
  const rtf::Document doc = rtf::read(readFile(ctx.projectFile));
  std::vector<std::string> cells;
  for (const rtf::Piece& p : doc.pieces)
    for (const rtf::TableRow& row : rtf::tableRows(doc, p))
      for (const rtf::TableCell& cell : row.cells) {
        rtf::Document one;
        one.pieces = cell.pieces;
        cells.push_back(rtf::plainText(one));
      }
  EXPECT_EQ(cells, (std::vector<std::string>{"Страна"_s, "Столица"_s, "Франция"_s, "Лион"_s, "", "пусто\r\nслева"_s}));
}

TEST_F(RtfEditor, BoldItalicUnderlineToggleTheSelection) {
  editWith([&] {
    richedit::RichEditBox& b = box();
    richedit::setSelRange(b, 9, 13);  // "Test"
    ASSERT_TRUE(d.press("WinRTF", "Btn_Bold"));
    ASSERT_TRUE(d.press("WinRTF", "Btn_Under"));
    richedit::setSelRange(b, 9, 13);
    richedit::FontInfo f = richedit::getFontRtf(b, 1);
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.underline);
    EXPECT_FALSE(f.italic);
    ASSERT_TRUE(d.press("WinRTF", "Btn_Bold"));
    EXPECT_FALSE(richedit::getFontRtf(b, 1).bold);
    EXPECT_TRUE(richedit::getFontRtf(b, 1).underline);
  });
}

TEST_F(RtfEditor, FindDownAndUpWithWholeWordAndCase) {
  // "question" stands on lines 7 and 12; "Question" nowhere; "quest" only inside words.
  struct Case {
    std::string text;
    int caret;
    bool down, wholeWord, matchCase;
    int found;  // -1: "not found"
  };
  const int first = static_cast<int>(plain(kHead + kBody).find("question"));
  const int second = static_cast<int>(plain(kHead + kBody).rfind("question"));
  for (const Case& c : {Case{"question", 0, true, false, false, first}, Case{"question", first + 1, true, false, false, second},
                        Case{"question", second, false, false, false, first},
                        Case{"question", 0, false, false, false, -1},
                        Case{"Question", 0, true, false, true, -1}, Case{"Question", 0, true, false, false, first},
                        Case{"quest", 0, true, true, false, -1}, Case{"quest", 0, true, false, false, first}}) {
    boxes.clear();
    editWith([&] {
      richedit::setSelRange(box(), c.caret, c.caret);
      d.answer("WinFind", [&](gui::Window& w) {
        w.control("text_1")->setValue(c.text);
        w.control("radiogrp_1")->setNumber(c.down ? 2 : 1);
        w.control("checkbox_1")->setNumber(c.matchCase ? 1 : 0);
        w.control("checkbox_2")->setNumber(c.wholeWord ? 1 : 0);
        d.press("WinFind", "Btn_Find");
      });
      if (c.found < 0) message();
      ASSERT_TRUE(d.press("WinRTF", "Btn_Find"));
      const richedit::SelRange r = richedit::getSelRange(box());
      if (c.found >= 0) EXPECT_EQ(r, (richedit::SelRange{c.found, c.found + static_cast<int>(c.text.size())})) << c.text;
    });
    EXPECT_EQ(boxes, c.found < 0 ? std::vector<std::string>{"Не найдено"_s} : std::vector<std::string>{})
        << c.text << " " << c.caret;
  }
  // The selection becomes the next search's text and the search goes on after it.
  editWith([&] {
    richedit::setSelRange(box(), first, first + 8);
    d.answer("WinFind", [&](gui::Window& w) {
      EXPECT_EQ(w.control("text_1")->value(), "question");
      d.press("WinFind", "Btn_Find");
    });
    ASSERT_TRUE(d.press("WinRTF", "Btn_Find"));
    EXPECT_EQ(richedit::getSelRange(box()).start, second);
  });
}

TEST_F(RtfEditor, QuestionPositionCountsWrappedLines) {
  // Question 1's text wraps over several display lines; question 2 then
  // opens further down than its paragraph number.
  const std::string longText(600, 'w');
  std::string body = kBody;
  body.replace(body.find("First question"), 14, std::string("First ") + [&] {
    std::string words;
    for (int i = 0; i < 60; ++i) words += "wordy ";
    return words;
  }());
  writeFile(ctx.projectFile, kHead + body);
  std::string selected;
  editWith([&] {
    EXPECT_GT(richedit::getLineCount(box()), box().document()->blockCount());
    selected = richedit::getSelText(box());
    const richedit::SelRange r = richedit::getSelRange(box());
    EXPECT_EQ(r.start, box().document()->findBlockByNumber(10).position());
  }, 2);
  EXPECT_EQ(selected.substr(0, 6), "[QUE]\r");
  EXPECT_NE(selected.find("Second question"), std::string::npos);
}

TEST_F(RtfEditor, EveryInsertionWritesItsTags) {
  const std::string wav = file("ring.wav");
  const std::string jpg = file("pic.jpg");
  const std::string plan = gif("plan.gif", 400, 300);
  editWith([&] {
    // A new question of type S in the second section, at the end.
    d.answer("WinEdit", [this](gui::Window& w) {
      ASSERT_TRUE(d.choose("WinEdit", "Control_01", 2));
      ASSERT_TRUE(d.choose("WinEdit", "Control_02", 2));
      EXPECT_EQ(d.read("WinEdit", "Control_03"), "0");  // the points start at 0
      w.control("Control_03")->setValue("3");
      w.control("Control_04")->setValue("Сколько?"_s);
      d.press("WinEdit", "BUTTON_1");
    });
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItQue"));
    // A hint into question 2.
    d.answer("WinEdit", [this](gui::Window& w) {
      w.control("Control_01")->setValue("2");
      w.control("Control_02")->setValue("Look");
      d.press("WinEdit", "BUTTON_1");
    });
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItHint"));
    // A sound into question 1.
    d.answer("WinWave", [this, wav](gui::Window& w) {
      d.answerFile(wav);
      d.press("WinWave", "btnFP");
      w.control("txtNQue")->setValue("1");
      d.press("WinWave", "But1");
    });
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItWave"));
    // A picture, right-aligned at half size, at the caret in question 1's text.
    const int caret = static_cast<int>(plain(box().saveRtf()).find("First question") + 5);
    richedit::setSelRange(box(), caret, caret);
    d.answer("WinPictQ", [this, jpg](gui::Window& w) {
      d.answerFile(jpg);
      d.press("WinPictQ", "btnFP");
      ASSERT_TRUE(d.choose("WinPictQ", "cboAlign", 3));
      w.control("txtMa")->setValue("50");
      d.press("WinPictQ", "But1");
    });
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItPict"));
    // A plan with its zone into question 1.
    d.answer("WinEdit", [this, plan](gui::Window& w) {
      w.control("Control_01")->setValue("1");
      w.control("Control_02")->setValue(plan);
      d.press("WinEdit", "BUTTON_1");
    });
    d.answer("WinZona", [this](gui::Window& z) {
      gui::Window& p = *gui::findWindow("WinPlan");
      z.move(p.x() + 12, p.y() + 30);
      z.resize(100, 40);
      d.chooseMenu("WinZona", "Zona2");
    });
    d.answer("WinPlan", [this](gui::Window&) { d.advance(1000); }, 7);
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItPlan"));
    save();
  });
  EXPECT_TRUE(d.faults().empty());
  const std::string sep(60, '-');
  const std::string want = std::string(
      "[HEADER] Test [HEADER]\r[SECTION]\r1:One:2:0:0\r[SECTION]\r------\r"
      "[QUE]\r[DETAIL] P 12 30 100 40:2:1  [DETAIL]\rFirst~ pic.jpg: R: 50 ~ question\r[WAVE] ring.wav [WAVE]\r"
      "[PLAN] plan.gif [PLAN]\r[QUE]\r------\r"
      "[QUE]\r[DETAIL] S  * * * * * * * * * *  :1:1 [DETAIL]\rSecond question\r[HINT]\rLook\r[HINT]\r[QUE]\r\r") +
      sep + "\r[QUE]\r[DETAIL] S  * * * * * * * * * *  :3:4 [DETAIL]\rСколько?\r[QUE]\r"_s;
  EXPECT_EQ(savedText().substr(0, want.size()), want);
  for (const char* name : {"ring.wav", "pic.jpg", "plan.gif"}) EXPECT_TRUE(fs::exists(folder / ("proj/" + std::string(name)))) << name;
}

TEST_F(RtfEditor, RefusalsChangeNothing) {
  file("ring.wav");
  const std::string badName = file("a[1].wav");
  const std::string small = gif("small.gif", 49, 300);
  // Question 3 is missing; question 2 gets a hint first, then refuses another.
  struct Case {
    const char* item;
    std::function<void(RtfEditor&)> answer;
    std::string message;
  };
  const auto hintForm = [](const char* n) {
    return [n](RtfEditor& t) {
      t.d.answer("WinEdit", [&t, n](gui::Window& w) {
        w.control("Control_01")->setValue(n);
        w.control("Control_02")->setValue("x");
        t.d.press("WinEdit", "BUTTON_1");
      });
    };
  };
  const auto waveForm = [](std::string path, const char* n) {
    return [path, n](RtfEditor& t) {
      t.d.answer("WinWave", [&t, n](gui::Window& w) {
        t.d.press("WinWave", "btnFP");
        w.control("txtNQue")->setValue(n);
        t.d.press("WinWave", "But1");
      });
      t.d.answerFile(path);
    };
  };
  const auto planForm = [](std::string path, const char* n) {
    return [path, n](RtfEditor& t) {
      t.d.answer("WinEdit", [&t, path, n](gui::Window& w) {
        w.control("Control_01")->setValue(n);
        w.control("Control_02")->setValue(path);
        t.d.press("WinEdit", "BUTTON_1");
      });
    };
  };
  const std::vector<Case> cases{
      {"ItHint", hintForm("3"), "Отсутствует вопрос N3"_s},
      {"ItHint", hintForm("0"), "Отсутствует вопрос N0"_s},
      {"ItWave", waveForm(folder / "ring.wav", "9"), "Отсутствует вопрос N 9"_s},
      {"ItWave", waveForm(folder / "none.wav", "1"), "Отсутствует файл "_s + "\r\n" + (folder / "none.wav")},
      {"ItWave", waveForm(badName, "1"), "Недопустимое имя файла: a[1].wav"_s},
      {"ItPlan", planForm(small, "1"), "Маленький размер для плана"_s + "\r\nw = 49 h = 300"},
      {"ItPlan", planForm(gif("big.gif", 1251, 300), "1"), "Большой размер для плана"_s + "\r\nw = 1251 h = 300"},
      {"ItPlan", planForm(file("nogif.gif", "not a picture"), "1"), ""},
  };
  editWith([&] {
    const std::string before = box().saveRtf();
    for (const Case& c : cases) {
      boxes.clear();
      c.answer(*this);
      message();
      ASSERT_TRUE(d.chooseMenu("WinRTF", c.item)) << c.item;
      ASSERT_EQ(boxes.size(), 1u) << c.item << " " << c.message;
      if (!c.message.empty()) EXPECT_EQ(boxes[0], c.message);
      EXPECT_EQ(box().saveRtf(), before) << c.message;
    }
    // An object already there.
    boxes.clear();
    hintForm("2")(*this);
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItHint"));
    hintForm("2")(*this);
    message();
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItHint"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Объект уже есть"_s});
  });
  EXPECT_TRUE(d.faults().empty());
  EXPECT_FALSE(fs::exists(folder / "proj/a[1].wav"));
}

TEST_F(RtfEditor, LeftOpenCasesRefuse) {
  // A question without its closing line, and a project without sections.
  writeFile(ctx.projectFile, kHead + "[HEADER] T [HEADER]\\par [QUE]\\par [DETAIL]  000000000:1:1 [DETAIL]\\par Q\\par }");
  ctx.sections.clear();
  editWith([&] {
    const std::string before = box().saveRtf();
    d.answer("WinEdit", [this](gui::Window& w) {
      w.control("Control_01")->setValue("1");
      w.control("Control_02")->setValue("x");
      d.press("WinEdit", "BUTTON_1");
    });
    message();
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItHint"));
    message();
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItQue"));  // no form opens
    EXPECT_EQ(box().saveRtf(), before);
  });
  EXPECT_EQ(boxes, (std::vector<std::string>{"Отсутствует вопрос N1"_s, "Не выбран раздел"_s}));
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(RtfEditor, MediaCopyThatFailsInsertsNoReference) {
  const std::string wav = file("ring.wav");
  writeFile(folder / "proj", "a file where the media folder should be");
  editWith([&] {
    const std::string before = box().saveRtf();
    d.answer("WinWave", [this](gui::Window& w) {
      d.press("WinWave", "btnFP");
      w.control("txtNQue")->setValue("1");
      d.press("WinWave", "But1");
    });
    d.answerFile(wav);
    message();
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItWave"));
    EXPECT_EQ(box().saveRtf(), before);
  });
  EXPECT_EQ(boxes, std::vector<std::string>{"Отсутствует файл "_s + "\r\n" + (folder / "proj/ring.wav")});
}

TEST_F(RtfEditor, AMediaFileOfTheSameNameIsReplacedOnlyWhenTheAuthorSaysYes) {
  fs::create_directories(folder / "proj");
  fs::create_directories(folder / "chosen");
  writeFile(folder / "proj/pic.jpg", "the author's other picture");
  writeFile(folder / "chosen/pic.jpg", "the chosen picture");
  writeFile(folder / "link.jpg", "a picture");
  fs::create_symlink(folder / "elsewhere.jpg", folder / "proj/link.jpg");
  // The picture window answered with `path`, then the message box that
  // follows it, if any, with `button`.
  const auto insertPicture = [this](const std::string& path, bool box, const char* button) {
    d.answer("WinPictQ", [this](gui::Window&) {
      d.press("WinPictQ", "btnFP");
      d.press("WinPictQ", "But1");
    });
    d.answerFile(path);
    if (box) message(button);
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItPict"));
  };
  editWith([&] {
    const std::string before = box().saveRtf();
    // "Нет": the file there stays and nothing is inserted.
    insertPicture(folder / "chosen/pic.jpg", true, "But2");
    EXPECT_EQ(box().saveRtf(), before);
    EXPECT_EQ(readFile(folder / "proj/pic.jpg"), "the author's other picture");
    // "Да": replaced and referred to.
    insertPicture(folder / "chosen/pic.jpg", true, "But1");
    EXPECT_NE(plain(box().saveRtf()).find("~ pic.jpg ~"), std::string::npos);
    EXPECT_EQ(readFile(folder / "proj/pic.jpg"), "the chosen picture");
    // The same file again: no question.
    insertPicture(folder / "chosen/pic.jpg", false, nullptr);
    // A media file that is a link is refused, naming it.
    const std::string withTwo = box().saveRtf();
    insertPicture(folder / "link.jpg", true, nullptr);
    EXPECT_EQ(box().saveRtf(), withTwo);
    save();
  });
  const std::string question = editor::replaceMediaQuestion("pic.jpg");
  EXPECT_EQ(boxes, (std::vector<std::string>{question, question, testfiles::linkRefusal(folder / "proj/link.jpg")}));
  EXPECT_FALSE(fs::exists(folder / "elsewhere.jpg"));
  EXPECT_TRUE(d.faults().empty()) << (d.faults().empty() ? "" : d.faults()[0]);
}

TEST_F(RtfEditor, SymbolsArePastedInTheFormatAtTheCaret) {
  editWith([&] {
    richedit::RichEditBox& b = box();
    richedit::setSelRange(b, 9, 13);
    ASSERT_TRUE(d.press("WinRTF", "Btn_Bold"));
    richedit::setSelRange(b, 11, 11);
    d.answer("WinSymbol", [this](gui::Window&) {
      ASSERT_TRUE(d.press("WinSymbol", "ChrS_97"));   // alpha
      ASSERT_TRUE(d.press("WinSymbol", "ChrW_224"));  // an arrow
    });
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItSymbol"));
    save();
    // Closing the palette without a click inserts nothing.
    const std::string now = b.saveRtf();
    d.answer("WinSymbol", 0);
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItSymbol"));
    EXPECT_EQ(b.saveRtf(), now);
  });
  // Between "Te" and "st": alpha in Symbol, an arrow in Wingdings, both bold
  // as the text at the caret, then the closing blank in Arial.
  const rtf::Document doc = rtf::read(readFile(ctx.projectFile));
  std::vector<std::pair<std::string, std::string>> runs;  // text, face
  bool bold = true;
  for (const rtf::Piece& p : doc.pieces) {
    if (p.kind != rtf::Piece::Kind::Text) continue;
    const rtf::Font* f = doc.font(p.chars.font);
    runs.emplace_back(p.text, f ? f->name : "");
    if (p.text == "a" || p.text == "\xE0") bold = bold && p.chars.bold;
  }
  const auto at = std::find_if(runs.begin(), runs.end(), [](const auto& r) { return r.first == "a"; });
  ASSERT_NE(at, runs.end());
  ASSERT_GE(std::distance(at, runs.end()), 3);
  EXPECT_EQ(at[0].second, "Symbol");
  EXPECT_EQ(at[1], (std::pair<std::string, std::string>{"\xE0", "Wingdings"}));
  EXPECT_EQ(at[2].first.substr(0, 1), " ");
  EXPECT_EQ(at[2].second, "Arial");
  EXPECT_TRUE(bold);
  EXPECT_EQ(plain(readFile(ctx.projectFile)).substr(0, 16), "[HEADER] Tea\xE0 st");
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(RtfEditor, SaveThatCannotWriteIsReportedAndTheTextStaysUnsaved) {
  bool result = true;
  result = editWith([&] {
    richedit::replaceSel(box(), "changed ");
    // The project's folder turns into a file: nothing can be written there.
    fs::rename(folder.path(), folder.path() + ".moved");
    writeFile(folder.path(), "blocker");
    message();
    save();
    EXPECT_EQ(d.read("WinRTF", "Btn_Save", "enabled"), "1");  // still marked changed
    // Closing with "Yes" fails again and keeps the window open.
    message("But1");
    message();
    ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
    EXPECT_TRUE(gui::isWindowDefined("WinRTF"));
    fs::remove(folder.path());
    fs::rename(folder.path() + ".moved", folder.path());
  });
  EXPECT_FALSE(result);  // never saved
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_NE(boxes[0].find(ctx.projectFile), std::string::npos) << boxes[0];
  EXPECT_EQ(boxes[1], "Сохранить изменения ?"_s);
  EXPECT_EQ(boxes[2], boxes[0]);
  EXPECT_EQ(readFile(ctx.projectFile), kHead + kBody);
}

}  // namespace

namespace {

// A body of about `characters` letters in questions, to pass the box's limit.
std::string longBody(std::size_t characters) {
  std::string body = "[HEADER] Long [HEADER]\\par ";
  const std::string line(1000, 'a');
  for (std::size_t n = 0; n < characters; n += line.size() + 1) body += line + "\\par ";
  return body + "[QUE]\\par [DETAIL] 0:1:1 [DETAIL]\\par Last question\\par [QUE]\\par }";
}

}  // namespace

TEST_F(RtfEditor, ALongerProjectOpensWholeAndSavesWhole) {
  writeFile(ctx.projectFile, kHead + longBody(515000));
  const std::string before = savedText();
  ASSERT_GT(before.size(), 510000u);
  message("But1");  // the project is longer than the box takes
  EXPECT_TRUE(editWith([&] {
    EXPECT_EQ(richedit::getLineCount(box()) > 500, true);
    // Adding refuses with a message and changes nothing; the save writes every question.
    richedit::setSelRange(box(), 0, 0);
    message("But1");
    EXPECT_FALSE(richedit::replaceSel(box(), "X"));
    richedit::setSelRange(box(), 0, 1);
    richedit::clearRtf(box());
    save();
    ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
  }));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("510000"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[1].find("510000"), std::string::npos) << boxes[1];
  // Only the one character taken out is missing.
  const std::string after = savedText();
  EXPECT_EQ(std::count(after.begin(), after.end(), 'a'), std::count(before.begin(), before.end(), 'a'));
  EXPECT_EQ(after.substr(0, 7), before.substr(1, 7));
  EXPECT_NE(after.find("Last question"), std::string::npos);
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(RtfEditor, PasteBeyondTheLimitIsRefusedWithAMessage) {
  writeFile(ctx.projectFile, kHead + longBody(509000));
  editWith([&] {
    richedit::setClipboardRtf(kHead + std::string(2000, 'b') + "}");
    // The caret moving brings the paste button up to date with the clipboard.
    richedit::setSelRange(box(), 1, 1);
    richedit::setSelRange(box(), 0, 0);
    message("But1");
    ASSERT_TRUE(d.press("WinRTF", "Btn_Paste"));
    EXPECT_EQ(richedit::getSelText(box()), "");
    EXPECT_FALSE(richedit::modifyRtf(box()));
    // A short paste still goes in.
    richedit::setClipboardRtf(kHead + "bb}");
    ASSERT_TRUE(d.press("WinRTF", "Btn_Paste"));
    EXPECT_TRUE(richedit::modifyRtf(box()));
    message("But2");  // do not save
    ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
  });
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("510000"), std::string::npos) << boxes[0];
}

TEST_F(RtfEditor, ToolTipsOnTheThemesDarkColourInWhite) {
  ctx.colours = {common::Colour{198, 215, 238}, common::Colour{140, 170, 210}, common::Colour{60, 90, 140}};
  editWith([&] {
    QWidget* button = gui::findControl("WinRTF", "Btn_Save")->widget();
    gui::processEvents();  // the window's own start-up first: it would hide the tip
    QToolTip::showText(button->mapToGlobal(QPoint(2, 2)), button->toolTip(), button);
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("qtooltip_label") && w->isVisible()) tip = w;
    ASSERT_NE(tip, nullptr);
    const QImage image = tip->grab().toImage();
    EXPECT_EQ(image.pixelColor(2, image.height() / 2), QColor(60, 90, 140));
    EXPECT_EQ(tip->palette().color(tip->foregroundRole()), QColor(255, 255, 255));
    QToolTip::hideText();
    ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
  });
}

// The picture dialog shows the chosen file's size as the edition's size
// reader gives it, "-1 x -1" for a file it cannot read.
TEST_F(RtfEditor, ThePictureDialogShowsTheSizeOfTheChosenFile) {
  const struct {
    const char* what;
    std::string path;
    std::string shown;
  } cases[] = {
      {"a readable picture", gif("plan.gif", 400, 300), "Размер 400 x 300 pix"_s},
      {"a file that is no picture", file("pic.jpg", "no picture in here"), "Размер -1 x -1 pix"_s},
      {"a picture cut short", file("cut.gif", "GIF89a\x01"), "Размер -1 x -1 pix"_s},
  };
  editWith([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      std::string shown;
      d.answer("WinPictQ", [this, &c, &shown](gui::Window&) {
        d.answerFile(c.path);
        d.press("WinPictQ", "btnFP");
        shown = d.read("WinPictQ", "lblSize", "caption");
        d.press("WinPictQ", "But2");
      });
      ASSERT_TRUE(d.chooseMenu("WinRTF", "ItPict"));
      EXPECT_EQ(shown, c.shown);
    }
    ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
  });
  EXPECT_TRUE(d.faults().empty());
}

// The status bar: the file's path, then row, column and date parts 80, 80
// and 84 pixels wide.
TEST_F(RtfEditor, TheStatusBarPartsHaveTheirWidths) {
  editWith([&] {
    gui::processEvents();
    const std::vector<std::string> widths = text::splitPlain(d.read("WinRTF", "StatusBar", "itemwidths"), ",");
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_GT(std::stoi(widths[0]), 200);  // the path has the rest of the window
    EXPECT_EQ(std::vector<std::string>(widths.begin() + 1, widths.end()), (std::vector<std::string>{"80", "80", "84"}));
    ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
  });
}

// Every zoom entry, "100%" among them, shows whole in the zoom box's text
// area, and the row of tools still ends inside the window.
TEST_F(RtfEditor, TheZoomBoxShowsEveryEntryWhole) {
  editWith([&] {
    auto* zoom = qobject_cast<QComboBox*>(gui::findControl("WinRTF", "Combo_3")->widget());
    ASSERT_NE(zoom, nullptr);
    EXPECT_GE(zoom->width(), 62);
    QStyleOptionComboBox opt;
    opt.initFrom(zoom);
    const QRect area = zoom->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, zoom);
    ASSERT_EQ(zoom->count(), 8);
    for (int i = 0; i < zoom->count(); ++i)
      EXPECT_LE(zoom->fontMetrics().horizontalAdvance(zoom->itemText(i)), area.width() - 2) << zoom->itemText(i).toStdString();
    gui::Control* close = gui::findControl("WinRTF", "Btn_Close");
    EXPECT_GE(close->x(), zoom->x() + zoom->width());
    EXPECT_LE(close->x() + close->width(), gui::findWindow("WinRTF")->width());
    ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
  });
}

namespace {

// What a saved project must be for any reader to show its Cyrillic: every
// font that is not a symbol font names the Cyrillic charset, and no letter
// is written as a "\u" character (whose fallback "?" a reader of the
// windows-1251 text keeps).
std::string cyrillicProblem(const std::string& saved) {
  for (const rtf::Font& f : rtf::read(saved).fonts)
    if (f.charset != rtf::kCharsetCyrillic && f.charset != rtf::kCharsetSymbol)
      return "font " + f.name + " has charset " + std::to_string(f.charset);
  for (std::size_t at = saved.find("\\u"); at != std::string::npos; at = saved.find("\\u", at + 2))
    if (at + 2 < saved.size() && (std::isdigit(static_cast<unsigned char>(saved[at + 2])) || saved[at + 2] == '-'))
      return "a character written as " + saved.substr(at, 8);
  return "";
}

}  // namespace

// A project whose font table names the default charset, as an older editor
// or another program wrote it, its Cyrillic both as "\'hh" and as bytes:
// the box shows the Cyrillic, and a save writes it so that any reader does.
TEST_F(RtfEditor, TextInTheDefaultCharsetOpensAndSavesAsCyrillic) {
  const std::string title = "Тест по истории"_s, question = "Когда основан город?"_s;
  writeFile(ctx.projectFile, "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                             "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}\\pard\\f0\\fs20 [HEADER] " +
                                 old_project_fixture::escaped(title) + " [HEADER]\\par [QUE]\\par {\\f1 " + question +
                                 "}\\par [QUE]\\par }");
  std::string shown;
  EXPECT_TRUE(editWith([&] {
    shown = box().document()->toPlainText().toStdString();
    richedit::setSelRange(box(), 0, 0);
    richedit::replaceSel(box(), "x");
    save();
  }));
  EXPECT_NE(shown.find(text::toUtf8(title)), std::string::npos) << shown;
  EXPECT_NE(shown.find(text::toUtf8(question)), std::string::npos) << shown;
  const std::string saved = readFile(ctx.projectFile);
  EXPECT_EQ(cyrillicProblem(saved), "") << saved;
  const std::string plainSaved = rtf::plainText(rtf::read(saved));  // read as it is, no charset made Cyrillic
  EXPECT_NE(plainSaved.find("x[HEADER] " + title + " [HEADER]"), std::string::npos) << saved;
  EXPECT_NE(plainSaved.find(question), std::string::npos) << saved;
}

// An older project saved with the default charset, imported, opened in the
// editor, changed, saved and built: its title, description, grading rule,
// question text and answer key stay Cyrillic in the box, in the saved file
// and in the built test.
TEST_F(RtfEditor, AnImportedOlderProjectStaysCyrillicThroughEditSaveAndBuild) {
  old_project_fixture::OlderProject older;
  older.keys = {"S Москва"_s, "S Ньютон"_s};
  fs::create_directories(folder / "old");
  writeFile(folder / "old/hist.rtf", older.bytes());
  fs::create_directories(folder / "old/hist");
  gif("old/hist/" + older.picture, 4, 2);
  fs::create_directories(folder / "PROJECT");
  fs::create_directories(folder / "TESTS");
  const ImportResult imported = importOldProject(folder / "old/hist.rtf", "hist", folder / "PROJECT/", texts);
  ASSERT_EQ(imported.status, ImportStatus::Imported) << imported.message;
  EXPECT_EQ(cyrillicProblem(readFile(imported.projectFile)), "");

  ctx.projectFile = imported.projectFile;
  std::string shown;
  EXPECT_TRUE(editWith([&] {
    shown = box().document()->toPlainText().toStdString();
    testutil::screenShot("rtf_editor_imported_older_project");
    richedit::setSelRange(box(), 0, 0);
    richedit::replaceSel(box(), " ");
    save();
  }));
  const std::vector<std::string> parts = {older.title,         older.description, older.grading[1], older.grading[2],
                                          older.keys[0],       older.keys[1],     older.questions[0],
                                          older.questions[1]};
  for (const std::string& part : parts) EXPECT_NE(shown.find(text::toUtf8(part)), std::string::npos) << shown;
  const std::string saved = readFile(ctx.projectFile);
  EXPECT_EQ(cyrillicProblem(saved), "") << saved;
  const std::string plainSaved = rtf::plainText(rtf::read(saved));
  for (const std::string& part : parts) EXPECT_NE(plainSaved.find(part), std::string::npos) << text::toUtf8(part);

  BuildPlace place;
  place.testsFolder = folder / "TESTS/";
  place.programFolder = folder.path() + "/";
  const BuildReport built = APPLP(loadProject(ctx.projectFile, texts), place);
  ASSERT_TRUE(built.ok()) << built.message << built.logHtml;
  const auto test = testfiles::readWorkingTest(built.testFile, testfiles::Edition::v51);
  ASSERT_TRUE(test);
  EXPECT_EQ(test->comment.title, older.title);
  ASSERT_EQ(test->comment.sections.size(), 1u);
  EXPECT_EQ(test->comment.sections[0].name, older.title);
  EXPECT_EQ(test->content.rule, "PROC: " + older.grading[1] + ":" + older.grading[2]);
  EXPECT_NE(test->content.description.find(older.description), std::string::npos) << test->content.description;
  ASSERT_EQ(test->questions.size(), 2u);
  ASSERT_EQ(test->content.questions.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(test->questions[i].type, 'S');
    EXPECT_EQ("S " + test->questions[i].answer, older.keys[i]);
    EXPECT_NE(test->content.questions[i].html.find(older.questions[i]), std::string::npos)
        << test->content.questions[i].html;
  }
}
