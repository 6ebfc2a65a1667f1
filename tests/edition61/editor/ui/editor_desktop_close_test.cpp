// The editor's window under a real window manager: a close the desktop asks
// for (the manager's close message, as its close button and its Alt+F4 send)
// with unsaved edits in the page asks "Сохранить изменения ?" first; without
// edits the window just goes. The program makes its own desktop; it skips
// only without an X server.
#include <QApplication>
#include <QWidget>
#include <sstream>

#include "desktop_engine_main.h"
#include "edition61/editor/ui/editor_fixture.h"
#include "screen_shot.h"

namespace {

using velmora::testing::desktop;

class EditorOnDesktop : public EditorWindow {
 protected:
  // The editor's window, once the manager took it; its X window id.
  unsigned long managedEditor() {
    session->WinGen->activate();
    const unsigned long id = session->WinGen->widget()->winId();
    const bool taken = velmora::testing::waitOnDesktop([&] {
      std::ostringstream cmd;
      cmd << "xprop -root _NET_CLIENT_LIST | grep -qi 0x" << std::hex << id;
      return desktop->run(cmd.str()) == 0;
    });
    EXPECT_TRUE(taken) << "the manager never took the editor's window";
    return id;
  }
  int closeByManager(unsigned long id) {
    std::ostringstream close;
    close << "wmctrl -i -c 0x" << std::hex << id;
    return desktop->run(close.str());
  }
  // The question recorded and answered by `button` ("But1" Да), or closed
  // without a choice.
  void answerQuestion(const char* button) {
    d.answer("WinMsg", [this, button](gui::Window& w) {
      boxes.push_back(w.control("lblMess")->value());
      testutil::screenShot(button ? "editor_question_yes" : "editor_question_closed");
      if (button) d.press("WinMsg", button);
    }, 0);
  }
};

TEST_F(EditorOnDesktop, ADesktopCloseWithUnsavedEditsAsksFirst) {
  if (!desktop->serverUp()) GTEST_SKIP() << "no X server to start";
  ASSERT_TRUE(desktop->managed()) << "no window manager on " << desktop->display();
  ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
  ASSERT_NO_FATAL_FAILURE(editSmallProject());
  const unsigned long id = managedEditor();
  const std::string saved = projectText("Альфа"_w);
  ASSERT_TRUE(session->browser->setBodyInnerHtml(page() + "typed"));

  // The question closed without a choice: the window stays with its edit.
  answerQuestion(nullptr);
  ASSERT_EQ(closeByManager(id), 0);
  ASSERT_TRUE(velmora::testing::waitOnDesktop([&] { return !boxes.empty(); })) << "the close never reached the window";
  EXPECT_EQ(boxes, std::vector<std::string>{"Сохранить изменения ?"_s});
  ASSERT_NE(gui::findWindow("WinGen"), nullptr);
  EXPECT_TRUE(gui::findWindow("WinGen")->widget()->isVisible());
  EXPECT_NE(page().find("typed"), std::string::npos);
  EXPECT_EQ(projectText("Альфа"_w), saved);

  // "Да": the edit is saved and the window goes.
  answerQuestion("But1");
  ASSERT_EQ(closeByManager(id), 0);
  ASSERT_TRUE(velmora::testing::waitOnDesktop([] { return gui::findWindow("WinGen") == nullptr; }))
      << "the window never closed";
  EXPECT_EQ(boxes, (std::vector<std::string>{"Сохранить изменения ?"_s, "Сохранить изменения ?"_s}));
  EXPECT_NE(projectText("Альфа"_w).find("typed"), std::string::npos) << projectText("Альфа"_w);
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

TEST_F(EditorOnDesktop, ADesktopCloseWithoutEditsClosesWithoutAQuestion) {
  if (!desktop->serverUp()) GTEST_SKIP() << "no X server to start";
  ASSERT_TRUE(desktop->managed()) << "no window manager on " << desktop->display();
  ASSERT_NO_FATAL_FAILURE(editSmallProject());
  const unsigned long id = managedEditor();
  ASSERT_EQ(closeByManager(id), 0);
  ASSERT_TRUE(velmora::testing::waitOnDesktop([] { return gui::findWindow("WinGen") == nullptr; }))
      << "the window never closed";
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

}  // namespace
