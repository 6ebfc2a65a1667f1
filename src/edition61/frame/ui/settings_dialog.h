// The settings dialog WinParam: the settings record on its first page, the
// desktop launchers and the password link; its second and third pages (the
// roster and the installed tests) are filled by the caller's `pages`.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "edition61/frame/program_state.h"
#include "edition61/frame/settings_record.h"
#include "platform/dbf/dbf.h"

namespace velmora::gui {
class Window;
}

namespace velmora::edition61 {

inline constexpr const char* kWinParam = "WinParam";
inline constexpr const char* kParamTabs = "Tab_1";
inline constexpr int kRosterPage = 2;
inline constexpr int kTestsPage = 3;

// The five window-size choices of SIZE_SCR.
const std::vector<std::string>& windowSizeChoices();

// Fills the roster and tests pages of the built dialog (GRP and STD are
// open under their aliases).
using SettingsPages = std::function<void(gui::Window& winParam)>;

// Opens WRK/TPTL under SETT, asks the administrator password, opens GRP and
// STD, builds the dialog and runs it; every table it opened is closed when
// it ends. The launcher folder for the three launchers is the desktop's
// unless `linkFolder` is given.
void runSettingsDialog(const ProgramState& st, dbf::Engine& engine, const SettingsPages& pages = {},
                       const std::string& linkFolder = "");
// SETPARAM: opens the settings dialog after the password check.
void SETPARAM(const ProgramState& st, dbf::Engine& engine, const SettingsPages& pages = {},
              const std::string& linkFolder = "");

// The first page's values as the controls show them (the fields SAVEINI
// writes; the others as in `base`).
frame::Settings settingsFromDialog(const gui::Window& winParam, frame::Settings base);

// "Сохранить": the record under a whole-table lock (a refused lock is told
// and nothing is saved), then the desktop launchers.
void saveSettingsDialog(const ProgramState& st, dbf::Table& sett, const gui::Window& winParam,
                        const std::string& linkFolder = "");
// SAVEINI: saves the settings dialog's values and the desktop launchers.
void SAVEINI(const ProgramState& st, dbf::Table& sett, const gui::Window& winParam,
             const std::string& linkFolder = "");

}  // namespace velmora::edition61
