// The testing window under a person's own keys and mouse: key presses and
// clicks sent as the window system sends them (hot keys, the focus after a
// double click, choosing in the combo boxes), the question text of a page
// with a hint, the question list after a run ended with a question open,
// and the recording picture.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "platform/dbf/dbf.h"
#include "platform/gui/control_properties.h"
#include "platform/gui/test_driver.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/testfiles/test_format.h"
#include "edition61/testing/ui/fixture.h"

namespace {

// The widget that has the keyboard in the testing window.
QWidget* keyboardTarget(edition61::TestingWindow& w) {
  QWidget* f = w.win->widget()->focusWidget();
  return f ? f : w.win->widget();
}

// Double-clicks row `row` of the question list with the mouse.
void doubleClickRow(edition61::TestingWindow& w, int row) {
  auto* list = qobject_cast<QAbstractItemView*>(w.ctl("Grid1").widget());
  ASSERT_TRUE(list);
  QPoint at = list->visualRect(list->model()->index(row - 1, 0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
}

edition61::TestingWindow& startTest(ProgramFolder& f, gui::TestDriver& d, const tf::WorkingTest& t) {
  f.writeTest("T.vrd", t);
  edition61::TestingWindow& w = openTester(f);
  w.win->activate();
  choose(d, "Smith", 1);
  EXPECT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_TRUE(w.s.running);
  return w;
}

}  // namespace

// The box opens with the caret at its start: a text blank, a date empty, a
// number at 0 in the shape of its mask, which the first digit typed replaces.
TEST(TestingKeys, TypedAnswerBoxTakesTheFocusWhenItsQuestionIsDoubleClicked) {
  struct Case {
    char type;
    std::string key, shown, typed, value;
  };
  const std::vector<Case> cases = {{'S', "ABC", "", "abc", "abc"},
                                   {'N', "125", "0", "125", "125"},
                                   {'N', "3.5", "0.0", "3.5", "3.5"},
                                   {'Z', "7=3,4", "0", "7", "7"},
                                   {'D', "12.04.1961", "", "12041961", "12.04.1961"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.type));
    ProgramFolder f;
    gui::TestDriver d;
    edition61::TestingWindow& w =
        startTest(f, d, sampleTest("Typed", {{1, 1, 1, "1", c.type, c.key, "", ""}, {2, 1, 2, "1", 'S', "B", "", ""}}));
    ASSERT_NO_FATAL_FAILURE(doubleClickRow(w, 1));
    QTest::qWait(300);  // the page has settled
    ASSERT_TRUE(w.has("txtDV"));
    EXPECT_EQ(w.win->focusedControl(), "txtDV");
    EXPECT_EQ(gui::property(w.ctl("txtDV"), "caret"), "0");
    EXPECT_EQ(w.ctl("txtDV").value(), c.shown);
    QTest::keyClicks(keyboardTarget(w), QString::fromStdString(c.typed));
    EXPECT_EQ(w.ctl("txtDV").value(), c.value);
  }
}

// Alt+X as the window system delivers it: the letter the layout gives, and
// the key's place on the keyboard (X and Wayland key code 53).
struct Layout {
  const char* name;
  int key;
  quint32 virtualKey;
  QString text;
};

void pressAltX(edition61::TestingWindow& w, const Layout& l) {
  for (QEvent::Type t : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(t, l.key, Qt::AltModifier, 53, l.virtualKey, 0, l.text);
    QApplication::sendEvent(keyboardTarget(w), &e);
    if (!gui::findWindow(kWinTest)) break;
  }
  QApplication::processEvents();
}

// Answers the next message box with its second button, noting its text.
void answerMessageNotingIt(gui::TestDriver& d, std::vector<std::string>& said) {
  d.answer("WinMsg", [&said](gui::Window& b) { said.push_back(gui::property(*b.control("lblMess"), "caption")); }, 2);
}

TEST(TestingKeys, AltXLeavesTheIdleWindowAndIsRefusedDuringARun) {
  const Layout layouts[] = {{"Latin", Qt::Key_X, 0x78, "x"}, {"Cyrillic", 0x427, 0x6de, QString(QChar(0x447))}};
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    ProgramFolder f;
    gui::TestDriver d;
    edition61::TestingWindow& w = startTest(f, d, sampleTest("Keys", {{1, 1, 1, "1", 'S', "A", "", ""}}));
    std::vector<std::string> said;
    auto box = [&d, &said] { answerMessageNotingIt(d, said); };
    box();
    pressAltX(w, l);
    EXPECT_TRUE(w.s.running);
    ASSERT_TRUE(gui::findWindow(kWinTest));

    d.answer("WinMsg", 1);  // "Вы хотите прервать тестирование ?" - yes
    ASSERT_TRUE(d.press(kWinTest, "Start"));
    ASSERT_FALSE(w.s.running);
    w.win->activate();
    box();
    pressAltX(w, l);
    EXPECT_EQ(said, (std::vector<std::string>{S("Вы не закончили работу с тестом !"_w),
                                              S("Тестирование завершено!"_w)}));
    EXPECT_FALSE(gui::findWindow(kWinTest));
    EXPECT_EQ(d.pendingAnswers(), 0u);
    EXPECT_TRUE(d.faults().empty()) << d.faults().front();
  }
}

