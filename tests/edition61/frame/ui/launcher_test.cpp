// The launcher through the test driver: its controls, the mode buttons and
// their entry points, the password before the editor, the missing-table and
// not-yet-available messages, Alt+X, the exit and the direct modes.
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "clock_wait.h"
#include "core/common/password_check.h"
#include "core/frame/table_lock.h"
#include "edition61/frame/settings_record.h"
#include "edition61/frame/ui/launcher.h"
#include "edition61/frame/work_tables.h"
#include "core/frame/ui/dialogs.h"
#include "edition61/frame/ui/lock_services.h"
#include "platform/dbf/station.h"
#include "platform/gui/test_driver.h"
#include "platform/sys/launch.h"
#include <QWidget>

#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "window_test_names.h"

using velmora::frame::LOCKTABLE;
using velmora::frame::modeUnavailableMessage;
using velmora::frame::openWebLink;
using velmora::frame::stopBoxLockServices;
using namespace velmora::edition61;
using velmora::testing_support::TempFolder;

namespace {

// A laid-out program folder with an App whose modes only record their calls in calls. The page
// view is turned off, so the launcher is built without it.
struct Program {
  TempFolder dir;
  App app;
  std::vector<std::string> calls;
  Program() {
    EXPECT_TRUE(layOutProgramFolder(dir.path.string()));
    fs::create_directories(dir.file("tmp"));
    app.st = makeProgramState(dir.file("Velmora"), dir.file("tmp"), 800, 600, "ann", "box");
    app.withBrowser = false;
    // The testing mode records itself and checks that the launcher was hidden and moved to y =
    // -500 before the mode ran.
    app.modes.testing = [this] {
      calls.push_back("testing");
      // The launcher is out of sight while a mode runs: above the screen
      // and hidden, since a window manager pulls a window onto the screen.
      EXPECT_EQ(gui::findWindow("WinSpl")->y(), -500);
      EXPECT_FALSE(gui::findWindow("WinSpl")->widget()->isVisible());
    };
    app.modes.editor = [this] {
      // Records whether alias SETT is open in the launcher's engine while the editor runs. "editor
      // SETT" means the launcher opened it beforehand.
      calls.push_back(std::string("editor ") + (app.engine.select("SETT") ? "SETT" : "-"));
      EXPECT_FALSE(gui::findWindow("WinSpl")->widget()->isVisible());
    };
    app.modes.settings = [this] { calls.push_back("settings"); };
  }
  // Writes a password value into the first TPTL record through a separate engine, so the launcher
  // meets a stored password on its own open.
  void setPassword(const std::string& pw) {
    dbf::Engine e;
    dbf::Table* t = e.open(dir.file("WRK/TPTL"), "SETT");
    ASSERT_TRUE(t);
    t->top();
    t->set("PW_32", *common::makePasswordValue(pw));
  }
  // Builds the launcher and runs it; `inside` acts while it is open.
  void run(TestDriver& d, std::optional<std::string_view> arg, std::function<void(Window&)> inside) {
    // answer is registered before runLauncher, because runLauncher does not return until the
    // launcher ends.
    buildLauncher(app);
    if (inside) d.answer("WinSpl", std::move(inside), 0);
    runLauncher(app, arg);
  }
};

}  // namespace

