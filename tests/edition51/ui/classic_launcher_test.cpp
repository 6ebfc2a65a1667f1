// The classic launcher through the test driver: its controls, the mode
// buttons and their entry points, the launcher's two sizes, the password
// before the editor, a mode this build lacks, Alt+S and the exit, and the
// modes given on the command line.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "edition51/kit/button_sets.h"
#include "edition51/frame/installation.h"
#include "edition51/kit/classic_look.h"
#include "edition51/ui/launcher.h"
#include "fixture.h"
#include "core/frame/launcher_common.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"

namespace {

// Replaces the testing and editor modes with recorders, so each press or command-line mode is
// checked by the calls it made and the launcher's size at that moment.
struct Program : edition51::testing::ClassicFolder {
  std::vector<std::string> calls;
  std::vector<std::pair<int, int>> launcherSizes;  // while each mode ran
  Program() {
    auto size = [this] {
      const Window* w = gui::findWindow("WinSpl");
      // A launcher window that no longer exists is recorded as {-1, -1}, so a mode run after the
      // launcher closed shows up in the sizes instead of failing.
      launcherSizes.push_back(w ? std::pair{w->width(), w->height()} : std::pair{-1, -1});
    };
    app.modes.testing = [this, size] { calls.push_back("testing"); size(); };
    app.modes.editor = [this, size] { calls.push_back("editor"); size(); };
  }
  // Sets both the current and the command-line mode from the argument, builds the launcher, then
  // enters its loop; inside is queued first because the loop blocks until the launcher ends, and a
  // null inside queues nothing.
  void run(TestDriver& d, std::optional<std::string> arg, std::function<void(Window&)> inside) {
    app.st.mode = app.st.commandLineMode = classicDirectMode(arg);
    buildClassicLauncher(app);
    if (inside) d.answer("WinSpl", std::move(inside), 0);
    runClassicLauncher(app);
  }
};

}  // namespace

TEST(ClassicLauncher, ControlsAsLaidOut) {
  TestDriver d;
  Program p;
  p.run(d, std::nullopt, [&](Window& w) {
    EXPECT_EQ(w.width(), 510);
    EXPECT_EQ(w.height(), 160);
    EXPECT_EQ(d.read("WinSpl", "Lbl1", "caption"), "Velmora-KD");
    EXPECT_EQ(d.read("WinSpl", "Lbl1", "forecolor"), "180,200,230");
    EXPECT_EQ(d.read("WinSpl", "Lbl11", "forecolor"), "36,91,193");
    EXPECT_EQ(d.read("WinSpl", "Lbl11", "x"), "12");
    EXPECT_EQ(d.read("WinSpl", "LblVer", "caption"), S("Универсальная программа\r\nпроверки знаний"_w));
    struct Button {
      const char* name;
      std::string caption;
      int y;
    } buttons[] = {{"btnTest", S("Тестирование"_w), 25},
                   {"btnGen", S("Редактор тестов"_w), 51},
                   {"btnSet", S("Настройка программы"_w), 77},
                   {"btnCanc", S("Выход"_w), 103}};
    for (const Button& b : buttons) {
      EXPECT_EQ(d.read("WinSpl", b.name, "caption"), b.caption);
      EXPECT_EQ(d.read("WinSpl", b.name, "x"), "280");
      EXPECT_EQ(d.read("WinSpl", b.name, "y"), std::to_string(b.y));
      EXPECT_EQ(d.read("WinSpl", b.name, "width"), "200");
      EXPECT_EQ(d.read("WinSpl", b.name, "cargo"), "") << "painted with the first style row";
    }
    EXPECT_EQ(d.read("WinSpl", "btnWWW", "caption"), "https://velmora.example/");
    EXPECT_EQ(d.read("WinSpl", "btnWWW", "cargo"), "2");
    EXPECT_EQ(d.read("WinSpl", "btnWWW", "y"), "128");
    // The frame lines sit on the last column and row of the 510 by 160 window: 510 - 1 = 509 and
    // 160 - 1 = 159.
    EXPECT_EQ(d.read("WinSpl", "lblW4", "x"), "509") << "the frame's right side";
    EXPECT_EQ(d.read("WinSpl", "lblW3", "y"), "159") << "the frame's bottom side";
  });
  EXPECT_TRUE(d.faults().empty());
}

