/*
 * Builds the modal settings window, moves the settings line into its controls and back, and writes
 * it to the settings file. One table of bindings ties each control name to a number of the line,
 * and both building and saving go through boundValue, so the two stay in step. The password boxes
 * and the desktop launcher box are handled outside the table. openSettingsWindow asks for the
 * password, builds the window while the theme colour is swapped, and runs it. Save writes the
 * launcher, settles the password, collects the controls and writes the file. Only then does it put
 * the new line in force and close.
 */
#include "edition51/ui/settings_window.h"

#include <algorithm>
#include <optional>

#include "edition51/kit/button_sets.h"
#include "edition51/ui/desktop_link.h"
#include "edition51/ui/login.h"
#include "edition51/ui/window_top.h"
#include "core/common/password_check.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/window.h"
#include "platform/sys/paths.h"
#include "platform/sys/shortcut.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/resources/resources.h"

namespace velmora::edition51 {

using namespace velmora::text::literals;

namespace {

constexpr const char* kWindow = "WinParam";
constexpr common::Colour kBack{130, 170, 230};

// Where a control's value lives in the settings line.
enum class Group { Start, Testing, Protocol };
struct Binding {
  const char* control;
  Group group;
  // For example Testing 5 names testing[4].
  int index;  // from 1, as the groups are numbered
};
// Every control bound to one number of the line; check boxes are 1/0,
// radio groups, spinners and the combo box their number.
constexpr Binding kBindings[] = {
    {"rgMix", Group::Testing, 1},   {"rgInd", Group::Testing, 2},   {"rgSel", Group::Testing, 3},
    {"chkTimer", Group::Testing, 4}, {"SpRep", Group::Testing, 5},   {"chkAuto", Group::Testing, 6},
    {"chkHint", Group::Testing, 7}, {"chkStat", Group::Testing, 8}, {"chkSect", Group::Testing, 9},
    {"chkPrtI", Group::Protocol, 1}, {"chkPrtS", Group::Protocol, 2}, {"SpPrtI", Group::Protocol, 3},
    {"SpPrtS", Group::Protocol, 4}, {"chkPrtR", Group::Protocol, 5}, {"chkDb", Group::Start, 3},
    {"cboScr", Group::Start, 4},
};

// Returns a reference, so the same lookup fills the controls when building and takes their values
// when saving. Start has only two slots: index 3 is recordResults and every other index is
// windowSize, so cboScr (Start 4) lands on windowSize.
long& boundValue(SettingsLine& line, const Binding& b) {
  switch (b.group) {
    case Group::Start: return b.index == 3 ? line.recordResults : line.windowSize;
    case Group::Testing: return line.testing[std::size_t(b.index - 1)];
    case Group::Protocol: break;
  }
  // Protocol falls through the switch to here, so indexes 1 to 5 reach protocol[0] to protocol[4].
  return line.protocol[std::size_t(b.index - 1)];
}

bool isCheckBox(const gui::Control& c) { return c.kind() == gui::Kind::CheckBox; }

// What a control shows for a stored value: check boxes ticked unless 0; a
// window size the list lacks shows as the screen, which it means.
int shownValue(const gui::Control& c, long value) {
  if (isCheckBox(c)) return value != 0 ? 1 : 0;
  // The combo's items are numbered 1 to 4, and 4 is the last one; a stored 0, 5 or negative value
  // shows as 4.
  if (c.name() == "cboScr" && (value < 1 || value > 4)) return 4;
  return int(value);
}

std::string t(const ClassicState& st, SettingsText id) { return st.text(id); }
std::string framed(const std::string& s) { return " " + s + " "; }

// Draws a one-pixel frame in the dark theme colour and, when a caption is given, a label over its
// top edge 9 pixels up. The label is 8 pixels wide per byte of the caption plus 16, so a 10-byte
// caption gets 96.
void addBox(gui::Window& w, const ClassicState& st, const std::string& name, int top, int left, int bottom,
            int right, const std::string& caption) {
  frame::addLabelFrame(w, name, top, left, bottom, right, 1, {st.colours[2], st.colours[2]});
  if (caption.empty()) return;
  // boxT and boxP get their own label names. boxN passes no caption and returns above, so only
  // boxD reaches LblDop.
  w.add({.name = name == "boxT" ? "Lblt" : name == "boxP" ? "Lblp" : "LblDop", .kind = gui::Kind::Label,
         .x = left + 10, .y = top - 9, .width = int(caption.size()) * 8 + 16, .height = 18,
         .caption = framed(caption),
         .fore = frame::guiColour(st.colours[2]), .back = frame::guiColour(kBack),
         .font = {.name = "Arial", .size = 10, .bold = true}});
}

}  // namespace

// The order of the tests matters. An empty box removes the password, and a box equal to the stored
// entry keeps it without checking the confirmation. For example typed " abc ", confirmation "abc"
// and current "" gives Set, while confirmation "abd" gives Mismatch.
PasswordChange passwordChange(const std::string& typed, const std::string& confirmation, const std::string& current) {
  const std::string now = text::trim(typed);
  if (now.empty()) return PasswordChange::Remove;
  if (now == current) return PasswordChange::Keep;
  if (text::trim(confirmation) == now) return PasswordChange::Set;
  return PasswordChange::Mismatch;
}

gui::Window& buildSettingsWindow(ClassicApp& app, const std::string& desktopFolder) {
  resources::init();
  frame::installButtonPainter();
  const ClassicState& st = app.st;
  const SettingsLine& line = st.settings;
  gui::Window& w = gui::defineWindow({.name = kWindow, .kind = gui::WindowKind::Modal, .width = kSettingsWidth,
                                      .height = kSettingsHeight, .title = st.appName, .caption = false,
                                      .sysMenu = false, .back = frame::guiColour(kBack), .icon = "VRKDI"});
  addWindowTop(w, "   " + t(st, SettingsText::WindowTitle));
  const gui::Font arial{.name = "Arial", .size = 9};

  // The testing box.
  addBox(w, st, "boxT", 45, 10, 540, 395, t(st, SettingsText::TestingBox));
  struct Choice {
    const char* frame;
    const char* group;
    SettingsText caption;
    std::vector<SettingsText> items;
    std::optional<SettingsText> tip;
    int y, height;
  };
  const Choice choices[] = {
      {"frm1", "rgMix", SettingsText::QuestionOrder,
       {SettingsText::OrderAsInTest, SettingsText::ShuffleNumberedInOrder, SettingsText::ShuffleNumberedAsInTest},
       SettingsText::ListAtRandom, 60, 100},
      {"frm2", "rgInd", SettingsText::AnsweredMarking,
       {SettingsText::NoMarking, SettingsText::AnsweredQuestion, SettingsText::RightWrong}, SettingsText::MarkingTip,
       165, 100},
      // The manual choice is not offered: the choice has the two values 1 and 2.
      {"frm3", "rgSel", SettingsText::QuestionChoice, {SettingsText::AllQuestions, SettingsText::ChooseAtRandom},
       std::nullopt, 270, 75},
  };
  for (const Choice& c : choices) {
    w.add({.name = c.frame, .kind = gui::Kind::Frame, .x = 20, .y = c.y, .width = 365, .height = c.height,
           .caption = framed(t(st, c.caption)), .font = arial});
    std::vector<std::string> items;
    for (SettingsText id : c.items) items.push_back(t(st, id));
    w.add({.name = c.group, .kind = gui::Kind::RadioGroup, .x = 30, .y = c.y + 18, .width = 345,
           .height = c.height - 24, .items = items, .font = arial, .tooltip = c.tip ? t(st, *c.tip) : ""});
  }
  struct Check {
    const char* name;
    SettingsText caption;
  };
  const Check testChecks[] = {{"chkTimer", SettingsText::TimeLimit},
                              {"chkAuto", SettingsText::AutoNextQuestion},
                              {"chkHint", SettingsText::AllowHint},
                              {"chkStat", SettingsText::ShowStatistics},
                              {"chkSect", SettingsText::ChooseSections}};
  for (int i = 0; i < 5; ++i)
    w.add({.name = testChecks[i].name, .kind = gui::Kind::CheckBox, .x = 20, .y = 355 + 27 * i, .width = 365,
           .height = 24, .caption = "  " + t(st, testChecks[i].caption), .font = arial});
  w.add({.name = "Lbl3", .kind = gui::Kind::Label, .x = 24, .y = 497, .width = 280, .height = 36,
         .caption = t(st, SettingsText::AttemptCount), .transparent = true, .font = arial});
  // Attempts run from 0 to 3 and are stored as Testing 5.
  w.add({.name = "SpRep", .kind = gui::Kind::Spinner, .x = 315, .y = 497, .width = 60, .height = 26, .min = 0,
         .max = 3, .font = {.name = "Arial", .size = 11}, .tooltip = t(st, SettingsText::AttemptCountTip)});

  // The protocol box.
  addBox(w, st, "boxP", 45, 405, 200, 790, t(st, SettingsText::ProtocolBox));
  const int protoRows[] = {62, 100};
  const char* protoChecks[] = {"chkPrtI", "chkPrtS"};
  const char* protoLabels[] = {"LblPrtI", "LblPrtS"};
  const char* protoSpins[] = {"SpPrtI", "SpPrtS"};
  const SettingsText protoKinds[] = {SettingsText::SingleProtocol, SettingsText::ListProtocol};
  for (int i = 0; i < 2; ++i) {
    const int y = protoRows[i];
    w.add({.name = protoChecks[i], .kind = gui::Kind::CheckBox, .x = 415, .y = y, .width = 230, .height = 26,
           .caption = t(st, protoKinds[i]), .font = arial});
    w.add({.name = protoLabels[i], .kind = gui::Kind::Label, .x = 655, .y = y + 4, .width = 60, .height = 20,
           .caption = t(st, SettingsText::Template), .transparent = true, .font = arial});
    // Template numbers run from 1 to 99 and are stored as Protocol 3 and 4.
    w.add({.name = protoSpins[i], .kind = gui::Kind::Spinner, .x = 720, .y = y, .width = 60, .height = 26, .min = 1,
           .max = 99, .font = {.name = "Times", .size = 11}, .tooltip = t(st, protoKinds[i])});
  }
  w.add({.name = "chkPrtR", .kind = gui::Kind::CheckBox, .x = 415, .y = 140, .width = 365, .height = 44,
         .caption = t(st, SettingsText::ReadOnlyProtocol), .font = arial});

  // The box "more": password, window size, results, desktop launcher.
  addBox(w, st, "boxD", 220, 405, 455, 790, t(st, SettingsText::MoreBox));
  w.add({.name = "frm4", .kind = gui::Kind::Frame, .x = 415, .y = 235, .width = 365, .height = 90,
         .caption = framed(t(st, SettingsText::AccessPassword)), .font = arial});
  w.add({.name = "Lbl7", .kind = gui::Kind::Label, .x = 425, .y = 258, .width = 170, .height = 22,
         .caption = t(st, SettingsText::EnterPassword), .transparent = true, .font = arial});
  // The box starts with the stored entry, so leaving it untouched compares equal to current in
  // passwordChange and keeps the password.
  w.add({.name = "txtP1", .kind = gui::Kind::TextBox, .x = 600, .y = 256, .width = 170, .height = 24,
         .caption = line.password, .mode = gui::TextMode::Password, .font = {.name = "Courier", .size = 11}});
  w.add({.name = "Lbl8", .kind = gui::Kind::Label, .x = 425, .y = 290, .width = 170, .height = 22,
         .caption = t(st, SettingsText::ConfirmPassword), .transparent = true, .font = arial});
  w.add({.name = "txtP2", .kind = gui::Kind::TextBox, .x = 600, .y = 288, .width = 170, .height = 24,
         .mode = gui::TextMode::Password, .font = {.name = "Courier", .size = 11}});
  w.add({.name = "Lbl16", .kind = gui::Kind::Label, .x = 415, .y = 340, .width = 200, .height = 36,
         .caption = t(st, SettingsText::WindowSize), .transparent = true, .font = arial});
  // The item order gives the stored numbers 1 to 4. The last item must stay the one that
  // shownValue falls back to.
  w.add({.name = "cboScr", .kind = gui::Kind::ComboBox, .x = 620, .y = 340, .width = 160, .height = 26,
         .items = {" 800 x 600", " 1024 x 768", " 1280 x 720", t(st, SettingsText::ScreenSize)}, .font = {.name = "Times", .size = 11}});
  w.add({.name = "chkDb", .kind = gui::Kind::CheckBox, .x = 415, .y = 385, .width = 365, .height = 24,
         .caption = t(st, SettingsText::WriteToDatabase), .font = arial});
  w.add({.name = "chkDT", .kind = gui::Kind::CheckBox, .x = 415, .y = 418, .width = 365, .height = 24,
         .caption = t(st, SettingsText::DesktopShortcut), .font = arial});

  // The fourth box: what the settings act on.
  addBox(w, st, "boxN", 465, 405, 540, 790, "");
  w.add({.name = "LblDescr", .kind = gui::Kind::Label, .x = 415, .y = 470, .width = 365, .height = 64,
         .caption = "\r\n" + t(st, SettingsText::ScopeNote), .fore = gui::Color{255, 0, 0}, .transparent = true,
         .align = gui::Align::Center, .font = arial});

  ClassicApp* a = &app;
  gui::Window* win = &w;
  // The save handler captures the app and window pointers and its own copy of the folder, so the
  // caller's string need not outlive the window.
  const std::string folder = desktopFolder;
  w.add({.name = "ButSave", .kind = gui::Kind::OwnerButton, .x = 540, .y = 550, .width = 120, .height = 20,
         .caption = st.text(ButtonText::Save), .font = arial, .cargo = kit::buttonCargo(kWindow, "ButSave"),
         .on = {.click = [a, win, folder] { saveSettingsWindow(*a, *win, folder); }}});
  w.add({.name = "ButCancel", .kind = gui::Kind::OwnerButton, .x = 670, .y = 550, .width = 120, .height = 20,
         .caption = st.text(ButtonText::Cancel), .font = arial,
         .cargo = kit::buttonCargo(kWindow, "ButCancel"), .on = {.click = [win] { win->close(); }}});

  // Works on a copy because boundValue takes a non-const line; the stored settings are not touched
  // while building.
  SettingsLine shown = line;
  for (const Binding& b : kBindings)
    if (gui::Control* c = w.control(b.control)) c->setNumber(shownValue(*c, boundValue(shown, b)));
  // The launcher box shows whether the file is there now; it is not stored in the settings line.
  if (gui::Control* c = w.control("chkDT")) c->setNumber(classicLinkExists(st, desktopFolder) ? 1 : 0);
  return w;
}

bool saveSettingsWindow(ClassicApp& app, gui::Window& w, const std::string& desktopFolder) {
  ClassicState& st = app.st;
  // A missing control reads as 0 or as an empty text instead of failing.
  auto number = [&w](const char* name) { return w.control(name) ? w.control(name)->number() : 0; };
  auto textOf = [&w](const char* name) { return w.control(name) ? w.control(name)->value() : std::string(); };
  // The desktop launcher follows its box first, also when the save then
  // stops at the password.
  setClassicLink(st, desktopFolder, number("chkDT") != 0);

  // Every change is made on a copy, so each return false below leaves st.settings as it was. The
  // launcher file has already been changed by then.
  SettingsLine next = st.settings;
  const std::string typed = textOf("txtP1");
  switch (passwordChange(typed, textOf("txtP2"), st.settings.password)) {
    case PasswordChange::Keep: break;
    case PasswordChange::Remove: next.password.clear(); break;
    case PasswordChange::Set: {
      // The trimmed password becomes the stored entry. When that fails, the save stops before the
      // file is written.
      std::optional<std::string> entry = common::makePasswordValue(text::trim(typed));
      if (!entry) {
        frame::showMessage(st.appName, "Пароль не удалось зашифровать; настройки не сохранены."_w);
        return false;
      }
      next.password = *entry;
      break;
    }
    // The message is the confirm-password caption itself, and the window stays open for another
    // try.
    case PasswordChange::Mismatch: frame::showMessage(st.appName, t(st, SettingsText::ConfirmPassword)); return false;
  }
  // Stamps the line with the time of this save.
  next.savedAt = settingsTimeNow();
  next.constant = 1;
  for (const Binding& b : kBindings) {
    const gui::Control* c = w.control(b.control);
    if (!c) continue;
    const int n = c->number();
    // A radio group or list with nothing chosen keeps the value it had.
    if (n == 0 && (c->kind() == gui::Kind::RadioGroup || c->kind() == gui::Kind::ComboBox)) continue;
    // Check boxes store 1 or 0 whatever number they report, while spinners and chosen items store
    // their number; for example SpRep at 3 sets testing[4] = 3.
    boundValue(next, b) = isCheckBox(*c) ? (n != 0 ? 1 : 0) : n;
  }
  // A file another station holds is told as busy; the window stays open with
  // what was chosen, so nothing is lost and the save may be tried again.
  if (const sys::Status written = writeSettingsFile(st.settingsFile, st.settingsKey, next); !written) {
    frame::showMessage(st.appName, settingsNotWrittenMessage(st, written) + "\r\nНастройки не сохранены."_s);
    return false;
  }
  // Only after the file is written do the new settings take effect and the window size is applied.
  st.settings = std::move(next);
  applyWindowSize(st);
  // Closing ends the w.run() call in openSettingsWindow.
  w.close(1);
  return true;
}

void openSettingsWindow(ClassicApp& app) {
  ClassicState& st = app.st;
  // The medium colour becomes the window's background while the window is built. It is put back on
  // both paths: after a refused password, and once building is done, before the window runs.
  const common::Colour previous = st.colours[1];
  st.colours[1] = kBack;
  // An empty folder in the app context means the user's desktop. It is resolved once here, so the
  // build and the save handler use the same folder.
  const std::string folder = app.desktopFolder.empty() ? sys::desktopFolder() : app.desktopFolder;
  // Any answer below 2 means refused, so the window is never built.
  if (askClassicAdminPassword(st) < 2) {
    st.colours[1] = previous;
    return;
  }
  gui::Window& w = buildSettingsWindow(app, folder);
  st.colours[1] = previous;
  w.center();
  w.run();
}

void SETPARAM(ClassicApp& app) { openSettingsWindow(app); }

bool SAVEINI(ClassicApp& app, gui::Window& w, const std::string& desktopFolder) {
  return saveSettingsWindow(app, w, desktopFolder);
}

}  // namespace velmora::edition51
