// The settings windows of both editions as a pupil meets them in a folder
// laid out for pupils and authors (`--group STATIONS --authors AUTHORS`):
// he knows the password, opens them, changes what they show and saves. Each
// save is told in the program's words, naming the file; the window stays
// open with what he set, and the files are as they were. Each window runs
// offscreen in a child process that has become the pupil. Runs as root;
// skipped otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/common/password_check.h"
#include "edition51/app/classic_state.h"
#include "edition51/frame/installation.h"
#include "edition51/frame/settings_line.h"
#include "edition51/ui/launcher.h"
#include "edition51/ui/settings_window.h"
#include "edition61/frame/program_state.h"
#include "edition61/frame/settings_record.h"
#include "edition61/results/ui/settings_pages.h"
#include "file_bytes.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/control_properties.h"
#include "platform/gui/test_driver.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "pupils_folder.h"

using namespace velmora;
using namespace velmora::text::literals;
namespace fs = std::filesystem;

namespace {

const std::string kPassword = "secret";

std::string text(const fs::path& p) { return sys::Path(p).text(); }

// Answers the password prompt with the password; the prompt's result.
void answerPassword(gui::TestDriver& d, int result) {
  d.answer("WinEdit", [&d](gui::Window&) {
    d.type("WinEdit", "Control_01", kPassword);
    d.press("WinEdit", "BUTTON_1");
  }, result);
}

// "" when the boxes said `expected`, else what they said.
std::string toldOtherwise(const std::vector<std::string>& said, const std::vector<std::string>& expected) {
  if (said == expected) return "";
  std::string report = "told:";
  for (const std::string& m : said) report += " \"" + m + "\"";
  return report + "; ";
}

class StationPupilsWindows : public ::testing::Test {
 protected:
  std::unique_ptr<velmora::testing::PupilsFolder> pupils;
  fs::path folder, home;

  void SetUp() override {
    if (!testutil::runningAsRoot()) GTEST_SKIP() << "needs root to lay the folder out and to become its users";
    ::umask(022);
    pupils = std::make_unique<velmora::testing::PupilsFolder>(4271);
    ASSERT_TRUE(pupils->ready);
    folder = pupils->folder;
    home = pupils->homeOf(pupils->pupil);
    // The author sets the password of both editions (the pupil knows it).
    EXPECT_EQ(pupils->as(pupils->author, [&] {
                dbf::Engine e;
                dbf::Table* sett = e.open(text(folder / "WRK" / "TPTL.dbf"), "SETT");
                if (!sett || !sett->lockTable()) return std::string("6.1 settings not writable");
                sett->set("PW_32", common::makePasswordValue(kPassword).value_or(""));
                sett->commit();
                sett->unlock();
                const std::string key = edition51::readInstallation(text(folder))->settingsKey;
                std::optional<edition51::SettingsLine> line =
                    edition51::readSettingsFile(text(folder / "Velmora.ini"), key);
                if (!line) return std::string("5.1 settings unread");
                line->password = common::makePasswordValue(kPassword).value_or("");
                return edition51::writeSettingsFile(text(folder / "Velmora.ini"), key, *line).ok()
                           ? std::string()
                           : std::string("5.1 settings not written");
              }),
              "");
  }