// The installation's default web address shows whole on the link button: its
// caption, in the button's font, fits the width the painter gives it.
TEST(ClassicLauncher, LinkShowsTheWholeAddress) {
  TestDriver d;
  Program p;
  ASSERT_EQ(p.app.st.webAddress, std::string(kDefaultWebAddress));
  p.run(d, std::nullopt, [&](Window& w) {
    QWidget* link = w.control("btnWWW")->widget();
    const QString caption = QString::fromStdString(p.app.st.webAddress);
    // The caption's width in the font the widget actually has must fit the button's width less 2
    // pixels.
    EXPECT_LE(link->fontMetrics().horizontalAdvance(caption), std::stoi(d.read("WinSpl", "btnWWW", "width")) - 2)
        << "font size " << d.read("WinSpl", "btnWWW", "fontsize");
    EXPECT_EQ(d.read("WinSpl", "btnWWW", "fontname"), "Courier");
    EXPECT_EQ(d.read("WinSpl", "btnWWW", "width"), "200");
  });
}

// An address too long for the link button even in its smallest font shows
// whole as the button's tool tip (the button paints it cut at its end: the
// gui layer's tests show that).
TEST(ClassicLauncher, LongAddressShowsWholeAsItsTip) {
  TestDriver d;
  Program p;
  // With this address the button ends at font size 6 and still keeps the whole address as its
  // caption and tool tip.
  const std::string address = "https://tests.velmora.example/a/very/long/path/to/the/tests/page/of/this/school/index.html";
  p.app.st.webAddress = address;
  p.run(d, std::nullopt, [&](Window& w) {
    EXPECT_EQ(w.control("btnWWW")->widget()->toolTip().toStdString(), address);
    EXPECT_EQ(d.read("WinSpl", "btnWWW", "fontsize"), "6");
    EXPECT_EQ(d.read("WinSpl", "btnWWW", "caption"), address);
  });
}

// Each mode returns to the launcher loop, so three presses give three recorded calls in order.
TEST(ClassicLauncher, ModesRunWithTheLauncherShrunkAndItComesBack) {
  TestDriver d;
  Program p;
  p.run(d, std::nullopt, [&](Window& w) {
    EXPECT_TRUE(d.press("WinSpl", "btnTest"));
    EXPECT_EQ(w.width(), 510);
    EXPECT_EQ(w.height(), 160);
    EXPECT_TRUE(d.press("WinSpl", "btnGen"));  // no password: no prompt
    EXPECT_TRUE(d.press("WinSpl", "btnTest"));
    EXPECT_TRUE(gui::findWindow("WinSpl")) << "the launcher stays";
  });
  EXPECT_EQ(p.calls, (std::vector<std::string>{"testing", "editor", "testing"}));
  // Each mode saw the launcher shrunk to 1 by 2, while the checks right after the first press find
  // it back at 510 by 160.
  EXPECT_EQ(p.launcherSizes, (std::vector<std::pair<int, int>>(3, {1, 2})));
  // Once the loop ends the start mode is None again.
  EXPECT_EQ(p.app.st.mode, common::StartMode::None);
  EXPECT_TRUE(d.faults().empty());
}