TEST(Launcher, ControlsAsLaidOut) {
  TestDriver d;
  Program p;
  p.run(d, std::nullopt, [&](Window& w) {
    EXPECT_EQ(w.width(), 530);
    EXPECT_EQ(w.height(), 280);
    EXPECT_NE(w.y(), -500) << "centred once shown";
    // Each caption is padded with spaces, and the converted caption must be 28 long, so the
    // padding is part of what is checked.
    const char* captions[] = {"        Тестирование        ", "        Редактор тестов     ",
                              "        Установка параметров", "        Завершение работы   "};
    const char* pictures[] = {"MTEST", "MEDIT", "MSET", "MEXIT"};
    for (int i = 0; i < 4; ++i) {
      const std::string name = "VRest_" + std::to_string(i + 1);
      EXPECT_EQ(d.read("WinSpl", name, "caption"), text::fromUtf8(captions[i]));
      EXPECT_EQ(d.read("WinSpl", name, "caption").size(), 28u);
      EXPECT_EQ(d.read("WinSpl", name, "cargo"), "1");
      EXPECT_EQ(d.read("WinSpl", name, "picture"), pictures[i]);
      EXPECT_EQ(d.read("WinSpl", name, "x"), "200");
      // The four buttons stack 60 apart from y = 20, at 20, 80, 140 and 200.
      EXPECT_EQ(d.read("WinSpl", name, "y"), std::to_string(20 + 60 * i));
      EXPECT_EQ(d.read("WinSpl", name, "width"), "320");
      EXPECT_EQ(d.read("WinSpl", name, "height"), "55");
    }
    EXPECT_EQ(d.read("WinSpl", "LblTit1", "caption"), "Velmora-KD");
    EXPECT_EQ(d.read("WinSpl", "LblTit2", "caption"), S("Универсальная тестирующая программа"_w));
    EXPECT_EQ(d.read("WinSpl", "lblWWW1", "caption"), p.app.st.testsAddress);
    EXPECT_EQ(d.read("WinSpl", "lblWWW1", "forecolor"), "35,80,130");
    EXPECT_EQ(d.read("WinSpl", "LblVL", "height"), "260");
    EXPECT_EQ(d.read("WinSpl", "lblMax4", "x"), "529");
  });
  // No control was pressed, so no mode may have run and the driver must have met no fault.
  EXPECT_TRUE(d.faults().empty());
  EXPECT_TRUE(p.calls.empty());
}

// The installation's default web address shows whole on the link: its
// caption, in the link's font, fits the link's width.
TEST(Launcher, LinkShowsTheWholeAddress) {
  TestDriver d;
  Program p;
  ASSERT_EQ(p.app.st.testsAddress, std::string(kDefaultTestsAddress));
  p.run(d, std::nullopt, [&](Window& w) {
    auto* link = qobject_cast<QLabel*>(w.control("lblWWW1")->widget());
    ASSERT_NE(link, nullptr);
    // The width is measured in the link's own font against its contents rectangle, so any margin
    // the label keeps counts against the address.
    EXPECT_LE(link->fontMetrics().horizontalAdvance(QString::fromStdString(p.app.st.testsAddress)),
              link->contentsRect().width());
    EXPECT_EQ(d.read("WinSpl", "lblWWW1", "width"), "320");
  });
}

// An address too long for the link even in its smallest font is cut at its
// end, never at its start, and shows whole as the link's tool tip.
TEST(Launcher, LongAddressIsCutAtItsEndWithTheWholeAddressAsItsTip) {
  TestDriver d;
  Program p;
  const std::string address = "https://tests.velmora.example/a/very/long/path/to/the/tests/page/of/this/school/index.html";
  p.app.st.testsAddress = address;
  p.run(d, std::nullopt, [&](Window& w) {
    auto* link = qobject_cast<QLabel*>(w.control("lblWWW1")->widget());
    ASSERT_NE(link, nullptr);
    const QString shown = link->text();
    EXPECT_LE(link->fontMetrics().horizontalAdvance(shown), link->contentsRect().width()) << shown.toStdString();
    // The start of the address must remain and the end gives way to a single ellipsis character
    // (U+2026). The tool tip still holds the whole address.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("https://tests.velmora"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(link->toolTip().toStdString(), address);
  });
}