// A close asked by the desktop (its close button, its own Alt+F4) takes the
// road of Alt+X: refused while the run goes on, which stays as it was.
TEST(TestingKeys, ADesktopCloseIsRefusedDuringARunAndLeavesTheIdleWindow) {
  ProgramFolder f;
  gui::TestDriver d;
  edition61::TestingWindow& w = startTest(f, d, sampleTest("Keys", {{1, 1, 1, "1", 'S', "A", "", ""}}));
  std::vector<std::string> said;
  auto box = [&d, &said] { answerMessageNotingIt(d, said); };
  box();
  ASSERT_TRUE(d.closeByUser(kWinTest));
  EXPECT_TRUE(w.s.running) << "the run ended";
  ASSERT_TRUE(gui::findWindow(kWinTest));
  EXPECT_TRUE(gui::findWindow(kWinTest)->widget()->isVisible());

  d.answer("WinMsg", 1);  // "Вы хотите прервать тестирование ?" - yes
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_FALSE(w.s.running);
  box();
  ASSERT_TRUE(d.closeByUser(kWinTest));
  EXPECT_EQ(said, (std::vector<std::string>{S("Вы не закончили работу с тестом !"_w), S("Тестирование завершено!"_w)}));
  EXPECT_FALSE(gui::findWindow(kWinTest));
  EXPECT_EQ(d.pendingAnswers(), 0u);
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

TEST(TestingKeys, ChoosingTheSameTestAgainAsksForItsSectionsAgain) {
  ProgramFolder f;
  frame::Settings set = f.settings();
  set.T_SECT = true;
  f.settings(set);
  tf::WorkingTest t = sampleTest("Two", {{1, 1, 1, "1", 'S', "A", "", ""}, {2, 2, 1, "1", 'S', "B", "", ""}});
  t.comment.sections = {{1, "First", 1, 0, 0}, {2, "Second", 1, 0, 0}};
  f.writeTest("TWO.vrd", t);
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  ASSERT_TRUE(d.type(kWinTest, "cboFio", "Smith"));

  d.answer("WinSect", 0);  // closed with nothing chosen
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 1));
  EXPECT_TRUE(w.s.chosenSections.empty());
  d.answer("WinSect", [&d](gui::Window&) {
    ASSERT_TRUE(d.choose("WinSect", "Grid1", 2));
    ASSERT_TRUE(d.dblclick("WinSect", "Grid1"));
  });
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 1));
  EXPECT_EQ(d.pendingAnswers(), 0u) << "the chooser did not open again";
  ASSERT_EQ(w.s.chosenSections.size(), 1u);
  EXPECT_EQ(w.s.chosenSections[0].number, 2);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_TRUE(w.s.running);
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

