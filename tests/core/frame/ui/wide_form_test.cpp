// The input form on a desktop 1600 pixels wide: it widens by 1600 / 800.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "core/frame/ui/dialogs.h"
#include "platform/gui/test_driver.h"

using namespace velmora;
using namespace velmora::frame;

TEST(WideForm, WidensWithTheDesktop) {
  gui::TestDriver d;
  ASSERT_EQ(gui::screenWidth(), 1600);
  std::string width, box, boxX, date, picker, list, line, but1;
  d.answer("WinEdit", [&](gui::Window& w) {
    width = std::to_string(w.width());
    box = d.read("WinEdit", "Control_01", "width");
    boxX = d.read("WinEdit", "Control_01", "x");
    date = d.read("WinEdit", "Control_02", "width");
    picker = d.read("WinEdit", "Control_02D", "x");
    list = d.read("WinEdit", "Control_03", "width");
    line = d.read("WinEdit", "LblLine1", "width");
    but1 = d.read("WinEdit", "BUTTON_1", "x");
  }, 0);
  INPUTREC("T", {textField("Name", "", 40), dateField("Date", {}), listField("L", {std::string(30, 'x')})});
  EXPECT_EQ(width, "660");
  EXPECT_EQ(box, "360");
  EXPECT_EQ(boxX, "260");
  EXPECT_EQ(date, "340");    // 160 x 2 + 20 x (2 - 1)
  EXPECT_EQ(picker, "600");  // 290 x 2 + 20 x (2 - 1)
  EXPECT_EQ(list, "600");    // a long list under its label, 300 x 2
  EXPECT_EQ(line, "620");
  EXPECT_EQ(but1, "430");    // buttons keep their distance from the right edge
}

int main(int argc, char** argv) {
  // An offscreen desktop 1600 x 1200.
  const std::string config = "/tmp/velmora-offscreen-1600-" + std::to_string(getpid()) + ".json";
  std::ofstream(config) << R"({"screens":[{"name":"wide","x":0,"y":0,"width":1600,"height":1200}]})";
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  std::remove(config.c_str());
  return rc;
}