TEST(Launcher, ButtonsCallTheModesAndTheLauncherComesBack) {
  TestDriver d;
  Program p;
  p.run(d, std::nullopt, [&](Window& w) {
    // press returns only after the testing mode has run. That is why the position and visibility
    // are checked again right after it.
    EXPECT_TRUE(d.press("WinSpl", "VRest_1"));
    EXPECT_NE(w.y(), -500) << "centred again after the mode";
    EXPECT_TRUE(w.widget()->isVisible()) << "shown again after the mode";
    // A close asked by the desktop does nothing, like the launcher's Alt+F4.
    EXPECT_TRUE(d.closeByUser("WinSpl"));
    ASSERT_TRUE(gui::findWindow("WinSpl"));
    EXPECT_TRUE(w.widget()->isVisible());
    // setPassword was not called, so the stored password is empty and the editor opens with no
    // prompt.
    EXPECT_TRUE(d.press("WinSpl", "VRest_2"));  // no password set: no prompt
    EXPECT_TRUE(d.press("WinSpl", "VRest_3"));
    EXPECT_TRUE(d.press("WinSpl", "VRest_1"));
    EXPECT_TRUE(gui::findWindow("WinSpl")) << "the launcher stays";
  });
  // The calls come in the order the buttons were pressed. The desktop close added nothing.
  EXPECT_EQ(p.calls, (std::vector<std::string>{"testing", "editor SETT", "settings", "testing"}));
  // The editor path closes SETT once the mode returns, and the mode is reset to None when the
  // launcher ends.
  EXPECT_FALSE(p.app.engine.select("SETT")) << "SETT is closed after the editor";
  EXPECT_EQ(p.app.st.mode, velmora::common::StartMode::None);
  EXPECT_TRUE(d.faults().empty());
}

TEST(Launcher, EditorOnlyAfterThePassword) {
  TestDriver d;
  Program p;
  p.setPassword("abc");
  p.run(d, std::nullopt, [&](Window&) {
    // Each answer is queued before the press that opens its window. This first one cancels the
    // prompt, so no editor call follows.
    d.answer("WinEdit", [&](Window&) { d.press("WinEdit", "BUTTON_2"); }, 0);  // cancelled
    d.press("WinSpl", "VRest_2");
    d.answer("WinEdit", [&](Window&) {
      d.type("WinEdit", "Control_01", "wrong");
      d.press("WinEdit", "BUTTON_1");
    }, 0);
    // A wrong password brings up one message window, which this answer closes.
    d.answer("WinMsg", 2);  // "Неверно введен пароль!"
    d.press("WinSpl", "VRest_2");
    d.answer("WinEdit", [&](Window&) {
      d.type("WinEdit", "Control_01", "abc");
      d.press("WinEdit", "BUTTON_1");
    }, 0);
    // Only this third press, after the correct password, reaches the editor, so calls holds a
    // single entry.
    d.press("WinSpl", "VRest_2");
  });
  EXPECT_EQ(p.calls, std::vector<std::string>{"editor SETT"});
  EXPECT_TRUE(d.faults().empty());
  // Every queued answer must have been used, which proves each prompt and message really appeared.
  EXPECT_EQ(d.pendingAnswers(), 0u);
}

TEST(Launcher, MissingTableOrModeGivesAMessage) {
  TestDriver d;
  Program p;
  fs::remove(p.dir.file("WRK/TSTDAY.dbf"));
  // With no settings mode set, its button shows the not-available message instead of calling
  // anything.
  p.app.modes.settings = nullptr;
  std::vector<std::string> shown;
  auto record = [&](Window&) { shown.push_back(d.read("WinMsg", "lblMess")); };
  p.run(d, std::nullopt, [&](Window&) {
    d.answer("WinMsg", record, 2);
    d.press("WinSpl", "VRest_1");
    d.answer("WinMsg", record, 2);
    d.press("WinSpl", "VRest_3");
    // TPTL is removed while the launcher is open, so the editor's button must check for its tables
    // at the moment it is pressed.
    fs::remove(p.dir.file("WRK/TPTL.dbf"));
    d.answer("WinMsg", record, 2);
    d.press("WinSpl", "VRest_2");
  });
  EXPECT_TRUE(p.calls.empty());
  ASSERT_EQ(shown.size(), 3u);
  // The messages arrive in press order: TSTDAY for testing, the unavailable settings mode, then
  // TPTL for the editor.
  EXPECT_EQ(shown[0], missingTableMessage("TSTDAY"));
  EXPECT_EQ(shown[1], modeUnavailableMessage("Установка параметров"_w));
  EXPECT_EQ(shown[2], missingTableMessage("TPTL"));
  EXPECT_TRUE(d.faults().empty());
}

