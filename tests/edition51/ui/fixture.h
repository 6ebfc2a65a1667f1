// A classic program folder for the window tests: the installation values,
// the settings line written with its key, the state read back, and a desktop
// folder of its own.
#pragma once
#include <filesystem>

#include "edition51/app/classic_state.h"
#include "edition51/ui/launcher.h"
#include "core/common/password_check.h"
#include "platform/dbf/station.h"
#include "window_test_names.h"

using namespace velmora::edition51;

namespace velmora::edition51::testing {

struct ClassicFolder {
  velmora::testing_support::TempFolder dir;
  ClassicApp app;
  ClassicFolder() {
    EXPECT_TRUE(ensureInstallation(dir.path.string()));
    std::filesystem::create_directories(dir.file("work"));
    std::filesystem::create_directories(dir.file("desk"));
    app.st.settingsKey = readInstallation(dir.path.string())->settingsKey;
    setClassicFolders(app.st, dir.file("Velmora5"), dir.file("work"));
    app.st.webAddress = "https://velmora.example/";
    app.desktopFolder = dir.file("desk");
    save();
  }
  // Writes the settings in force to the file, as a save does.
  void save() { EXPECT_TRUE(writeSettingsFile(app.st.settingsFile, app.st.settingsKey, app.st.settings)); }
  void setPassword(const std::string& pw) {
    app.st.settings.password = *common::makePasswordValue(pw);
    save();
  }
  SettingsLine stored() const { return *readSettingsFile(app.st.settingsFile, app.st.settingsKey); }
};

}  // namespace velmora::edition51::testing
