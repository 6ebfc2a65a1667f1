// The classic settings window: every control shows its value of the
// settings line and a save writes every control back; the password box's
// four outcomes; the desktop launcher follows its box even when the save
// stops; a file that cannot be written is reported; the theme colour is
// the old one whatever way the window ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "edition51/ui/desktop_link.h"
#include "edition51/ui/settings_window.h"
#include "fixture.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"

namespace {

using Folder = edition51::testing::ClassicFolder;

// Every bound control with two values to show and to save: `a` is the
// value put in the line before the window opens, `b` the value set in the
// window before saving, and where each lands in the line.
struct Bound {
  const char* control;
  int a, b;
  std::function<long&(SettingsLine&)> field;
};
const std::vector<Bound>& boundControls() {
  static const std::vector<Bound> rows = {
      {"rgMix", 2, 3, [](SettingsLine& l) -> long& { return l.testing[0]; }},
      {"rgInd", 3, 1, [](SettingsLine& l) -> long& { return l.testing[1]; }},
      {"rgSel", 2, 1, [](SettingsLine& l) -> long& { return l.testing[2]; }},
      {"chkTimer", 1, 0, [](SettingsLine& l) -> long& { return l.testing[3]; }},
      {"SpRep", 3, 0, [](SettingsLine& l) -> long& { return l.testing[4]; }},
      {"chkAuto", 1, 0, [](SettingsLine& l) -> long& { return l.testing[5]; }},
      {"chkHint", 1, 0, [](SettingsLine& l) -> long& { return l.testing[6]; }},
      {"chkStat", 0, 1, [](SettingsLine& l) -> long& { return l.testing[7]; }},
      {"chkSect", 1, 0, [](SettingsLine& l) -> long& { return l.testing[8]; }},
      {"chkPrtI", 1, 0, [](SettingsLine& l) -> long& { return l.protocol[0]; }},
      {"chkPrtS", 0, 1, [](SettingsLine& l) -> long& { return l.protocol[1]; }},
      {"SpPrtI", 7, 99, [](SettingsLine& l) -> long& { return l.protocol[2]; }},
      {"SpPrtS", 42, 1, [](SettingsLine& l) -> long& { return l.protocol[3]; }},
      {"chkPrtR", 1, 0, [](SettingsLine& l) -> long& { return l.protocol[4]; }},
      {"chkDb", 1, 0, [](SettingsLine& l) -> long& { return l.recordResults; }},
      {"cboScr", 3, 2, [](SettingsLine& l) -> long& { return l.windowSize; }},
  };
  return rows;
}

// Opens the window on the settings in force and runs `inside` in it.
void openWindow(Folder& f, TestDriver& d, std::function<void(Window&)> inside) {
  Window& w = buildSettingsWindow(f.app, f.app.desktopFolder);
  d.answer("WinParam", std::move(inside), 0);
  w.run();
}

}  // namespace

TEST(ClassicSettingsWindow, EveryControlShowsAndSavesItsValue) {
  TestDriver d;
  Folder f;
  // A screen that holds a 1024 x 768 window (no size passes the screen).
  f.app.st.screenWidth = 1280;
  f.app.st.screenHeight = 1024;
  for (const Bound& b : boundControls()) b.field(f.app.st.settings) = b.a;
  f.app.st.settings.savedAt = "01.01.2000  00:00:00";
  f.save();
  int result = -1;
  Window& w = buildSettingsWindow(f.app, f.app.desktopFolder);
  EXPECT_EQ(w.width(), 800);
  EXPECT_EQ(w.height(), 580);
  d.answer("WinParam", [&](Window&) {
    for (const Bound& b : boundControls()) {
      EXPECT_EQ(d.read("WinParam", b.control), std::to_string(b.a)) << b.control << " shows the line";
      gui::Control* c = gui::findControl("WinParam", b.control);
      ASSERT_TRUE(c);
      // Check boxes are clicked as a person does; the others take the value.
      if (c->kind() == gui::Kind::CheckBox) d.press("WinParam", b.control);
      else c->setNumber(b.b);
    }
    d.press("WinParam", "ButSave");
  }, 0);
  result = w.run();
  EXPECT_EQ(result, 1) << "the save closed the window";
  SettingsLine stored = f.stored();
  for (const Bound& b : boundControls()) {
    EXPECT_EQ(b.field(stored), b.b) << b.control << " saved";
    EXPECT_EQ(b.field(f.app.st.settings), b.b) << b.control << " in force";
  }
  EXPECT_EQ(stored.constant, 1);
  EXPECT_NE(stored.savedAt, "01.01.2000  00:00:00") << "a save stamps the time";
  EXPECT_EQ(f.app.st.widthScale, 1.28) << "the new window size is in force";
  EXPECT_TRUE(d.faults().empty());
}

TEST(ClassicSettingsWindow, CaptionsAndTheManualChoiceLeftOut) {
  TestDriver d;
  Folder f;
  openWindow(f, d, [&](Window&) {
    EXPECT_EQ(d.read("WinParam", "LblWin"), std::string("   Настройка программы"_w));
    EXPECT_EQ(d.read("WinParam", "rgSel", "items"), std::string("Все вопросы\r\nВыбрать случайным образом"_w));
    EXPECT_EQ(d.read("WinParam", "cboScr", "items"),
              std::string(" 800 x 600\r\n 1024 x 768\r\n 1280 x 720\r\nРазмер экрана"_w));
    EXPECT_EQ(d.read("WinParam", "chkTimer", "caption"), std::string("  Установить ограничение времени"_w));
    EXPECT_EQ(d.read("WinParam", "ButSave", "caption"), std::string("Сохранить "_w));
    EXPECT_EQ(d.read("WinParam", "LblDescr", "forecolor"), "255,0,0");
  });
  EXPECT_TRUE(d.faults().empty());
}