TEST(Launcher, AltXEndsAtOnceAndTheExitButtonCleansUp) {
  for (bool altX : {true, false}) {
    TestDriver d;
    Program p;
    // Two working files end in .vrd in different case and one does not. The exit button is
    // expected to remove both .vrd files and keep the gif, while Alt+X ends without removing them.
    std::ofstream(p.dir.file("tmp/a.vrd")) << "x";
    std::ofstream(p.dir.file("tmp/B.VRD")) << "x";
    std::ofstream(p.dir.file("tmp/pic.gif")) << "x";
    p.run(d, std::nullopt, [&](Window&) {
      if (altX) {
        d.key("WinSpl", 'X', gui::key::Alt);
      } else {
        // Alt+F4 must leave the launcher open; only the exit button that follows ends it.
        d.key("WinSpl", gui::key::F4, gui::key::Alt);
        EXPECT_TRUE(gui::findWindow("WinSpl")) << "Alt+F4 does nothing";
        d.press("WinSpl", "VRest_4");
      }
      EXPECT_FALSE(gui::findWindow("WinSpl"));
    });
    EXPECT_EQ(fs::exists(p.dir.file("tmp/a.vrd")), altX);
    EXPECT_EQ(fs::exists(p.dir.file("tmp/B.VRD")), altX);
    EXPECT_TRUE(fs::exists(p.dir.file("tmp/pic.gif")));
  }
}

// The cases show the first argument picking a mode in any case and from its first letter alone: t
// for testing, g for the editor. Anything else, or no argument, opens the launcher.
TEST(Launcher, DirectModesFromTheFirstArgument) {
  struct Case {
    std::optional<std::string_view> arg;
    std::vector<std::string> calls;
    bool launcherShown;
  } cases[] = {
      {"test", {"testing"}, false}, {"Test", {"testing"}, false}, {"T", {"testing"}, false},
      {"gen", {"editor SETT"}, false}, {"G", {"editor SETT"}, false},
      {"x", {}, true}, {"", {}, true}, {std::nullopt, {}, true},
  };
  for (const Case& c : cases) {
    TestDriver d;
    Program p;
    bool shown = false;
    p.run(d, c.arg, [&](Window&) { shown = true; });
    EXPECT_EQ(p.calls, c.calls) << c.arg.value_or("(none)");
    EXPECT_EQ(shown, c.launcherShown) << c.arg.value_or("(none)");
    EXPECT_TRUE(gui::openWindows().empty()) << "no window is left";
    if (!c.launcherShown) {
      // The WinSpl answer queued by run is never used, because a direct mode ends without showing
      // the launcher.
      EXPECT_EQ(d.pendingAnswers(), 1u) << "the launcher never ran its loop";
    }
  }
}

TEST(Launcher, DirectEditorEndsWhenThePasswordIsCancelled) {
  TestDriver d;
  Program p;
  p.setPassword("abc");
  // The prompt is answered by cancelling, so the direct editor must end at once, leaving no window
  // and no open SETT.
  d.answer("WinEdit", [&](Window&) { d.press("WinEdit", "BUTTON_2"); }, 0);
  buildLauncher(p.app);
  runLauncher(p.app, "g");
  EXPECT_TRUE(p.calls.empty());
  EXPECT_TRUE(gui::openWindows().empty());
  EXPECT_FALSE(p.app.engine.select("SETT"));
  EXPECT_TRUE(d.faults().empty());
}

