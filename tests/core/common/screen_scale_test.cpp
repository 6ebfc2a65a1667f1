// The window-size setting against screens of several shapes: the factors and
// fonts, and the testing window they give (800 x KW by 600 x KH - 10), which
// never passes the screen's edges.
#include "core/common/screen_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using velmora::common::ScreenScale;
using velmora::common::screenScale;

TEST(ScreenScale, FactorsAndFontsOverScreenSizes) {
  struct Case {
    int size, screenWidth, screenHeight;
    double kw, kh;
    std::array<int, 7> fonts;  // 8 9 10 11 12 14 16
  };
  const Case cases[] = {
      // As made where they fit.
      {1, 1024, 768, 1, 1, {8, 9, 10, 11, 12, 14, 16}},
      {2, 1024, 768, 1.28, 1.28, {10, 11, 12, 14, 15, 17, 20}},
      {3, 1280, 720, 1.6, 1.2, {9, 10, 12, 13, 14, 16, 19}},
      {4, 1920, 1080, 2.4, 1.8, {14, 16, 18, 19, 21, 25, 28}},
      {5, 1920, 1080, 1.8, 1.8, {14, 16, 18, 19, 21, 25, 28}},
      {5, 1024, 768, 1.28, 1.28, {10, 11, 12, 14, 15, 17, 20}},
      // A 5:4 screen: the screen's height would make the window 1365 wide,
      // so the width's factor is taken both ways.
      {5, 1280, 1024, 1.6, 1.6, {12, 14, 16, 17, 19, 22, 25}},
      {4, 1280, 1024, 1.6, 1024 / 600.0, {13, 15, 17, 18, 20, 23, 27}},
      // Sizes larger than a small screen shrink to it.
      {2, 1024, 600, 1, 1, {8, 9, 10, 11, 12, 14, 16}},
      {2, 800, 600, 1, 1, {8, 9, 10, 11, 12, 14, 16}},
      {3, 1024, 768, 1.28, 1.2, {9, 10, 12, 13, 14, 16, 19}},
      {3, 1366, 600, 1.6, 1, {8, 9, 10, 11, 12, 14, 16}},
      {1, 640, 480, 0.8, 0.8, {6, 7, 8, 8, 9, 11, 12}},
      // Damaged values are taken as 1.
      {0, 1920, 1080, 1, 1, {8, 9, 10, 11, 12, 14, 16}},
      {7, 1920, 1080, 1, 1, {8, 9, 10, 11, 12, 14, 16}},
  };
  for (const Case& c : cases) {
    const ScreenScale s = screenScale(c.size, c.screenWidth, c.screenHeight);
    const std::string at = std::to_string(c.size) + " on " + std::to_string(c.screenWidth) + "x" +
                           std::to_string(c.screenHeight);
    EXPECT_DOUBLE_EQ(s.widthFactor, c.kw) << at;
    EXPECT_DOUBLE_EQ(s.heightFactor, c.kh) << at;
    const std::array<int, 7> fonts{s.font8, s.font9, s.font10, s.font11, s.font12, s.font14, s.font16};
    EXPECT_EQ(fonts, c.fonts) << at;
  }
}

// Every size on every screen: the testing window lies within the screen.
TEST(ScreenScale, TestingWindowNeverPassesTheScreen) {
  const std::array<int, 2> screens[] = {{800, 600},   {1024, 768},  {1280, 1024}, {1280, 720}, {1366, 768},
                                        {1024, 600},  {1440, 900},  {1600, 1200}, {1920, 1080}, {2560, 1080},
                                        {1080, 1920}, {3840, 2160}};
  for (const auto& [width, height] : screens)
    for (int size = 1; size <= 5; ++size) {
      const ScreenScale s = screenScale(size, width, height);
      EXPECT_LE(std::lround(800 * s.widthFactor), width) << size << " on " << width << "x" << height;
      EXPECT_LE(std::lround(600 * s.heightFactor) - 10, height) << size << " on " << width << "x" << height;
    }
}

}  // namespace