TEST(TestingKeys, ChoosingTheSameGroupAgainAfterTypingRefillsTheNames) {
  ProgramFolder f;
  f.roster({{"G001", "One"}, {"G002", "Two"}}, {{"G001", "Brown"}, {"G001", "Adams"}, {"G002", "Clark"}});
  f.writeTest("T.vrd", sampleTest("T", {{1, 1, 1, "1", 'S', "A", "", ""}}));
  gui::TestDriver d;
  openTester(f);
  const std::string names = "Adams\r\nBrown";
  ASSERT_TRUE(d.choose(kWinTest, "cboGrup", 1));
  EXPECT_EQ(d.read(kWinTest, "cboFio", "items"), names);
  ASSERT_TRUE(d.type(kWinTest, "cboGrup", "x"));
  EXPECT_EQ(d.read(kWinTest, "cboFio", "items"), "");
  ASSERT_TRUE(d.choose(kWinTest, "cboGrup", 1));
  EXPECT_EQ(d.read(kWinTest, "cboFio", "items"), names);
}

// What is typed in the group box stays as typed, is never taken for the
// group it begins, nor added to the groups by Enter: the name list empties.
TEST(TestingKeys, TypingTheBeginningOfAGroupEmptiesTheNames) {
  ProgramFolder f;
  f.roster({{"G001", S("10А"_w)}, {"G002", S("11Б"_w)}}, {{"G001", "Adams"}, {"G002", "Clark"}});
  f.writeTest("T.vrd", sampleTest("T", {{1, 1, 1, "1", 'S', "A", "", ""}}));
  gui::TestDriver d;
  openTester(f);
  ASSERT_TRUE(d.choose(kWinTest, "cboGrup", 2));
  EXPECT_EQ(d.read(kWinTest, "cboFio", "items"), "Clark");
  ASSERT_TRUE(d.key(kWinTest, 'A', gui::key::Ctrl, "cboGrup"));  // typed over the chosen group
  for (const std::string& keys : {std::string("1"), std::string("10")}) {
    ASSERT_TRUE(d.type(kWinTest, "cboGrup", keys.substr(keys.size() - 1)));
    EXPECT_EQ(d.read(kWinTest, "cboGrup", "text"), keys);
    EXPECT_EQ(d.read(kWinTest, "cboFio", "items"), "") << keys;
  }
  ASSERT_TRUE(d.key(kWinTest, gui::key::Return, 0, "cboGrup"));
  EXPECT_EQ(d.read(kWinTest, "cboGrup", "text"), "10");
  EXPECT_EQ(d.read(kWinTest, "cboGrup", "items"), S("10А\r\n11Б"_w));
  EXPECT_EQ(d.read(kWinTest, "cboFio", "items"), "");
}