TEST(Launcher, WebLinkOpensOnlyWebAddresses) {
  TempFolder dir;
  const std::string log = dir.file("opened");
  const std::string script = dir.file("opener.sh");
  std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> " << log << "\n";
  fs::permissions(script, fs::perms::owner_all);
  sys::setOpener({script});
  EXPECT_TRUE(openWebLink("https://velmora.example/a b"));
  EXPECT_TRUE(openWebLink("http://x.example/"));
  // Only http and https addresses are handed to the opener. File paths, file URLs and script URLs
  // are refused.
  EXPECT_FALSE(openWebLink("file:///etc/passwd"));
  EXPECT_FALSE(openWebLink("/etc/passwd"));
  EXPECT_FALSE(openWebLink("javascript:alert(1)"));
  // The two accepted addresses with their newlines are 28 + 18 = 46 bytes, so reaching 40 means
  // both lines are present. The opens may finish in either order, hence the set.
  velmora::testutil::pollUntil([&] { return fs::exists(log) && fs::file_size(log) >= 40; });
  std::ifstream in(log);
  std::string a, b;
  std::getline(in, a);
  std::getline(in, b);
  std::set<std::string> got{a, b};
  EXPECT_EQ(got, (std::set<std::string>{"https://velmora.example/a b", "http://x.example/"}));
  // The default opener is restored, so later tests do not run the script.
  sys::setOpener({"xdg-open"});
}

TEST(Launcher, LocksHeldElsewhereAreReportedInTheStopBox) {
  TestDriver d;
  Program p;
  buildLauncher(p.app);
  const std::string file = p.dir.file("WRK/TPTL.dbf");
  // The other station locks TPTL whole and keeps holding it until the test joins it.
  velmora::testing_support::Station other([&](const std::function<void()>& ready) {
    dbf::Engine e;
    dbf::Table* t = e.open(file, "SETT");
    if (!t || !t->lockTable()) return 1;
    ready();
    return 0;
  });
  ASSERT_TRUE(other.waitReady());
  ASSERT_TRUE(p.app.engine.open(file, "SETT"));
  std::string shown;
  d.answer("WinMsg", [&](Window&) { shown = d.read("WinMsg", "LblTit", "caption") + "|" + d.read("WinMsg", "lblMess"); }, 2);
  // The lock attempt on SETT must fail while the other station holds the table. The stop box that
  // shows is answered with 2, and its title and message are captured.
  EXPECT_FALSE(LOCKTABLE(p.app.engine, {"SETT"}, 1, stopBoxLockServices()));
  EXPECT_EQ(shown, S("  Stop|Операция заблокирована другим пользователем. Повторите!"_w));
  EXPECT_EQ(other.join(), 0);
}

TEST(Launcher, EditorNotOpenedWhileTheSettingsTableIsHeldExclusively) {
  TestDriver d;
  Program p;
  const std::string file = p.dir.file("WRK/TPTL.dbf");
  velmora::testing_support::Station other([&](const std::function<void()>& ready) {
    dbf::Engine e;
    // shared=false opens the settings table exclusively, which is expected to stop the launcher
    // opening it for the editor.
    if (!e.open(file, "SETT", /*shared=*/false)) return 1;
    ready();
    return 0;
  });
  ASSERT_TRUE(other.waitReady());
  std::string shown;
  p.run(d, std::nullopt, [&](Window&) {
    d.answer("WinMsg", [&](Window&) { shown = d.read("WinMsg", "lblMess"); }, 2);
    d.press("WinSpl", "VRest_2");
  });
  // The editor's button must report the refused lock and never call the editor mode.
  EXPECT_EQ(shown, lockRefusedMessage());
  EXPECT_TRUE(p.calls.empty());
  EXPECT_EQ(other.join(), 0);
}
