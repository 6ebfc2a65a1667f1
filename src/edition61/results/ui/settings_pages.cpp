#include "edition61/results/ui/settings_pages.h"

#include <memory>

#include "edition61/frame/ui/settings_dialog.h"
#include "platform/gui/window.h"

namespace velmora::edition61 {

void openSettings(const ProgramState& st, dbf::Engine& engine, const std::string& linkFolder) {
  // The pages' state lives as long as the dialog: runSettingsDialog returns when it closes.
  std::unique_ptr<SettingsPagesSession> session;
  runSettingsDialog(
      st, engine,
      [&](gui::Window& w) {
        session.reset(new SettingsPagesSession{st, *engine.select("GRP"), *engine.select("STD"), w, {}, {}});
        buildRosterPage(*session);
        buildTestsPage(*session);
      },
      linkFolder);
}

}  // namespace velmora::edition61