  // `work` as the pupil, offscreen: "" when it went as it expected.
  std::string asPupil(const std::function<std::string()>& work) const {
    return pupils->as(pupils->pupil, [&] {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      return work();
    });
  }
};

// Edition 6.1's settings dialog: the first page's save and a group added on
// the roster page are both refused and told; the dialog keeps the choice
// made and no desktop launcher is made for a record that was not saved.
TEST_F(StationPupilsWindows, APupilsSavesInThe61SettingsDialogAreToldAndLoseNothing) {
  const fs::path settings = folder / "WRK" / "TPTL.dbf", groups = folder / "WRK" / "GRP.dbf";
  const std::string settingsBefore = testutil::diskFileBytes(settings), groupsBefore = testutil::diskFileBytes(groups);
  EXPECT_EQ(asPupil([&] {
              std::string report;
              const auto fail = [&report](const std::string& what) { report += what + "; "; };
              gui::TestDriver d;
              std::vector<std::string> said;
              const auto answerMessage = [&] {
                d.answer("WinMsg", [&](gui::Window& w) {
                  said.push_back(gui::property(*w.control("lblMess"), "caption"));
                  d.press("WinMsg", "But2");
                }, 2);
              };
              answerPassword(d, 1);
              bool opened = false;
              d.answer("WinParam", [&](gui::Window&) {
                opened = true;
                if (!d.choose("WinParam", "rgMix", 3)) fail("no order chosen");
                if (!d.press("WinParam", "chkLnk2")) fail("no launcher ticked");
                answerMessage();
                if (!d.press("WinParam", "ButSave")) fail("no save");
                if (!gui::findWindow("WinParam")) return fail("the dialog closed");
                if (d.read("WinParam", "rgMix") != "3") fail("the order chosen is lost");
                if (d.read("WinParam", "chkLnk2") != "1") fail("the launcher's box is lost");
                if (!d.choose("WinParam", "Tab_1", 2)) fail("no roster page");
                d.answer("WinEdit", [&](gui::Window&) {
                  d.type("WinEdit", "Control_01", "Mine");
                  d.press("WinEdit", "BUTTON_1");
                }, 1);
                answerMessage();
                if (!d.chooseMenu("WinParam", "mnuGrpAdd")) fail("no group added");
              }, 0);
              const edition61::ProgramState st = edition61::makeProgramState(
                  (folder / "Velmora").string(), (home / "VR6").string(), 1280, 1024, "pupil", "PC");
              dbf::Engine engine;
              edition61::openSettings(st, engine, (home / "Desktop").string());
              if (!opened) fail("the dialog did not open");
              const std::string noAccess = "\r\n"_s + "Нет доступа к файлу"_s;
              report += toldOtherwise(said, {"Ошибка записи файла "_s + text(settings) + noAccess,
                                             "Ошибка записи файла "_s + text(groups) + noAccess});
              if (fs::exists(home / "Desktop" / "Velmora-KD (Тест).desktop")) fail("a launcher made");
              if (!d.faults().empty()) fail(d.faults().front());
              return report;
            }),
            "");
  EXPECT_EQ(testutil::diskFileBytes(settings), settingsBefore);
  EXPECT_EQ(testutil::diskFileBytes(groups), groupsBefore);
}

// Edition 5.1's settings window: the save is told with the settings file,
// the window stays open with the value set, and the line is as it was.
TEST_F(StationPupilsWindows, APupilsSaveInThe51SettingsWindowIsToldAndLosesNothing) {
  const fs::path line = folder / "Velmora.ini";
  const std::string before = testutil::diskFileBytes(line);
  EXPECT_EQ(asPupil([&] {
              std::string report;
              const auto fail = [&report](const std::string& what) { report += what + "; "; };
              edition51::ClassicApp app;
              const edition51::ClassicStartResult started = edition51::startUpClassic(
                  app.st, {(folder / "Velmora5").string(), (home / "VR5").string(), 1280, 1024});
              if (started.status != edition51::ClassicStart::Ready) return std::string("5.1 did not start");
              app.desktopFolder = (home / "Desktop").string();
              gui::TestDriver d;
              std::vector<std::string> said;
              answerPassword(d, 0);
              bool opened = false;
              d.answer("WinParam", [&](gui::Window&) {
                opened = true;
                gui::findControl("WinParam", "cboScr")->setNumber(3);
                d.answer("WinMsg", [&](gui::Window&) { said.push_back(d.read("WinMsg", "lblMess")); }, 2);
                if (!d.press("WinParam", "ButSave")) fail("no save");
                if (!gui::findWindow("WinParam")) return fail("the window closed");
                if (d.read("WinParam", "cboScr") != "3") fail("the size chosen is lost");
                d.press("WinParam", "ButCancel");
              }, 0);
              edition51::SETPARAM(app);
              if (!opened) fail("the window did not open");
              report += toldOtherwise(said, {"Файл настройки не записан: "_s + app.st.settingsFile + "\r\n"_s +
                                             "Настройки не сохранены."_s});
              if (app.st.settings.windowSize == 3) fail("the settings in force changed");
              if (!d.faults().empty()) fail(d.faults().front());
              return report;
            }),
            "");
  EXPECT_EQ(testutil::diskFileBytes(line), before);
}

}  // namespace
