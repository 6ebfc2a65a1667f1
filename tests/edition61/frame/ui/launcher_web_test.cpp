// The launcher with its page view: the welcome page is shown in it and it
// serves as the page browser until the first mode starts, which releases it.
#include <gtest/gtest.h>

#include <QApplication>

#include "edition61/frame/ui/launcher.h"
#include "edition61/frame/work_tables.h"
#include "platform/dbf/station.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"
#include "platform/web/browser.h"

using namespace velmora;
using namespace velmora::edition61;
using namespace velmora::text::literals;
using velmora::testing_support::TempFolder;

TEST(LauncherPage, WelcomePageUntilTheFirstMode) {
  gui::TestDriver d;
  TempFolder dir;
  ASSERT_TRUE(layOutProgramFolder(dir.path.string()));
  App app;
  app.st = makeProgramState(dir.file("Velmora"), dir.file("tmp"), 800, 600, "", "");
  int testingRuns = 0;
  web::Browser* seenByMode = reinterpret_cast<web::Browser*>(1);
  app.modes.testing = [&] {
    ++testingRuns;
    seenByMode = app.browser;
  };
  buildLauncher(app);
  ASSERT_NE(app.browser, nullptr);
  std::string text;
  d.answer("WinSpl", [&](gui::Window&) {
    ASSERT_TRUE(app.browser->waitForPage(20000));
    text = app.browser->bodyInnerText().value_or("");
    d.press("WinSpl", "VRest_1");
    d.press("WinSpl", "VRest_1");
  }, 0);
  runLauncher(app, std::nullopt);
  EXPECT_NE(text.find("Добро пожаловать!"_w), std::string::npos) << text;
  EXPECT_EQ(testingRuns, 2);
  EXPECT_EQ(seenByMode, nullptr) << "the launcher's view is released when a mode starts";
  EXPECT_TRUE(d.faults().empty());
}
