/*
 * Exercises TestDriver, which acts for a person at the screen: it types, presses, chooses combo
 * items and menu entries, sends keys, advances timers, and answers modal windows and file dialogs
 * from queues the test fills before the window runs. Windows are built with defineWindow and add,
 * then activated or run; their handlers fire as the driver acts and push into a log that is
 * compared at the end. A modal window that opens with no matching queued answer closes at once and
 * is recorded in faults, so a test never waits on it. Some tests turn animations back on, or run
 * with no driver at all, to check the growing show and fading close.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include "platform/gui/animations.h"
#include "platform/gui/control_properties.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/sound.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"

using namespace velmora::gui;
using namespace velmora::text::literals;

namespace {

// A two-button box like the program's message boxes: 1 for the first button,
// 2 for the second or when closed otherwise.
int askBox(const std::string& text) {
  // closeResult 2 is what run() returns when the box is closed by anything other than its buttons,
  // as the closeByUser case in ModalBoxAnsweredByName shows.
  Window& w = defineWindow({.name = "WinMsg", .kind = WindowKind::Modal, .width = 320, .height = 110,
                            .caption = false, .closeResult = 2});
  // Named lblMess so a driver answer can read the text the box shows.
  w.add({.name = "lblMess", .kind = Kind::Label, .y = 40, .width = 320, .height = 20, .caption = text});
  w.add({.name = "But1", .kind = Kind::OwnerButton, .x = 35, .y = 70, .width = 120, .height = 20,
         .caption = "Да"_s, .on = {.click = [] { findWindow("WinMsg")->close(1); }}});
  w.add({.name = "But2", .kind = Kind::OwnerButton, .x = 165, .y = 70, .width = 120, .height = 20,
         .caption = "Нет"_s, .on = {.click = [] { findWindow("WinMsg")->close(2); }}});
  // Blocks until the box closes; under a TestDriver the next queued answer for WinMsg acts on it,
  // and with none queued it closes at once with 2.
  return w.run();
}

// A form that returns what was typed, or nothing when cancelled.
std::optional<std::string> askName() {
  // Captured by reference in the OK handler and set only when OK is pressed with a non-empty name,
  // so it stays empty on Cancel or any other close.
  std::optional<std::string> out;
  Window& w = defineWindow({.name = "WinEdit", .kind = WindowKind::Modal, .width = 330, .height = 120});
  w.add({.name = "Control_01", .kind = Kind::TextBox, .x = 130, .y = 10, .width = 180, .height = 22});
  w.add({.name = "BUTTON_1", .kind = Kind::OwnerButton, .x = 100, .y = 60, .width = 100, .height = 20,
         .caption = "OK", .on = {.click = [&out] {
           std::string v = findControl("WinEdit", "Control_01")->value();
           // An empty name opens the nested box and returns without closing, so this form keeps
           // running and OK can be pressed again.
           if (v.empty()) {
             askBox("Отсутствует Фамилия И О"_s);  // stays open
             return;
           }
           out = v;
           findWindow("WinEdit")->close(1);
         }}});
  w.add({.name = "BUTTON_2", .kind = Kind::OwnerButton, .x = 210, .y = 60, .width = 100, .height = 20,
         .caption = "Cancel", .on = {.click = [] { findWindow("WinEdit")->close(2); }}});
  // The result of run() is not used; whether out holds a value tells OK from Cancel.
  w.run();
  return out;
}

}  // namespace

TEST(Driver, PressTypeChooseRunHandlers) {
  TestDriver d;
  std::vector<std::string> log;
  Window& w = defineWindow({.name = "WinTest"});
  // change fires once per character typed, and lostFocus fires when the driver moves on to another
  // control.
  w.add({.name = "txtFio", .kind = Kind::TextBox, .width = 100, .height = 20,
         .on = {.change = [&] { log.push_back("change"); }, .lostFocus = [&] { log.push_back("lost"); }}});
  // The number mode drops the letter and the two-digit mask drops the last digit, so typing 1x23
  // leaves 12.
  w.add({.name = "txtN", .kind = Kind::TextBox, .y = 30, .width = 100, .height = 20, .mode = TextMode::Number,
         .mask = "99"});
  // The combo's value is the 1-based number of the chosen item, so choosing the second item logs
  // tema 2.
  w.add({.name = "cboTema", .kind = Kind::ComboBox, .y = 60, .width = 100, .height = 20, .items = {"a", "б"_s},
         .on = {.change = [&] { log.push_back("tema " + findControl("WinTest", "cboTema")->value()); }}});
  w.add({.name = "btnStart", .kind = Kind::Button, .y = 90, .width = 100, .height = 20, .caption = "Start",
         .on = {.click = [&] { log.push_back("start"); }}});
  w.add({.name = "btnOff", .kind = Kind::Button, .y = 120, .width = 100, .height = 20, .enabled = false,
         .on = {.click = [&] { log.push_back("off"); }}});
  w.add({.name = "lblLink", .kind = Kind::Label, .y = 150, .width = 100, .height = 20,
         .on = {.click = [&] { log.push_back("link"); }}});
  w.activate();

  ASSERT_TRUE(d.type("WinTest", "txtFio", "Ян Ё"_s));
  EXPECT_EQ(d.read("WinTest", "txtFio"), "Ян Ё"_s);
  ASSERT_TRUE(d.type("WinTest", "txtN", "1x23"));
  EXPECT_EQ(d.read("WinTest", "txtN"), "12") << "the mask takes two digits only";
  ASSERT_TRUE(d.choose("WinTest", "cboTema", "б"_s));
  EXPECT_FALSE(d.choose("WinTest", "cboTema", 3));
  EXPECT_TRUE(d.press("WinTest", "btnStart"));
  EXPECT_FALSE(d.press("WinTest", "btnOff")) << "a disabled button cannot be pressed";
  EXPECT_FALSE(d.press("WinTest", "btnNone"));
  EXPECT_TRUE(d.press("WinTest", "lblLink"));
  // Traced: four characters in Ян Ё give four changes; typing into txtN takes the focus, giving
  // lost; then tema 2, start and link. The disabled button, the unknown name and the out-of-range
  // index 3 add nothing.
  std::vector<std::string> want{"change", "change", "change", "change", "lost", "tema 2", "start", "link"};
  EXPECT_EQ(log, want);
}

TEST(Driver, ACombosListClosedRunsAfterTheChoiceAndOnlyWhenTheListWasOpen) {
  TestDriver d;
  std::vector<std::string> log;
  Window& w = defineWindow({.name = "WinTest"});
  // Reads the text at the moment a handler runs, so each entry shows which item was current when
  // change or listClosed fired.
  const auto entry = [](const char* what) { return std::string(what) + " " + property(*findControl("WinTest", "cboSize"), "text"); };
  w.add({.name = "cboSize", .kind = Kind::ComboBox, .width = 100, .height = 20, .items = {"8", "10", "12"},
         .on = {.change = [&] { log.push_back(entry("change")); },
                .listClosed = [&] { log.push_back(entry("closed")); }}});
  w.activate();

  // Item 2 of 8, 10, 12 is 10, which gives change 10 and then closed 10.
  ASSERT_TRUE(d.choose("WinTest", "cboSize", 2));  // the closing is reported with the item taken
  ASSERT_TRUE(d.openAndCloseList("WinTest", "cboSize"));  // nothing chosen: the list still closed
  // Number 3 selects 12, which logs only change 12.
  findControl("WinTest", "cboSize")->setNumber(3);  // the program's own change opens no list
  // Up moves back to 10: change 10 with no closed entry.
  ASSERT_TRUE(d.key("WinTest", key::Up, 0, "cboSize"));  // a key on the closed box neither
  processEvents();
  // The toolkit's own closing, without the driver: reported from the event loop.
  auto* box = static_cast<QComboBox*>(findControl("WinTest", "cboSize")->widget());
  // Opening and closing the popup directly queues the closed report instead of logging it at once;
  // the count of 5 before processEvents and 6 after shows this.
  box->showPopup();
  box->hidePopup();
  EXPECT_EQ(log.size(), 5u) << "reported only once the event loop runs";
  processEvents();
  const std::vector<std::string> want{"change 10", "closed 10", "closed 10", "change 12", "change 10", "closed 10"};
  EXPECT_EQ(log, want);
  EXPECT_FALSE(d.openAndCloseList("WinTest", "cboNone"));
}

TEST(Driver, ModalBoxAnsweredByNameReturnsItsResultToTheCaller) {
  TestDriver d;
  // The next WinMsg to open is closed with 1.
  d.answer("WinMsg", 1);
  EXPECT_EQ(askBox("?"), 1);
  // An action presses the second button: its own result comes back.
  d.answer("WinMsg", [&](Window&) { EXPECT_TRUE(d.press("WinMsg", "But2")); }, 1);
  EXPECT_EQ(askBox("?"), 2);
  // Closed with the close box: the window's close result.
  d.answer("WinMsg", [&](Window&) { d.closeByUser("WinMsg"); });
  EXPECT_EQ(askBox("?"), 2);
  EXPECT_TRUE(d.faults().empty());
  // Every box has been closed, so no window record is left open.
  EXPECT_EQ(openWindows(), std::vector<std::string>{});
}

TEST(Driver, NestedModalsAreAnsweredInOrder) {
  TestDriver d;
  std::string shown;
  // The form: OK with an empty name shows a message box (answered next), then
  // the name is typed and OK pressed again.
  d.answer("WinEdit", [&](Window&) {
    EXPECT_TRUE(d.press("WinEdit", "BUTTON_1"));
    EXPECT_TRUE(isWindowDefined("WinEdit")) << "the form stays open after the message";
    EXPECT_TRUE(d.type("WinEdit", "Control_01", "Петров П П"_s));
    EXPECT_TRUE(d.press("WinEdit", "BUTTON_1"));
  });
  // Reads the shown message and then closes the box with 2; askName ignores that result.
  d.answer("WinMsg", [&](Window&) { shown = d.read("WinMsg", "lblMess"); }, 2);
  EXPECT_EQ(askName(), "Петров П П"_s);
  EXPECT_EQ(shown, "Отсутствует Фамилия И О"_s);
  // Both queued answers were used, one for each window.
  EXPECT_EQ(d.pendingAnswers(), 0u);
  EXPECT_TRUE(d.faults().empty());

  // Closing with 2 is Cancel, so out is never set.
  d.answer("WinEdit", 2);
  EXPECT_EQ(askName(), std::nullopt);
}

TEST(Driver, UnansweredOrUnexpectedWindowsDoNotHang) {
  TestDriver d;
  // With no answer queued the box closes with its close result 2, and a fault naming the window is
  // recorded.
  EXPECT_EQ(askBox("?"), 2);  // no answer queued: closed at once
  ASSERT_EQ(d.faults().size(), 1u);
  EXPECT_NE(d.faults()[0].find("WinMsg"), std::string::npos);
  // An answer for WinEdit does not fit WinMsg, so that box also closes at once and the answer
  // stays queued.
  d.answer("WinEdit", 1);
  EXPECT_EQ(askBox("?"), 2);
  EXPECT_EQ(d.faults().size(), 2u);
  EXPECT_EQ(d.pendingAnswers(), 1u) << "the answer for another window is kept";
}

TEST(Driver, FileDialogAnswers) {
  TestDriver d;
  // File answers are used in the order they are queued; the second call gets the empty result.
  d.answerFile("/tmp/a.gif");
  d.answerFile(std::nullopt);
  EXPECT_EQ(chooseOpenFile("t", "/tmp", "*.gif"), "/tmp/a.gif");
  EXPECT_EQ(chooseOpenFile("t", "/tmp", "*.gif"), std::nullopt);
}

TEST(Driver, HotKeysReachTheActiveWindowNeverItsControls) {
  TestDriver d;
  int hot = 0, keysAtControl = 0, hotB = 0;
  Window& a = defineWindow({.name = "WinSpl"});
  a.add({.name = "txt", .kind = Kind::TextBox, .width = 100, .height = 20,
         .on = {.keyPress = [&](int, int) { ++keysAtControl; return false; }}});
  a.setHotKey('X', key::Alt, [&] { ++hot; });
  a.setHotKey(key::F4, key::Alt, [] {});
  Window& b = defineWindow({.name = "WinOther"});
  b.add({.name = "txt", .kind = Kind::TextBox, .width = 100, .height = 20});
  b.setHotKey('H', key::Alt, [&] { ++hotB; });

  a.activate();
  ASSERT_TRUE(a.isActive());
  // Alt+X is the active window's hot key; it runs without the control's keyPress ever being
  // called.
  ASSERT_TRUE(d.key("WinSpl", 'X', key::Alt, "txt"));
  EXPECT_EQ(hot, 1);
  EXPECT_EQ(keysAtControl, 0) << "the hot key never reaches the control";
  // With no modifier, Q reaches the control and is typed as a lowercase q.
  ASSERT_TRUE(d.key("WinSpl", 'Q', 0, "txt"));
  EXPECT_EQ(keysAtControl, 1) << "other keys do";
  EXPECT_EQ(d.read("WinSpl", "txt"), "q");
  // Alt+H is registered only on WinOther, so sending it to WinSpl runs nothing.
  d.key("WinSpl", 'H', key::Alt, "txt");
  EXPECT_EQ(hotB, 0) << "another window's hot key is not in force here";

  b.activate();
  ASSERT_FALSE(a.isActive());
  d.key("WinSpl", 'X', key::Alt);  // sent to it without making it active
  EXPECT_EQ(hot, 1) << "a hot key of a window that is not active does nothing";
  d.key("WinOther", 'H', key::Alt);
  EXPECT_EQ(hotB, 1);
}

TEST(Driver, KeyHandlerOfAControlCanTakeTheKey) {
  TestDriver d;
  Window& w = defineWindow({.name = "WinTest"});
  w.add({.name = "txt", .kind = Kind::TextBox, .width = 100, .height = 20,
         .on = {.keyPress = [](int k, int) { return k == 'Z'; }}});
  w.activate();
  d.type("WinTest", "txt", "azb");
  EXPECT_EQ(d.read("WinTest", "txt"), "ab");
}

TEST(Driver, TimersFireOnlyWhenAdvancedInTimeOrder) {
  TestDriver d;
  std::vector<std::string> log;
  Window& w = defineWindow({.name = "WinTest"});
  // Intervals are in milliseconds of the driver's clock, which moves only through advance.
  w.add({.name = "TmrMin", .kind = Kind::Timer, .interval = 1000, .on = {.timer = [&] { log.push_back("min"); }}});
  w.add({.name = "TmrQ", .kind = Kind::Timer, .interval = 300, .on = {.timer = [&] {
           log.push_back("q");
           // Stops itself once the log holds four entries.
           if (log.size() >= 4) findControl("WinTest", "TmrQ")->stop();
         }}});
  // Disabled, so it does not fire until start() is called.
  w.add({.name = "TmrOff", .kind = Kind::Timer, .interval = 100, .enabled = false,
         .on = {.timer = [&] { log.push_back("off"); }}});
  processEvents();
  EXPECT_TRUE(log.empty());
  // At 999 ms TmrQ has fired at 300, 600 and 900, and TmrMin is not due until 1000.
  d.advance(999);
  EXPECT_EQ(log, (std::vector<std::string>{"q", "q", "q"}));
  d.advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"q", "q", "q", "min"}));
  // By 2200: q at 1200 makes five entries, so TmrQ stops, and min fires again at 2000.
  d.advance(1200);  // TmrQ stopped itself at its fourth firing
  EXPECT_EQ(log, (std::vector<std::string>{"q", "q", "q", "min", "q", "min"}));
  findControl("WinTest", "TmrOff")->start();
  // Started at 2200, so it fires once 100 ms have passed.
  d.advance(100);
  EXPECT_EQ(log.back(), "off");
}

TEST(Driver, TimerThatReleasesItsWindow) {
  TestDriver d;
  int fired = 0;
  Window& w = defineWindow({.name = "WinTest"});
  w.add({.name = "Tmr", .kind = Kind::Timer, .interval = 10, .on = {.timer = [&] {
           ++fired;
           findWindow("WinTest")->release();
         }}});
  // 100 ms would cover ten 10 ms intervals, but the first firing releases the window together with
  // its timer, so fired stays 1.
  d.advance(100);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(isWindowDefined("WinTest"));
}

TEST(Driver, MenusAndToolButtonsByName) {
  TestDriver d;
  std::vector<std::string> log;
  Window& w = defineWindow({.name = "WinGen", .width = 400, .height = 300});
  w.setMenuBar({{.name = "mFile", .caption = "File",
                 .children = {{.name = "mSave", .caption = "Save", .action = [&] { log.push_back("save"); }},
                              {},
                              {.name = "mQuit", .caption = "Quit", .action = [&] { log.push_back("quit"); }}}}});
  w.add({.name = "tb", .kind = Kind::ToolBar,
         .tools = {{.name = "BOLD", .tooltip = "Bold", .click = [&] { log.push_back("bold"); }},
                   {},
                   {.name = "FCLR", .dropDown = {{.name = "red", .caption = "Red", .action = [&] { log.push_back("red"); }}}}}});
  w.add({.name = "lst", .kind = Kind::ListBox, .y = 40, .width = 100, .height = 100});
  findControl("WinGen", "lst")->setContextMenu({{.name = "cDel", .caption = "Delete", .action = [&] { log.push_back("del"); }}});
  // Items are found by name in the menu bar, in tool button drop-downs, in pop-up menus and in
  // context menus.
  EXPECT_TRUE(d.chooseMenu("WinGen", "mSave"));
  w.setMenuItemEnabled("mQuit", false);
  // A disabled item cannot be chosen, and its action does not run.
  EXPECT_FALSE(d.chooseMenu("WinGen", "mQuit"));
  EXPECT_TRUE(d.press("WinGen", "BOLD"));
  EXPECT_TRUE(d.chooseMenu("WinGen", "red"));
  w.popupMenu({{.name = "pCopy", .caption = "Copy", .action = [&] { log.push_back("copy"); }}}, 10, 10);
  EXPECT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "the menu pops up as for a person";
  EXPECT_TRUE(d.chooseMenu("WinGen", "pCopy"));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "choosing an item closes the menu";
  // A context menu's items can be chosen (and disabled) before it ever popped up.
  EXPECT_TRUE(d.chooseMenu("WinGen", "cDel"));
  findControl("WinGen", "lst")->setMenuItemEnabled("cDel", false);
  EXPECT_FALSE(d.chooseMenu("WinGen", "cDel"));
  EXPECT_EQ(log, (std::vector<std::string>{"save", "bold", "red", "copy", "del"}));
  // The list was placed at y 40, but the menu bar pushes it further down inside the window.
  EXPECT_GT(findControl("WinGen", "lst")->widget()->mapTo(w.widget(), QPoint(0, 0)).y(), 40)
      << "controls sit below the menu bar";
}

TEST(Driver, FadingCloseGivesItsResultAtOnce) {
  TestDriver d;
  // The close result is 2, yet the fading close below passes 1, and that value must win.
  Window& w = defineWindow({.name = "WinMsg", .kind = WindowKind::Modal, .closeResult = 2});
  w.add({.name = "But1", .kind = Kind::Button, .width = 50, .height = 20,
         .on = {.click = [] { findWindow("WinMsg")->closeFading(1, 400); }}});
  w.setOpacity(0.5);
  EXPECT_NEAR(w.opacity(), 0.5, 0.01);
  d.answer("WinMsg", [&](Window&) { d.press("WinMsg", "But1"); });
  // Returns 1 without waiting out the 400 ms fade, because the driver has animations off, and the
  // window record is already gone.
  EXPECT_EQ(w.run(), 1);
  EXPECT_FALSE(isWindowDefined("WinMsg"));
}

// Runs a running geometry or opacity animation of `owner` to its end at once.
bool finishAnimation(QObject* owner) {
  // Takes the first property animation child; a null owner, no animation, or one that is not
  // running all give false.
  auto* anim = owner ? owner->findChild<QPropertyAnimation*>() : nullptr;
  if (!anim || anim->state() != QAbstractAnimation::Running) return false;
  // Jumping to the end lets the animation's finishing work run now, without waiting.
  anim->setCurrentTime(anim->duration());
  return true;
}

// The faded picture of a closed window, while it fades.
QLabel* fadingGhost() {
  // The fading picture is a visible top-level label that carries an animation child.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<QLabel*>(top); l && l->isVisible() && l->findChild<QPropertyAnimation*>()) return l;
  return nullptr;
}

// The driver turns animations off; a test may turn them on again and then
// walks the program's own growing show and fading close, inside a window run
// with a loop the driver answers.
TEST(Driver, AnimationsOffShowAndCloseAtOnceOnRunTheirCourse) {
  struct Case {
    bool off;
    bool grows;  // right after the show the window is smaller than its size
    bool fades;  // after the close a picture of the window fades out
  };
  // The first pass leaves animations off, so nothing grows or fades; the second turns them on, and
  // both happen.
  for (const Case c : {Case{true, false, false}, Case{false, true, true}}) {
    // A fresh driver each pass, which turns animations off again, as the next line checks.
    TestDriver d;
    EXPECT_TRUE(animationsOff()) << "the driver turns animations off";
    setAnimationsOff(c.off);
    Window& w = defineWindow({.name = "WinGrow", .kind = WindowKind::Modal, .x = 40, .y = 30, .width = 240,
                              .height = 120, .closeResult = 2});
    w.add({.name = "But1", .kind = Kind::Button, .width = 50, .height = 20,
           .on = {.click = [] { findWindow("WinGrow")->closeFading(1, 400); }}});
    w.animateShow(300);
    EXPECT_EQ(w.width() < 240, c.grows) << c.off;
    // Returns true only when the show started a running animation.
    EXPECT_EQ(finishAnimation(w.widget()), c.grows) << c.off;
    EXPECT_EQ(w.width(), 240) << c.off;
    EXPECT_EQ(w.height(), 120) << c.off;
    // Equal minimum and maximum sizes mean the size is fixed again once growing ends.
    EXPECT_EQ(w.widget()->minimumSize(), w.widget()->maximumSize()) << "the size is fixed again " << c.off;
    d.answer("WinGrow", [&](Window&) { d.press("WinGrow", "But1"); });
    EXPECT_EQ(w.run(), 1) << c.off;
    EXPECT_FALSE(isWindowDefined("WinGrow")) << c.off;
    EXPECT_TRUE(d.faults().empty()) << c.off;
    QLabel* ghost = fadingGhost();
    EXPECT_EQ(ghost != nullptr, c.fades) << c.off;
    if (ghost) {
      QPointer<QLabel> alive = ghost;
      EXPECT_TRUE(finishAnimation(ghost));
      // Runs pending deferred deletions, so a deleted ghost shows as a null QPointer.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(!alive || !alive->isVisible()) << "the faded picture goes";
    }
  }
  EXPECT_FALSE(animationsOff()) << "animations are on again once the driver goes";
}

// Outside the driver the fade really runs: the window and its controls are
// gone when run() returns, and painting during the fade touches none of them
// (an owner-drawn button painted after its window was released crashed).
TEST(Window, FadingCloseLeavesNothingOfTheWindowToPaint) {
  Window& w = defineWindow({.name = "WinFade", .kind = WindowKind::Modal, .width = 200, .height = 80,
                            .closeResult = 2});
  w.add({.name = "But1", .kind = Kind::OwnerButton, .x = 40, .y = 30, .width = 120, .height = 20,
         .caption = "Ok"});
  // Fires 50 ms after run() starts its loop, with no driver present, so the 200 ms fade really
  // runs.
  QTimer::singleShot(50, [] { findWindow("WinFade")->closeFading(1, 200); });
  EXPECT_EQ(w.run(), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_NE(top->objectName(), QString("WinFade")) << "the window widget outlives its record";
  QElapsedTimer t;
  t.start();
  // Repaints every visible top-level widget for 300 ms, longer than the fade, so painting happens
  // while the ghost fades.
  while (t.elapsed() < 300) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) top->repaint();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_FALSE(isWindowDefined("WinFade"));
}

TEST(Sound, MissingFileIsNotPlayed) {
  // A path that does not exist returns false, and nothing is left playing.
  EXPECT_FALSE(playSound("/nonexistent/sound.wav"));
  EXPECT_FALSE(soundPlaying());
}

// A handler that releases its own window and then runs a box: the window's
// record goes while the handler still runs, and nothing of it is used again.
TEST(Driver, HandlerOutlivesTheWindowItReleased) {
  TestDriver d;
  std::string after;
  Window& w = defineWindow({.name = "WinTest"});
  w.add({.name = "btnEnd", .kind = Kind::Button, .width = 50, .height = 20, .caption = "End",
         .on = {.click = [&after, text = std::string("still here")] {
           findWindow("WinTest")->release();
           askBox("done");
           after = text;
         }}});
  d.answer("WinMsg", 1);
  ASSERT_TRUE(d.press("WinTest", "btnEnd"));
  // Lets deferred work from the release finish before open windows are checked.
  processEvents();
  EXPECT_EQ(after, "still here");
  EXPECT_EQ(openWindows(), std::vector<std::string>{});
}