TEST(ClassicLauncher, EditorOnlyAfterThePassword) {
  TestDriver d;
  Program p;
  p.setPassword("abc");
  std::vector<std::string> said;
  p.run(d, std::nullopt, [&](Window&) {
    // BUTTON_2 cancels the prompt: the editor does not run and no message follows.
    d.answer("WinEdit", [&](Window&) { d.press("WinEdit", "BUTTON_2"); }, 0);  // cancelled: no message
    d.press("WinSpl", "btnGen");
    // Both attempts fail, since "xabcx" contains the password but is not equal to it; each failure
    // shows one message and leaves the editor closed.
    for (const char* typed : {"wrong", "xabcx"}) {
      d.answer("WinEdit", [&](Window&) {
        d.type("WinEdit", "Control_01", typed);
        d.press("WinEdit", "BUTTON_1");
      }, 0);
      d.answer("WinMsg", [&](Window&) { said.push_back(d.read("WinMsg", "lblMess")); }, 2);
      d.press("WinSpl", "btnGen");
    }
    d.answer("WinEdit", [&](Window&) {
      EXPECT_EQ(d.read("WinEdit", "lblTit").find(S("Вход с паролем"_w)) != std::string::npos, true);
      // Blanks around the typed password are ignored, so this entry opens the editor, the only
      // call recorded.
      d.type("WinEdit", "Control_01", "  abc ");
      d.press("WinEdit", "BUTTON_1");
    }, 0);
    d.press("WinSpl", "btnGen");
  });
  EXPECT_EQ(p.calls, std::vector<std::string>{"editor"});
  EXPECT_EQ(said, std::vector<std::string>(2, S("Неверно введен пароль \r\nДоступ запрещен "_w)));
  EXPECT_TRUE(d.faults().empty());
  EXPECT_EQ(d.pendingAnswers(), 0u);
}

TEST(ClassicLauncher, MissingModeGivesTheMessage) {
  TestDriver d;
  Program p;
  // With no mode entry points, each button shows the unavailable message built from its own
  // caption.
  p.app.modes = {};
  std::vector<std::string> shown;
  p.run(d, std::nullopt, [&](Window&) {
    for (const char* button : {"btnTest", "btnGen"}) {
      d.answer("WinMsg", [&](Window&) { shown.push_back(d.read("WinMsg", "lblMess")); }, 2);
      d.press("WinSpl", button);
    }
  });
  EXPECT_EQ(shown, (std::vector<std::string>{frame::modeUnavailableMessage("Тестирование"_w),
                                             frame::modeUnavailableMessage("Редактор тестов"_w)}));
  EXPECT_TRUE(d.faults().empty());
}

TEST(ClassicLauncher, AltSOpensTheSettingsAfterThePasswordAndTheExitCleansUp) {
  TestDriver d;
  Program p;
  p.setPassword("pw");
  // The exit is expected to remove the .vrd file from the work folder and keep the picture.
  std::ofstream(p.dir.file("work/a.vrd")) << "x";
  std::ofstream(p.dir.file("work/pic.gif")) << "x";
  bool settingsShown = false;
  p.run(d, std::nullopt, [&](Window&) {
    d.answer("WinEdit", [&](Window&) {
      d.type("WinEdit", "Control_01", "pw");
      d.press("WinEdit", "BUTTON_1");
    }, 0);
    d.answer("WinParam", [&](Window&) { settingsShown = true; }, 0);
    // Alt+S passes through the same password prompt as the editor before the settings window
    // opens.
    d.key("WinSpl", 'S', gui::key::Alt);
    d.key("WinSpl", gui::key::F4, gui::key::Alt);
    EXPECT_TRUE(gui::findWindow("WinSpl")) << "Alt+F4 does nothing";
    // Only the exit button closes the launcher; the loop then returns, and the file checks below
    // see what the exit left.
    d.press("WinSpl", "btnCanc");
    EXPECT_FALSE(gui::findWindow("WinSpl"));
  });
  EXPECT_TRUE(settingsShown);
  EXPECT_FALSE(fs::exists(p.dir.file("work/a.vrd")));
  EXPECT_TRUE(fs::exists(p.dir.file("work/pic.gif")));
  EXPECT_TRUE(d.faults().empty());
}