TEST(ClassicSettingsWindow, PasswordBoxOutcomes) {
  struct Case {
    const char* name;
    std::optional<std::string> typed, confirmation;  // nullopt: left as the window put it
    bool saved;
    std::optional<std::string> admits;  // a password the new entry admits; "" = no password
  } cases[] = {
      {"unchanged", std::nullopt, std::nullopt, true, "old"},
      {"cleared", "", "", true, ""},
      {"blanks only", "   ", "", true, ""},
      {"new with blank in confirmation", "new", "new ", true, "new"},
      {"confirmation differs", "new", "nev", false, "old"},
  };
  for (const Case& c : cases) {
    TestDriver d;
    Folder f;
    f.setPassword("old");
    const std::string before = f.app.st.settings.password;
    std::vector<std::string> said;
    openWindow(f, d, [&](Window&) {
      if (c.typed) gui::findControl("WinParam", "txtP1")->setValue(*c.typed);
      if (c.confirmation) d.type("WinParam", "txtP2", *c.confirmation);
      d.answer("WinMsg", [&](Window&) { said.push_back(d.read("WinMsg", "lblMess")); }, 2);
      d.press("WinParam", "ButSave");
      EXPECT_EQ(gui::findWindow("WinParam") != nullptr, !c.saved) << c.name;
      if (!c.saved) d.press("WinParam", "ButCancel");
    });
    const SettingsLine stored = f.stored();
    if (!c.saved) {
      EXPECT_EQ(said, std::vector<std::string>{std::string("Подтверждение пароля"_w)}) << c.name;
      EXPECT_EQ(stored.password, before) << c.name;
    } else {
      EXPECT_EQ(d.pendingAnswers(), 1u) << c.name << ": no message";
      if (c.admits->empty()) {
        EXPECT_TRUE(stored.password.empty()) << c.name;
      } else {
        EXPECT_TRUE(settingsPasswordAdmits(stored.password, *c.admits)) << c.name;
      }
      if (!c.typed) {
        EXPECT_EQ(stored.password, before) << c.name << ": the entry is kept as it was";
      }
    }
    EXPECT_EQ(f.app.st.settings.password, stored.password) << c.name;
  }
}

TEST(ClassicSettingsWindow, DesktopLauncherFollowsItsBoxEvenWhenTheSaveStops) {
  TestDriver d;
  Folder f;
  const std::string file = classicLinkFile(f.app.st, f.app.desktopFolder);
  openWindow(f, d, [&](Window&) {
    EXPECT_EQ(d.read("WinParam", "chkDT"), "0");
    d.press("WinParam", "chkDT");
    d.press("WinParam", "ButSave");
  });
  ASSERT_TRUE(fs::exists(file));
  std::string text;
  {
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_NE(text.find("Velmora-KD v5.1"), std::string::npos);
  EXPECT_NE(text.find("Path=" + f.app.st.appFolder), std::string::npos);
  // The icon is the picture the program folder ships, not the program.
  EXPECT_NE(text.find("Icon=" + f.app.st.appFolder + "/Velmora.png\n"), std::string::npos) << text;

  // Unticked, with a password whose confirmation differs: the launcher goes,
  // the line stays.
  openWindow(f, d, [&](Window&) {
    EXPECT_EQ(d.read("WinParam", "chkDT"), "1");
    d.press("WinParam", "chkDT");
    d.type("WinParam", "txtP1", "a");
    d.answer("WinMsg", 2);
    d.press("WinParam", "ButSave");
    d.press("WinParam", "ButCancel");
  });
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(f.stored().password.empty());
  EXPECT_TRUE(d.faults().empty());
}

TEST(ClassicSettingsWindow, AFileThatCannotBeWrittenIsReportedAndNothingChanges) {
  TestDriver d;
  Folder f;
  f.app.st.settingsFile = f.dir.file("no-such-folder/Velmora.ini");
  std::vector<std::string> said;
  openWindow(f, d, [&](Window&) {
    gui::findControl("WinParam", "cboScr")->setNumber(3);
    d.answer("WinMsg", [&](Window&) { said.push_back(d.read("WinMsg", "lblMess")); }, 2);
    d.press("WinParam", "ButSave");
    EXPECT_TRUE(gui::findWindow("WinParam")) << "the window stays open as typed";
    EXPECT_EQ(d.read("WinParam", "cboScr"), "3");
    d.press("WinParam", "ButCancel");
  });
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(f.app.st.settingsFile), std::string::npos);
  EXPECT_EQ(f.app.st.settings.windowSize, 1) << "the settings in force are unchanged";
  EXPECT_TRUE(d.faults().empty());
}

TEST(ClassicSettingsWindow, ThemeColourIsRestoredAfterARefusedPassword) {
  TestDriver d;
  Folder f;
  f.setPassword("pw");
  const common::Colour before = f.app.st.colours[1];
  d.answer("WinEdit", [&](Window&) {
    d.type("WinEdit", "Control_01", "no");
    d.press("WinEdit", "BUTTON_1");
  }, 0);
  d.answer("WinMsg", 2);
  SETPARAM(f.app);
  EXPECT_EQ(f.app.st.colours[1], before);
  EXPECT_FALSE(gui::findWindow("WinParam"));
  EXPECT_TRUE(d.faults().empty());
  EXPECT_EQ(d.pendingAnswers(), 0u);
}
