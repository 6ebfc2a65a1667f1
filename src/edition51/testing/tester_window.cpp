/*
 * Builds and drives the classic testing window. Opening it replaces any held tester with a fresh
 * one, reads the roster groups and the list of tests, lays the window out from an 800 x 600 design
 * scaled to the screen, and only then calls the `opened` seam. Every control handler captures a
 * raw pointer to the tester and leads either to the operations here (group names, section choice,
 * Start, leaving) or to the run handlers. runClassicTesting blocks in the window's loop and drops
 * the tester afterwards. Leaving is refused while a run goes on; otherwise it blanks the page,
 * closes the tables, empties the working folder and closes the window.
 */
#include "edition51/testing/tester_window.h"

#include <cmath>
#include <memory>

#include "edition51/testing/answer_area.h"
#include "edition51/testing/tester_run.h"
#include "edition51/kit/button_sets.h"
#include "core/frame/launcher_common.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "core/testing/test_list.h"

namespace velmora::edition51 {

using namespace velmora::text::literals;

namespace {

// Copies the red, green and blue channels of a settings colour into the GUI's colour type.
gui::Color col(common::Colour c) { return {c.r, c.g, c.b}; }

const std::string& word(const ClassicTester& t, TextId id) { return t.st.text(id); }

// Declared ahead because openClassicTester, defined above buildWindow, calls it.
void buildWindow(ClassicTester& t);

// The session state as the window opens, the roster and the list of tests.
void startSession(ClassicTester& t) {
  const ClassicState& st = t.st;
  // Every message box of testing mode uses these three colours; only the third follows the
  // program's colour scheme.
  t.messageColours = {{12, 36, 164}, {130, 170, 230}, st.colours[2]};
  // Returning false from oncontextmenu keeps the page engine's right-click menu off the blank
  // page.
  t.blankPage = "<body oncontextmenu=\"return false\" bgcolor=\"#e8eeff\"></body>";
  t.pageShown = PageShown::None;
  t.groups.clear();
  t.groupNames.clear();
  // The roster's name in any letter case, as the tables are found.
  const std::optional<std::string> roster = sys::findNoCase(st.appFolder, kRosterFile);
  // Without a roster file the groups stay empty and the group box gets no items. The table is
  // opened under the alias GRST, which showGroupNames selects later.
  if (roster && sys::fileExists(*roster))
    if (dbf::Table* grst = t.engine.open(*roster, "GRST", true, true)) t.groups = rosterGroups(*grst);
  // Runs before buildWindow because the test box copies the session's test titles as its items
  // when it is added.
  readClassicTestList(t);
}

}  // namespace

ClassicTester::~ClassicTester() {
  // The release hook also closes the engine's tables. Releasing here leaves no handler holding a
  // pointer into the freed state.
  if (win) win->release();  // its release hook clears `win` and `browser`
}

// Rounds to the nearest pixel: with widthScale 1.28, X(800) is 1024 and X(375) is 480.
int ClassicTester::X(double v) const { return static_cast<int>(std::lround(v * st.widthScale)); }
int ClassicTester::Y(double v) const { return static_cast<int>(std::lround(v * st.heightScale)); }

ClassicTestChoice ClassicTester::choice() const {
  // Without a window the boxes are gone, so an empty choice is returned.
  if (!win) return {};
  return makeChoice(s, ctl("cboGrup").text(), ctl("cboFio").text(), ctl("cboTema").number());
}

void ClassicTester::tell(std::string_view message) const {
  frame::animatedMessageBox(st.appName, message, messageColours);
  // The keys go back to the testing window once the box is gone.
  if (win) win->activate();
}

ClassicTester* classicTester(const ClassicApp& app) {
  ClassicTester* t = app.tester.get();
  // leaveTestingWindow nulls `win` but leaves the tester held, so a held tester without a window
  // counts as closed.
  return t && t->win ? t : nullptr;
}

ClassicTester& openClassicTester(ClassicApp& app, ClassicTesterSeams seams) {
  // The old window is released first, and its release hook nulls the old tester's pointers before
  // the holder replaces it.
  if (ClassicTester* old = classicTester(app)) old->win->release();
  ClassicTester& t = app.tester.hold(std::make_unique<ClassicTester>(app, std::move(seams)));
  // The order matters: the session state fills the box items, the window must exist before
  // `opened` runs, and that seam sees the built window.
  startSession(t);
  buildWindow(t);
  if (t.run.opened) t.run.opened(t);
  return t;
}

void runClassicTesting(ClassicApp& app) { runClassicTesting(app, classicRunSeams()); }

void runClassicTesting(ClassicApp& app, ClassicTesterSeams seams) {
  ClassicTester& t = openClassicTester(app, std::move(seams));
  // run returns once the window is closed or released. When no window was made it is skipped, and
  // the tester is dropped at once.
  if (t.win) t.win->run();
  app.tester.reset();
}

void readClassicTestList(ClassicTester& t) { velmora::testing::readTestList(t.s, t.st.testsFolder); }

void showGroupNames(ClassicTester& t, int n) {
  // n is the 1-based position in `groups`, so 0 (nothing chosen) or a stale number leaves the
  // names untouched. For example, with groups {A, B}, n = 2 takes the names of B.
  if (n < 1 || n > static_cast<int>(t.groups.size())) return;
  // Fails when no roster was opened, and then the name box keeps its items.
  dbf::Table* grst = t.engine.select("GRST");
  if (!grst) return;
  t.groupNames = rosterNames(*grst, t.groups[static_cast<std::size_t>(n - 1)]);
  // The names are stored even without a name box, so the roster data is kept either way.
  if (!t.win || !t.win->control("cboFio")) return;
  // The items change; the text typed in the box stays.
  gui::Control& fio = t.ctl("cboFio");
  const std::string typed = fio.text();
  fio.setItems(t.groupNames);
  fio.setValue(typed);
}

void chooseTestSections(ClassicTester& t, int n) {
  takeSections(t.s, n);
  // Testing setting 8 equal to 1 asks for a manual choice. The section chooser opens only when the
  // test has more than one section; with a single section there is nothing to choose.
  const bool manual = t.st.settings.testing[8] == 1;
  if (manual && t.s.sections.size() > 1) chooseSectionsWindow(t);
  const std::string title =
      n >= 1 && n <= static_cast<int>(t.s.testTitles.size()) ? t.s.testTitles[static_cast<std::size_t>(n - 1)] : "";
  t.s.titleLine = takeChosenSections(t.s, title, !manual, word(t, NounText::Section));
  if (t.win) t.ctl("lblTema").setCaption(t.s.titleLine);
}

void startPressed(ClassicTester& t) {
  // Start is a toggle. While a run goes on it only asks the stop seam, and it does nothing when no
  // stop seam was given.
  if (t.s.running) {
    if (t.run.stopRun) t.run.stopRun(t);
    return;
  }
  const ClassicTestChoice c = t.choice();
  const ChoiceProblem problem = choiceProblem(c, t.st.texts);
  // A problem with the choice is shown and the focus moves to the box named by the problem, so the
  // person can correct it there.
  if (!problem.message.empty()) {
    t.tell(problem.message);
    if (t.win) t.win->setFocus(problem.focus);
    return;
  }
  if (!t.run.startRun) {
    // Without a start seam the message names the mode by the Start caption, trimmed of its
    // padding.
    t.tell(frame::modeUnavailableMessage(text::trim(word(t, TestingText::StartTest))));
    return;
  }
  t.run.startRun(t, c);
}

void showRunState(ClassicTester& t, bool running) {
  // The flag changes even without a window, so startPressed keeps toggling correctly.
  t.s.running = running;
  if (!t.win) return;
  t.ctl("Start").setCaption(word(t, running ? TestingText::StopTest : TestingText::StartTest));
  for (const char* box : {"cboGrup", "cboFio", "cboTema"}) t.ctl(box).setEnabled(!running);
  // The group box is not cleared after a run, so the next person of the same group only picks a
  // name.
  if (running) return;
  t.ctl("cboFio").setValue("");
  t.ctl("cboTema").setNumber(0);
  t.ctl("lblTema").setCaption("");
  t.s.sections.clear();
  t.s.chosenSections.clear();
  t.s.minutesAllowed = 0;
  t.s.titleLine.clear();
}

void showBlankPage(ClassicTester& t) {
  // Without a page area there is nothing to blank, and the call returns at once.
  if (!t.browser) return;
  // A file of the working folder, as the run's pages are: moving between
  // it and a question's page keeps one page process.
  t.browser->navigateHtmlInFolder(t.blankPage, t.st.tempFolder, kBlankPageFile);
  // Returns only once the page engine has the page, so the steps after this start from the blank
  // page.
  t.browser->waitForPage();
}

void leaveTestingWindow(ClassicTester& t) {
  // A run in progress blocks every way out: the close button, the Alt keys and a close asked by
  // the desktop.
  if (t.s.running) {
    t.tell(word(t, TestingMsg::NotFinished));
    return;
  }
  // The blank page comes first so the page area no longer shows a file of the working folder. The
  // tables are closed before the folder is emptied.
  showBlankPage(t);
  t.engine.closeAll();
  // The station's working folder holds only what runs unpacked there.
  for (const std::string& name : sys::listFiles(t.st.tempFolder, "*"))
    (void)sys::eraseFile(sys::joinPath(t.st.tempFolder, name));  // what stays goes with the folder at the end
  t.tell("Тестирование завершено!"_w);
  // The pointers are nulled before the close, so any handler that runs while the window goes finds
  // no window.
  gui::Window* win = t.win;
  t.win = nullptr;
  t.browser = nullptr;
  if (win) win->close(0);
  // The launcher window, when it exists, gets its launcher size back.
  if (gui::Window* spl = gui::findWindow("WinSpl")) spl->resize(kLauncherWidth, kLauncherHeight);
}

namespace {

void buildWindow(ClassicTester& t) {
  const ClassicState& st = t.st;
  // The handlers capture this pointer; the destructor's release keeps them from outliving the
  // tester.
  ClassicTester* tp = &t;
  auto X = [&t](double v) { return t.X(v); };
  auto Y = [&t](double v) { return t.Y(v); };
  const int width = X(800), height = Y(600);
  const gui::Color white{255, 255, 255}, black{0, 0, 0};
  auto T = [&t](TextId id) { return word(t, id); };
  auto framed = [&T](TestingText id) { return " " + T(id) + " "; };
  // Font sizes from the settings are integers, and the font type takes a double.
  const auto fontSize = [](int size) { return static_cast<double>(size); };

  gui::Window& w = gui::defineWindow({.name = kWinTest, .kind = gui::WindowKind::Child, .x = 0, .y = 0,
                                      .width = width, .height = height, .caption = false, .sysMenu = false,
                                      .resizable = false, .back = col(st.colours[1]),
                                      // A close asked by the desktop leaves like Alt+X:
                                      // refused while a run is on.
                                      .closeRule = gui::CloseRule::OwnRoad,
                                      .onCloseAsked = [tp] { leaveTestingWindow(*tp); },
                                      .onRelease = [tp] {
                                        // Runs on any release, including the one from the
                                        // destructor, so the pointers never refer to a window that
                                        // is gone.
                                        tp->win = nullptr;
                                        tp->browser = nullptr;
                                        tp->engine.closeAll();
                                      }});
  // Set before the controls are added so ctl() works from their handlers.
  t.win = &w;
  // Alt+X, Alt+F4 and Alt+Tab all share the leave handler.
  for (int k : {int('X'), gui::key::F4, gui::key::Tab})
    w.setHotKey(k, gui::key::Alt, [tp] { leaveTestingWindow(*tp); });
  w.setHotKey('B', gui::key::Alt, [tp] { browseQuestionTable(*tp); });

  // The top strip: the choice of person and test, and Start.
  w.add({.name = "Top", .kind = gui::Kind::Image, .x = 0, .y = 0, .width = width, .height = Y(70),
         .picture = "FW", .stretch = true});
  // A one-pixel white line across the top; its height is not scaled.
  w.add({.name = "lblTopLine", .kind = gui::Kind::Label, .x = 0, .y = 0, .width = width, .height = 1, .back = white});
  w.add({.name = "lblhL1", .kind = gui::Kind::Label, .x = 0, .y = Y(70), .width = width, .height = Y(1),
         .back = white});
  // Placed from the right edge in unscaled pixels: at a width of 1024 it sits at x 1002.
  w.add({.name = "WinClose", .kind = gui::Kind::OwnerButton, .x = width - 22, .y = 2, .width = 20, .height = 15,
         .picture = "WC", .cargo = kit::buttonCargo(kWinTest, "WinClose"),
         .on = {.click = [tp] { leaveTestingWindow(*tp); }}});
  const gui::Font f9{"Arial", fontSize(st.font9)}, f9b{"Arial", fontSize(st.font9), true};
  w.add({.name = "lblGrup", .kind = gui::Kind::Label, .x = X(60), .y = Y(6), .width = X(110), .height = Y(16),
         .caption = T(TestingText::Group), .fore = white, .transparent = true, .font = f9b});
  w.add({.name = "lblFio", .kind = gui::Kind::Label, .x = X(180), .y = Y(6), .width = X(250), .height = Y(16),
         .caption = T(TestingText::FullName), .fore = white, .transparent = true, .font = f9b});
  w.add({.name = "lbl4", .kind = gui::Kind::Label, .x = X(10), .y = Y(48), .width = X(46), .height = Y(16),
         .caption = T(NounText::Test), .fore = white, .transparent = true, .align = gui::Align::Right,
         .font = f9b});
  w.add({.name = "cboGrup", .kind = gui::Kind::ComboBox, .x = X(60), .y = Y(22), .width = X(110), .height = Y(22),
         .items = t.groups, .font = f9, .editable = true,
         .on = {.change = [tp] { showGroupNames(*tp, tp->ctl("cboGrup").number()); },
                .keyPress = [](int, int) { return false; }}});
  w.add({.name = "cboFio", .kind = gui::Kind::ComboBox, .x = X(180), .y = Y(22), .width = X(250), .height = Y(22),
         .font = f9, .editable = true});
  w.add({.name = "cboTema", .kind = gui::Kind::ComboBox, .x = X(60), .y = Y(45), .width = X(490), .height = Y(22),
         .items = t.s.testTitles, .font = {"Arial", fontSize(st.font10)}, .on = {.change = [tp] {
           const int n = tp->ctl("cboTema").number();
           // A number of 0 means no test is chosen, so the sections are taken only for a real
           // choice.
           if (n > 0) chooseTestSections(*tp, n);
         }}});
  w.add({.name = "Start", .kind = gui::Kind::OwnerButton, .x = X(640), .y = Y(36), .width = X(90), .height = Y(28),
         .caption = T(TestingText::StartTest), .font = {"Times", fontSize(st.font14)},
         .cargo = kit::buttonCargo(kWinTest, "Start"), .on = {.click = [tp] { startPressed(*tp); }}});

  // The title line, the page area and the question list.
  w.add({.name = "lblTema", .kind = gui::Kind::Label, .x = X(10), .y = Y(74), .width = X(650), .height = Y(20),
         .fore = black, .transparent = true, .font = {"Times", fontSize(st.font10)}});
  gui::Control& host =
      w.add({.name = "Browser", .kind = gui::Kind::Host, .x = X(10), .y = Y(96), .width = X(640), .height = Y(355)});
  // The page area's control is made here and kept in `browser` for showBlankPage and the run.
  t.browser = new web::Browser();
  host.placeInHost(t.browser);
  // Testing setting 1 is read once, so the row colours follow the value it had when the window
  // opened.
  const long indication = st.settings.testing[1];
  w.add({.name = "Grid1", .kind = gui::Kind::Browse, .x = X(658), .y = Y(76), .width = X(130), .height = Y(375),
         .items = {""}, .font = {"Times", fontSize(st.font10), true}, .columnWidths = {X(130) - 21},
         .source = {.rowCount = [tp] { return static_cast<int>(tp->questionList.size()); },
                    .cell = [tp](int r, int) { return tp->questionList[static_cast<std::size_t>(r - 1)].caption; },
                    .rowColor = [tp, indication](int r) -> std::optional<gui::Color> {
                      return col(questionRowColour(indication,
                                                   tp->questionList[static_cast<std::size_t>(r - 1)].state));
                    }},
         .on = {.dblclick = [tp] { openChosenQuestion(*tp); }, .change = [tp] { leaveQuestion(*tp); }}});
  w.add({.name = "lblNQ", .kind = gui::Kind::Label, .x = X(690), .y = Y(456), .width = X(90), .height = Y(19),
         .fore = black, .back = col(st.colours[1]), .align = gui::Align::Right,
         .font = {"Times", fontSize(st.font12), false, false, true}});

  // Statistics: the right, wrong and open bars.
  const gui::Font f10{"Arial", fontSize(st.font10)};
  // Statistics frame: each bar pairs a coloured picture with a grey label that grows over it.
  w.add({.name = "frmStat", .kind = gui::Kind::Frame, .x = X(10), .y = Y(458), .width = X(340), .height = Y(115),
         .caption = framed(TestingText::Statistics), .font = f10});
  struct Bar {
    const char* image;
    const char* picture;
    const char* bar;
    const char* label;
    TestingText text;
  };
  const Bar bars[] = {{"imgPR", "PGREEN", "progQwRF", "lblQwR", TestingText::Right},
                      {"imgPF", "PRED", "progQwNF", "lblQwN", TestingText::Wrong},
                      {"imgPO", "PBLUE", "progQwOF", "lblQwO", TestingText::Left}};
  for (int i = 0; i < 3; ++i) {
    const Bar& b = bars[i];
    // The base y values are 478, 508 and 538, one strip 30 apart for each bar.
    const int y = Y(478 + 30 * i);
    w.add({.name = b.image, .kind = gui::Kind::Image, .x = X(20), .y = y, .width = X(230), .height = Y(24),
           .picture = b.picture, .stretch = true});
    // The bar starts with zero width, so nothing is drawn until its width is set.
    w.add({.name = b.bar, .kind = gui::Kind::Label, .x = X(20), .y = y + Y(17), .width = 0, .height = Y(7),
           .back = gui::Color{128, 128, 128}});
    w.add({.name = b.label, .kind = gui::Kind::Label, .x = X(20), .y = y + Y(2), .width = X(230), .height = Y(20),
           .caption = T(b.text), .fore = white, .transparent = true,
           .align = gui::Align::Center, .font = f10});
  }
  // When testing setting 7 is 0, a notice is laid over the middle of the bars.
  if (st.settings.testing[7] == 0)
    w.add({.name = "lblNoSt", .kind = gui::Kind::Label, .x = X(20), .y = Y(505), .width = X(230), .height = Y(30),
           .caption = T(TestingText::Disabled), .fore = black, .transparent = true, .align = gui::Align::Center,
           .font = {"Arial", fontSize(st.font16)}});

  // The two timers in their box.
  w.add({.name = "lblBoxSt", .kind = gui::Kind::Label, .x = X(262), .y = Y(478), .width = X(80), .height = Y(76),
         .back = gui::Color{80, 80, 80}, .sunken = true});
  const gui::Color digits{0, 128, 0}, unit{0, 255, 0};
  struct Timer {
    const char* big;
    const char* small;
    const char* role;
    const char* unit;
    std::string caption;
    int y;
  };
  // The test timer counts minutes and the question timer seconds, at base y 480 and 518. Their
  // digits start as "000".
  const Timer timers[] = {{"lblTT", "lblTT1", "lblTT2", "min", T(NounText::Test), 480},
                          {"lblTQ", "txtTQ1", "lblTQ2", "sec", T(NounText::Question), 518}};
  for (const Timer& m : timers) {
    w.add({.name = m.big, .kind = gui::Kind::Label, .x = X(266), .y = Y(m.y), .width = X(48), .height = Y(22),
           .caption = "000", .fore = digits, .transparent = true, .font = {"Verdana", fontSize(st.font14)}});
    w.add({.name = m.small, .kind = gui::Kind::Label, .x = X(314), .y = Y(m.y + 6), .width = X(26),
           .height = Y(14), .caption = m.unit, .fore = unit, .transparent = true, .font = f9});
    w.add({.name = m.role, .kind = gui::Kind::Label, .x = X(266), .y = Y(m.y + 21), .width = X(72),
           .height = Y(13), .caption = m.caption, .fore = white, .transparent = true,
           .font = {"Arial", fontSize(st.font8)}});
  }
  // A separator between the two timers at base y 516; its width and height are not scaled.
  w.add({.name = "lblTS1", .kind = gui::Kind::Label, .x = X(263), .y = Y(516), .width = 77, .height = 1,
         .back = gui::Color{128, 128, 128}});

  // The answer area.
  w.add({.name = "frmOtv", .kind = gui::Kind::Frame, .x = X(365), .y = Y(458), .width = X(425), .height = Y(115),
         .caption = framed(TestingText::EnterAnswer), .font = f10});
  for (int k = 1; k <= 9; ++k) {
    const std::string d = std::to_string(k);
    // Nine positions 45 base pixels apart: k = 1 starts at 375 and k = 9 at 735.
    const int x = X(375 + 45 * (k - 1)), y = Y(482);
    w.add({.name = "BOt" + d, .kind = gui::Kind::Image, .x = x, .y = y, .width = X(40), .height = Y(30),
           .picture = "OT_0", .stretch = true});
    w.add({.name = "LOt" + d, .kind = gui::Kind::Label, .x = x + X(5), .y = y + Y(3), .width = X(30),
           .height = Y(25), .caption = d, .fore = white, .transparent = true, .align = gui::Align::Center,
           .font = {"Times", fontSize(st.font14), true},
           .on = {.click = [tp, d] { choicePositionClicked(*tp, "LOt" + d); }}})
        .setCursor(gui::Cursor::Hand);
  }
  w.add({.name = "frmD", .kind = gui::Kind::Frame, .x = X(375), .y = Y(522), .width = X(150), .height = Y(40),
         .caption = framed(TestingText::More), .font = {"Arial", fontSize(st.font8)}});
  w.add({.name = "twinSound", .kind = gui::Kind::OwnerButton, .x = X(383), .y = Y(544), .width = X(60),
         .height = Y(15), .caption = T(NounText::Sound), .font = {"Arial", fontSize(st.font8)},
         .cargo = kit::buttonCargo(kWinTest, "twinSound"), .tooltip = T(NounText::Sound),
         .on = {.click = [tp] { playQuestionSound(*tp); }}});
  w.add({.name = "twinPlan", .kind = gui::Kind::OwnerButton, .x = X(455), .y = Y(544), .width = X(60),
         .height = Y(15), .caption = T(NounText::Plan), .font = {"Arial", fontSize(st.font8)},
         .cargo = kit::buttonCargo(kWinTest, "twinPlan"), .tooltip = T(NounText::Image),
         .on = {.click = [tp] { showPlanPicture(*tp); }}});
  w.add({.name = "OtR", .kind = gui::Kind::OwnerButton, .x = X(590), .y = Y(534), .width = X(180), .height = Y(25),
         .caption = T(TestingText::AnswerReady), .font = {"Times", fontSize(st.font11)},
         .cargo = kit::buttonCargo(kWinTest, "OtR"), .on = {.click = [tp] { submitClassicAnswer(*tp); }}});
  // Both timers start stopped. One fires every 60000 ms for the test minute and the other every
  // 1000 ms for the question second.
  w.add({.name = "TmrTst", .kind = gui::Kind::Timer, .interval = 60000, .enabled = false,
         .on = {.timer = [tp] { testMinutePassed(*tp); }}});
  w.add({.name = "TmrQ", .kind = gui::Kind::Timer, .interval = 1000, .enabled = false,
         .on = {.timer = [tp] { questionSecondPassed(*tp); }}});

  // The blank page is loaded before the window shows, so the page area never appears empty.
  showBlankPage(t);
  // The answer, sound and plan buttons start disabled.
  for (const char* n : {"OtR", "twinSound", "twinPlan"}) w.control(n)->setEnabled(false);
  // A window as wide as the screen or wider stays at 0, 0; a narrower one is centred.
  if (width < gui::screenWidth()) w.center();
  w.show();
  w.setFocus("lblGrup");
  w.activate();
}

}  // namespace

// The upper-case names forward unchanged to the named operations.
void CHANGEGRUP(ClassicTester& t, int n) { showGroupNames(t, n); }

void READZAG(ClassicTester& t) { readClassicTestList(t); }

void SELECTSECTION(ClassicTester& t, int n) { chooseTestSections(t, n); }

void ALTX(ClassicTester& t) { leaveTestingWindow(t); }

void TESTER(ClassicApp& app) { runClassicTesting(app); }

void TESTER(ClassicApp& app, ClassicTesterSeams seams) { runClassicTesting(app, std::move(seams)); }

}  // namespace velmora::edition51