TEST(ClassicLauncher, DirectModesFromTheFirstArgument) {
  struct Case {
    std::optional<std::string> arg;
    bool password;      // a password is set and the prompt is cancelled
    std::vector<std::string> calls;
    bool launcherShown;  // the launcher runs its loop
  } cases[] = {
      {"test", false, {"testing"}, false}, {"T", false, {"testing"}, false},
      {"Gen", false, {"editor"}, false},   {"g", true, {}, false},
      {"i", false, {}, true},              {"I", false, {}, true},
      {"x", false, {}, true},              {std::nullopt, false, {}, true},
  };
  // As the cases show, t or T in the first letter starts testing and g or G the editor, each
  // ending the program afterwards; i, x and no argument show the launcher, and a cancelled
  // password prompt runs no mode and shows no launcher.
  for (const Case& c : cases) {
    TestDriver d;
    Program p;
    if (c.password) {
      p.setPassword("pw");
      d.answer("WinEdit", [&](Window&) { d.press("WinEdit", "BUTTON_2"); }, 0);
    }
    bool shown = false;
    // When the launcher is expected, its answer sets shown; a launcher that never appeared would
    // leave that answer pending.
    p.run(d, c.arg, c.launcherShown ? std::function<void(Window&)>([&](Window&) { shown = true; }) : nullptr);
    const std::string name = c.arg.value_or("(none)");
    EXPECT_EQ(p.calls, c.calls) << name;
    EXPECT_EQ(shown, c.launcherShown) << name;
    if (!c.launcherShown) {
      EXPECT_FALSE(gui::findWindow("WinSpl")) << name << ": the program ends after the mode";
    }
    EXPECT_TRUE(d.faults().empty()) << name;
    EXPECT_EQ(d.pendingAnswers(), 0u) << name;
  }
}

TEST(ClassicLauncher, ButtonsArePaintedWithTheStartSetAgainAfterTheEditor) {
  TestDriver d;
  Program p;
  edition51::kit::useClassicLook();
  edition51::kit::useStartSet();
  // Events are processed before the grab so a new button set is painted, and converting to RGB32
  // lets the images be compared pixel by pixel.
  auto shot = [] {
    gui::processEvents();
    return gui::findControl("WinSpl", "btnTest")->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  QImage before, during, after;
  // The editor puts its own button set in place while it is open.
  p.app.modes.editor = [&] {
    edition51::kit::useEditorSet();
    gui::Window* w = gui::findWindow("WinSpl");
    // The launcher is restored to full size only to take a readable shot, then shrunk back to 1 by
    // 2 so it returns as it would from any mode.
    w->resize(edition51::kLauncherWidth, edition51::kLauncherHeight);
    during = shot();
    w->resize(1, 2);
  };
  p.run(d, std::nullopt, [&](Window&) {
    before = shot();
    EXPECT_TRUE(d.press("WinSpl", "btnGen"));
    after = shot();
  });
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(during.isNull());
  // The start set's first row begins dark blue at the top edge (the editor
  // set's begins light blue, {130, 170, 230}).
  const int mid = before.width() / 2;
  const QRgb top = before.pixel(mid, 1);
  // The middle pixel of the top edge must lie within a summed channel distance of 20 from the
  // start set's top colour.
  EXPECT_LE(std::abs(qRed(top) - 36) + std::abs(qGreen(top) - 91) + std::abs(qBlue(top) - 193), 20);
  EXPECT_NE(during.pixel(mid, before.height() / 2), before.pixel(mid, before.height() / 2))
      << "the editor set paints the launcher's buttons otherwise";
  // Exact equality with the first shot shows the start set is back in place after the editor mode
  // returns.
  EXPECT_EQ(after, before) << "the launcher's buttons are the start set's again";
  EXPECT_TRUE(d.faults().empty());
}
