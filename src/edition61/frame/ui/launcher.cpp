#include "edition61/frame/ui/launcher.h"

#include <QPointer>

#include "edition61/frame/settings_record.h"
#include "edition61/frame/startup.h"
#include "edition61/frame/ui/login.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/types.h"
#include "platform/gui/window.h"
#include "platform/sys/launch.h"
#include "platform/text/literal.h"
#include "platform/web/browser.h"

#include "core/resources/resources.h"

namespace velmora::edition61 {

using frame::addLabelFrame;
using frame::deleteWorkingCopies;
using frame::guiColour;
using frame::installButtonPainter;
using frame::modeUnavailableMessage;
using frame::showMessage;
using frame::openWebLink;

using namespace velmora::text::literals;

namespace {

constexpr const char* kLauncher = "WinSpl";
constexpr int kWidth = 530, kHeight = 280;
constexpr int kHiddenRow = -500;

// The launcher's own page view; released when the first mode starts.
QPointer<web::Browser> launcherView;

gui::Window* launcher() { return gui::findWindow(kLauncher); }

// Out of sight while a mode's window is open: above the screen's top edge,
// and hidden too, since a window manager pulls a window back onto the
// screen and a strip of it would show over the mode's window.
void hideLauncher() {
  if (gui::Window* w = launcher()) {
    w->move(0, kHiddenRow);
    w->hide();
  }
}

// Back in the middle of the screen; shown again only when the program runs
// as the launcher (a direct mode ends the program instead).
void centreLauncher(const App& app) {
  gui::Window* w = launcher();
  if (!w) return;
  w->center();
  if (app.st.commandLineMode == common::StartMode::None) w->show();
}

void releaseLauncherView(App& app) {
  if (!launcherView) return;
  if (app.browser == launcherView) app.browser = nullptr;
  delete launcherView.data();
}

// The mode needs these WRK tables; a missing one is reported and the mode
// does not open.
bool workTablesPresent(const App& app, std::initializer_list<std::string_view> tables) {
  const std::string missing = missingWorkTable(app.st, tables);
  if (missing.empty()) return true;
  showMessage(app.st.appName, missingTableMessage(missing));
  return false;
}

void runMode(const App& app, const std::function<void()>& mode, std::string_view name) {
  if (mode) mode();
  else showMessage(app.st.appName, modeUnavailableMessage(name));
}

void runTesting(App& app) {
  if (!workTablesPresent(app, {"TPTL", "GRP", "STD", "TSTDAY"})) return;
  hideLauncher();
  runMode(app, app.modes.testing, "Тестирование"_w);
  centreLauncher(app);
}

void runEditor(App& app) {
  if (!workTablesPresent(app, {"TPTL"})) return;
  // Read only: the password is checked and the editor takes its window size.
  dbf::Table* sett = app.engine.open(app.st.workFolder + "TPTL", "SETT", /*shared=*/true, /*readOnly=*/true);
  if (!sett) {  // held exclusively by another station, or damaged
    showMessage(app.st.appName, lockRefusedMessage());
    return;
  }
  if (askAdminPassword(*sett, app.st.appName) == 2) {
    hideLauncher();
    runMode(app, app.modes.editor, "Редактор тестов"_w);
    centreLauncher(app);
  }
  // The editor closes its tables itself; SETT is closed here in any case.
  if (app.engine.select("SETT")) app.engine.close("SETT");
}

void runSettings(App& app) {
  if (!workTablesPresent(app, {"TPTL"})) return;
  runMode(app, app.modes.settings, "Установка параметров"_w);
}

}  // namespace

std::string launcherWelcomePage() {
  return std::string(
      "about: <body oncontextmenu=\"return false\" bgcolor=\"#f8fafc\">  <CENTER><FONT size=6 "
      "color=\"#224499\"><BR><BR><BR>Добро пожаловать! </FONT></CENTER></body>"_w);
}

std::string missingTableMessage(std::string_view table) {
  return std::string("Не найдена таблица "_w) + "WRK/" + std::string(table) + ".dbf" +
         std::string("\r\nРежим не может быть открыт."_w);
}

void buildLauncher(App& app) {
  resources::init();
  installButtonPainter();
  const ProgramState& st = app.st;
  const gui::Color light = guiColour(st.colours[0]), medium = guiColour(st.colours[1]), dark = guiColour(st.colours[2]);
  gui::Window& w = gui::defineWindow({.name = kLauncher, .kind = gui::WindowKind::Main, .x = 0, .y = kHiddenRow,
                                      .width = kWidth, .height = kHeight, .title = st.appName, .caption = false,
                                      .sysMenu = false, .back = medium, .icon = "VRKDI",
                                      // Like its Alt+F4: the launcher ends only by its exit button or Alt+X.
                                      .closeRule = gui::CloseRule::Ignore});
  w.add({.name = "LblVL", .kind = gui::Kind::Label, .x = 10, .y = 10, .width = 180, .height = kHeight - 20,
         .back = dark});
  w.add({.name = "VRKD", .kind = gui::Kind::Image, .x = 40, .y = 20, .back = dark, .transparent = true,
         .picture = "VROK"});
  w.add({.name = "LblTit1", .kind = gui::Kind::Label, .x = 10, .y = 150, .width = 180, .height = 30,
         .caption = st.appName, .fore = gui::Color{255, 255, 255}, .back = dark, .align = gui::Align::Center,
         .font = {.name = "Verdana", .size = 20}});
  w.add({.name = "LblTit2", .kind = gui::Kind::Label, .x = 10, .y = 190, .width = 180, .height = 70,
         .caption = std::string("Универсальная тестирующая программа"_w), .fore = light, .back = dark,
         .align = gui::Align::Center, .font = {.name = "Comic", .size = 9}});
  w.add({.name = "lblC", .kind = gui::Kind::Label, .x = 10, .y = 250, .width = 180, .height = 30,
         .caption = std::string("версия "_w) + st.version, .fore = light, .transparent = true,
         .align = gui::Align::Center, .font = {.name = "Comic", .size = 8}});

  struct ModeButton {
    const char* name;
    std::string_view caption;
    const char* picture;
    gui::Handler click;
  };
  App* a = &app;
  const ModeButton buttons[] = {
      {"VRest_1", "        Тестирование        "_w, "MTEST", [a] { runStartMode(*a, common::StartMode::Testing); }},
      {"VRest_2", "        Редактор тестов     "_w, "MEDIT", [a] { runStartMode(*a, common::StartMode::Editor); }},
      {"VRest_3", "        Установка параметров"_w, "MSET", [a] { runSettings(*a); }},
      {"VRest_4", "        Завершение работы   "_w, "MEXIT", [a] { quitProgram(*a); }},
  };
  for (int i = 0; i < 4; ++i) {
    const ModeButton& b = buttons[i];
    w.add({.name = b.name, .kind = gui::Kind::OwnerButton, .x = 200, .y = 20 + 60 * i, .width = 320, .height = 55,
           .caption = std::string(b.caption), .font = {.name = "Times", .size = 18}, .picture = b.picture,
           .cargo = "1", .on = {.click = b.click}});
  }
  // The address shows whole: one too long for the link gets a smaller font,
  // and one too long even then is cut at its end, whole in its tool tip.
  const std::string address = st.testsAddress;
  gui::Control& link = w.add({.name = "lblWWW1", .kind = gui::Kind::Label, .x = 200, .y = 262, .width = 320,
                              .height = 15, .caption = address, .fore = guiColour(st.textColour), .back = medium,
                              .align = gui::Align::Center,
                              .font = {.name = "Lucida Console", .size = 9, .underline = true},
                              .on = {.click = [address] { openWebLink(address); }},
                              .shrinkToFit = true});
  link.setCursor(gui::Cursor::Hand);
  gui::Control& host = w.add({.name = "Browser", .kind = gui::Kind::Host, .x = 1, .y = -2, .width = 2, .height = 2});
  addLabelFrame(w, "lblMax", 0, 0, kHeight - 1, kWidth - 1, 1, {st.colours[2], st.colours[2]});

  w.setHotKey(gui::key::F4, gui::key::Alt, [] {});
  w.setHotKey('X', gui::key::Alt, [] {
    if (gui::Window* l = launcher()) l->release();
  });

  if (app.withBrowser) {
    launcherView = new web::Browser();
    host.placeInHost(launcherView);
    launcherView->navigate(launcherWelcomePage());
    app.browser = launcherView;
  }
}

void runLauncher(App& app, std::optional<std::string_view> argument) {
  app.st.mode = directMode(argument);
  app.st.commandLineMode = app.st.mode;
  gui::Window* w = launcher();
  if (!w) return;
  // A direct mode never shows the launcher.
  if (app.st.mode == common::StartMode::None) w->show();
  runStartMode(app, common::StartMode::None);
  if ((w = launcher())) w->run();
  releaseLauncherView(app);
}

void runStartMode(App& app, common::StartMode mode) {
  using common::StartMode;
  ProgramState& st = app.st;
  if (mode == StartMode::None && st.mode == StartMode::None) {
    centreLauncher(app);
    if (gui::Window* w = launcher()) w->activate();
    return;
  }
  if (mode != StartMode::None && st.mode == StartMode::None) st.mode = mode;
  releaseLauncherView(app);
  if (st.mode == StartMode::Testing) runTesting(app);
  else if (st.mode == StartMode::Editor) runEditor(app);
  if (st.commandLineMode != StartMode::None) {
    quitProgram(app);
    return;
  }
  st.mode = st.commandLineMode;
}

// SPLASHDELAY: runs the launcher or the mode asked at start.
void SPLASHDELAY(App& app, common::StartMode mode) { runStartMode(app, mode); }

void quitProgram(App& app) {
  if (gui::Window* w = launcher()) w->resize(1, 2);
  deleteWorkingCopies(app.st.tempFolder);
  // Releasing the main window closes every window and table.
  for (const std::string& name : gui::openWindows())
    if (name != kLauncher)
      if (gui::Window* w = gui::findWindow(name)) w->release();
  app.engine.closeAll();
  if (gui::Window* w = launcher()) w->release();
}

// RELEASEAPP: deletes the working copies of tests and ends the program.
void RELEASEAPP(App& app) { quitProgram(app); }

}  // namespace velmora::edition61
