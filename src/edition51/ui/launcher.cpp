/*
 * Builds and runs the program's main window and switches between its modes. The buttons' handlers
 * capture a pointer to the ClassicApp, so the app must outlive the window. runClassicLauncher
 * shows the window, runs any mode already pending through runLauncherMode, then runs the window
 * loop. runLauncherMode shrinks the launcher while a mode runs and restores it afterwards;
 * quitClassicProgram releases every window, the launcher last.
 */
#include "edition51/ui/launcher.h"

#include "edition51/kit/button_sets.h"
#include "edition51/ui/login.h"
#include "edition51/ui/settings_window.h"
#include "core/frame/launcher_common.h"
#include "core/frame/program_folders.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/window.h"
#include "platform/text/strings.h"
#include "core/resources/resources.h"

namespace velmora::edition51 {

namespace {

constexpr const char* kLauncher = "WinSpl";

// Looks the window up by name on each call, and callers test for null, because quitClassicProgram
// may already have released it.
gui::Window* launcher() { return gui::findWindow(kLauncher); }

// An empty entry point stands for a mode this build lacks, so the user gets a message naming it by
// the trimmed button caption.
void runMode(const ClassicApp& app, const std::function<void()>& mode, std::string_view name) {
  if (mode) mode();
  else frame::showMessage(app.st.appName, frame::modeUnavailableMessage(text::trim(name)));
}

// Shrinks the launcher to 1 by 2 pixels instead of hiding it; runLauncherMode restores the full
// size when the mode ends.
void shrinkLauncher() {
  if (gui::Window* w = launcher()) w->resize(1, 2);
}

}  // namespace

gui::Window& buildClassicLauncher(ClassicApp& app) {
  resources::init();
  frame::installButtonPainter();
  const ClassicState& st = app.st;
  using frame::guiColour;
  gui::Window& w = gui::defineWindow({.name = kLauncher, .kind = gui::WindowKind::Main, .x = 0, .y = 0,
                                      .width = kLauncherWidth, .height = kLauncherHeight, .title = st.appName,
                                      .caption = false, .sysMenu = false, .back = guiColour(st.titleColour),
                                      .icon = "VRKDI",
                                      // Like its Alt+F4: the launcher ends only by its exit button.
                                      .closeRule = gui::CloseRule::Ignore});
  const gui::Font title{.name = "Times", .size = 28, .bold = true};
  // The title twice, the second 2 pixels right and down in the dark colour
  // under the first: a shadowed title.
  w.add({.name = "Lbl11", .kind = gui::Kind::Label, .x = 12, .y = 27, .width = 260, .height = 40,
         .caption = st.appName, .fore = guiColour(st.colours[2]), .transparent = true, .align = gui::Align::Center,
         .font = title});
  w.add({.name = "Lbl1", .kind = gui::Kind::Label, .x = 10, .y = 25, .width = 260, .height = 40,
         .caption = st.appName, .fore = guiColour(st.colours[1]), .transparent = true, .align = gui::Align::Center,
         .font = title});
  w.add({.name = "LblVer", .kind = gui::Kind::Label, .x = 10, .y = 70, .width = 260, .height = 40,
         .caption = st.text(StartText::Title), .fore = gui::Color{164, 164, 164}, .transparent = true,
         .align = gui::Align::Center, .font = {.name = "Times", .size = 11}});

  ClassicApp* a = &app;
  struct ModeButton {
    const char* name;
    std::string caption;
    gui::Handler click;
  };
  const ModeButton buttons[] = {
      {"btnTest", st.text(StartText::Testing), [a] { runLauncherMode(*a, common::StartMode::Testing); }},
      {"btnGen", st.text(StartText::TestEditor), [a] { runLauncherMode(*a, common::StartMode::Editor); }},
      {"btnSet", st.text(SettingsText::WindowTitle), [a] { openSettingsWindow(*a); }},
      {"btnCanc", st.text(StartText::Exit), [a] { quitClassicProgram(*a); }},
  };
  // The buttons sit 26 pixels apart and are 25 high, so y is 25, 51, 77 and 103 for testing,
  // editor, settings and exit.
  for (int i = 0; i < 4; ++i)
    w.add({.name = buttons[i].name, .kind = gui::Kind::OwnerButton, .x = 280, .y = 25 + 26 * i, .width = 200,
           .height = 25, .caption = buttons[i].caption, .font = {.name = "Times", .size = 12},
           .cargo = kit::buttonCargo(kLauncher, buttons[i].name), .on = {.click = buttons[i].click}});
  // The address shows whole: one too long for the link gets a smaller font,
  // and one too long even then is cut at its end, whole in its tool tip.
  const std::string address = st.webAddress;
  gui::Control& link = w.add({.name = "btnWWW", .kind = gui::Kind::OwnerButton, .x = 40, .y = 128, .width = 200,
                              .height = 24, .caption = address, .back = guiColour(st.titleColour),
                              .font = {.name = "Courier", .size = 12, .underline = true},
                              .cargo = kit::buttonCargo(kLauncher, "btnWWW"),
                              .on = {.click = [address] { frame::openWebLink(address); }},
                              .shrinkToFit = true});
  link.setCursor(gui::Cursor::Hand);
  frame::addLabelFrame(w, "lblW", 0, 0, kLauncherHeight - 1, kLauncherWidth - 1, 1,
                {common::Colour{196, 196, 196}, common::Colour{64, 64, 64}});

  // An empty Alt+F4 handler swallows the key, which matches the Ignore close rule.
  w.setHotKey(gui::key::F4, gui::key::Alt, [] {});
  w.setHotKey('S', gui::key::Alt, [a] { openSettingsWindow(*a); });
  return w;
}

void runClassicLauncher(ClassicApp& app) {
  gui::Window* w = launcher();
  if (!w) return;
  w->setFocus("Lbl1");
  w->center();
  w->show();
  w->activate();
  runLauncherMode(app, common::StartMode::None);
  // The launcher is looked up again because a mode run above may have quit the program and
  // released it.
  if ((w = launcher())) w->run();
}

void runLauncherMode(ClassicApp& app, common::StartMode mode) {
  ClassicState& st = app.st;
  gui::processEvents();
  using common::StartMode;
  // With no mode asked for and none pending, nothing happens. A button's mode is taken only when
  // nothing is pending, so a mode set beforehand wins.
  if (mode == StartMode::None && st.mode == StartMode::None) return;
  if (mode != StartMode::None && st.mode == StartMode::None) st.mode = mode;
  // A mode may put its own button set in place (the editor does); the
  // launcher is painted with the start set again once the mode ends.
  if (st.mode == StartMode::Testing) {
    shrinkLauncher();
    runMode(app, app.modes.testing, st.text(StartText::Testing));
  } else if (st.mode == StartMode::Editor) {
    // The editor runs only when the prompt returns 2. A cancel or a refusal skips it, and the
    // launcher is still restored below.
    if (askClassicAdminPassword(st) == 2) {
      shrinkLauncher();
      runMode(app, app.modes.editor, st.text(StartText::TestEditor));
    }
  }
  kit::useStartSet();
  // A command-line mode ends the program after its one run instead of returning to the launcher.
  if (st.commandLineMode != StartMode::None) {
    quitClassicProgram(app);
    return;
  }
  if (gui::Window* w = launcher()) w->resize(kLauncherWidth, kLauncherHeight);
  // This is reached only when commandLineMode is None, so the pending mode is cleared for the next
  // button press.
  st.mode = st.commandLineMode;
}

void quitClassicProgram(ClassicApp& app) {
  shrinkLauncher();
  frame::deleteWorkingCopies(app.st.tempFolder);
  for (const std::string& name : gui::openWindows())
    if (name != kLauncher)
      if (gui::Window* w = gui::findWindow(name)) w->release();
  if (gui::Window* w = launcher()) w->release();
}

void SPLASHDELAY(ClassicApp& app, common::StartMode mode) { runLauncherMode(app, mode); }

void RELEASEAPP(ClassicApp& app) { quitClassicProgram(app); }

}  // namespace velmora::edition51
