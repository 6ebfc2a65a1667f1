// The classic edition's settings window WinParam: every value of the
// settings line on one page, the administrator password and the desktop
// launcher; saved through the settings line, opened after the password
// prompt.
#pragma once
#include <string>

#include "edition51/ui/launcher.h"

namespace velmora::gui {
class Window;
}

namespace velmora::edition51 {

inline constexpr int kSettingsWidth = 800, kSettingsHeight = 580;

// The password prompt, then the modal settings window; returns when it
// closes. The medium theme colour is the window's own while it is built
// and the previous one afterwards, whichever way this ends.
void openSettingsWindow(ClassicApp& app);
// SETPARAM: opens the settings window after the password prompt.
void SETPARAM(ClassicApp& app);

// Builds WinParam (not shown) from the settings in force; the desktop
// launcher box is ticked when the launcher exists in `desktopFolder`.
gui::Window& buildSettingsWindow(ClassicApp& app, const std::string& desktopFolder);

// What the password box asks for on save.
enum class PasswordChange { Keep, Remove, Set, Mismatch };
// typed: the password box; confirmation: the second box; current: the
// stored entry. Both boxes are taken without blanks around them.
PasswordChange passwordChange(const std::string& typed, const std::string& confirmation, const std::string& current);

// The save button: the desktop launcher first (as ticked), then the
// password step, the values of every control and the settings file. True
// when the line was written: the settings in force are the new ones and the
// window is closed. False leaves the window open as typed, after a message
// (password confirmation differs, or the file could not be written).
bool saveSettingsWindow(ClassicApp& app, gui::Window& winParam, const std::string& desktopFolder);
// SAVEINI: saves the settings window's values, the password and the desktop launcher.
bool SAVEINI(ClassicApp& app, gui::Window& winParam, const std::string& desktopFolder);

}  // namespace velmora::edition51