TEST(TestingKeys, RunEndedWithAQuestionOpenLeavesTheListUsable) {
  struct Case {
    const char* how;
    std::function<void(gui::TestDriver&)> end;
  };
  const std::vector<Case> cases = {
      {"stop",
       [](gui::TestDriver& d) {
         d.answer("WinMsg", 1);  // "Вы хотите прервать тестирование ?" - yes
         ASSERT_TRUE(d.press(kWinTest, "Start"));
       }},
      {"time limit",
       [](gui::TestDriver& d) {
         d.answer("WinMsg", 2);  // "Ваше время вышло !"
         d.advance(60000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ProgramFolder f;
    frame::Settings set = f.settings();
    set.Q_REP = 0;
    set.T_TIME = true;
    f.settings(set);
    gui::TestDriver d;
    edition61::TestingWindow& w =
        startTest(f, d, sampleTest("Once", {{1, 1, 1, "1", 'S', "A", "", ""}, {2, 1, 2, "1", 'S', "B", "", ""}}, 1));
    openQuestion(d, 1);
    EXPECT_FALSE(w.ctl("Grid1").enabled()) << "an open question must be answered first";
    c.end(d);
    ASSERT_FALSE(w.s.running);

    choose(d, "Jones", 1);
    ASSERT_TRUE(d.press(kWinTest, "Start"));
    ASSERT_TRUE(w.s.running);
    EXPECT_TRUE(w.ctl("Grid1").enabled());
    openQuestion(d, 2);
    EXPECT_EQ(gui::property(w.ctl("lblNQ"), "caption"), text::trimAll(w.questions()->get("SHOW_Q")));
    EXPECT_TRUE(d.faults().empty()) << d.faults().front();
  }
}

TEST(TestingKeys, QuestionWithAHintIsRecordedWithItsText) {
  ProgramFolder f;
  frame::Settings set = f.settings();
  set.Q_HINT = true;
  f.settings(set);
  tf::WorkingTest t = sampleTest("Hint", {{1, 1, 1, "1", ' ', "010", "", ""}});
  t.content.questions[0].html =
      S("<p>Какой город столица?</p>"_w) + tf::hintBlock(tf::Edition::v61, S("На реке Москве"_w));
  gui::TestDriver d;
  edition61::TestingWindow& w = startTest(f, d, t);
  openQuestion(d, 1);
  ASSERT_TRUE(d.press(kWinTest, "LOt2"));
  d.answer("WinMsg", 2);  // "На все вопросы даны ответы"
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  EXPECT_FALSE(w.s.running);
  auto answers = f.rows("test2");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["TXT_QUE"], S("Какой город столица?"_w));
  EXPECT_EQ(answers[0]["OTVET_"], "2");
}

// Keys typed with the question list focused, before any run (the list
// empty) and after the list's rows went while the list was not told: the
// window reads no row beyond the list and stays.
TEST(TestingKeys, KeysInTheQuestionListReadNoRowBeyondIt) {
  ProgramFolder f;
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  const std::pair<int, int> keys[] = {
      {'C', gui::key::Ctrl}, {'Q', 0}, {gui::key::Down, 0}, {gui::key::End, 0}, {' ', 0}};
  for (const auto& [k, mods] : keys) ASSERT_TRUE(d.key(kWinTest, k, mods, "Grid1"));
  w.listRows = {{1, "1 First", 0}, {2, "2 Second", 1}, {3, "3 Third", 2}};
  w.ctl("Grid1").refresh();
  ASSERT_TRUE(d.choose(kWinTest, "Grid1", 3));
  // A list of its own for the one row left, so a read beyond it is a read beyond its memory.
  std::vector<edition61::TestingWindow::ListRow>{{1, "1 First", 0}}.swap(w.listRows);
  for (const auto& [k, mods] : keys) ASSERT_TRUE(d.key(kWinTest, k, mods, "Grid1"));
  EXPECT_EQ(w.ctl("Grid1").cell(3, 1), "");
  EXPECT_EQ(w.ctl("Grid1").cell(1, 1), "1 First");
  EXPECT_EQ(gui::findWindow(kWinTest), w.win);
}

TEST(TestingKeys, RecordingPictureOnlyWhenResultsAreRecorded) {
  struct Case {
    const char* what;
    bool folderThere, settingsLocked;
    bool picture;
  };
  const Case cases[] = {{"results folder reachable", true, false, true},
                        {"folder missing, recording switched off", false, false, false},
                        {"folder missing, settings record locked elsewhere", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder f;
    frame::Settings set = f.settings();
    if (!c.folderThere) set.PATH_PRG = (f.root / "gone").string() + "/";  // an administrator's folder, not there
    f.settings(set);
    f.writeTest("T.vrd", sampleTest("T", {{1, 1, 1, "1", 'S', "A", "", ""}}));
    dbf::Engine other;  // another station holding the settings record
    if (c.settingsLocked) {
      dbf::Table* sett = other.open((f.root / "WRK" / "TPTL").string(), "SETT", true);
      ASSERT_TRUE(sett);
      sett->top();
      ASSERT_TRUE(sett->lockCurrent());
    }
    gui::TestDriver d;
    edition61::TestingWindow& w = openTester(f);
    EXPECT_EQ(w.has("Lan"), c.picture);
    EXPECT_EQ(w.recording(), c.picture);
    other.closeAll();
    if (c.settingsLocked) EXPECT_EQ(f.settings().WRK_REG, 2) << "never written without the lock";
  }
}
