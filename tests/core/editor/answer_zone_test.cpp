#include "core/editor/answer_zone.h"

#include <gtest/gtest.h>

#include "platform/text/literal.h"

using namespace velmora::editor;
using namespace velmora::text::literals;

TEST(AnswerZone, LimitsKeepTheZoneInsideThePlan) {
  const ScreenRect plan{100, 200, 400, 300};  // x, y, width, height
  struct Case {
    ScreenRect zone, limited;
  } cases[] = {
      {{280, 330, 40, 40}, {280, 330, 40, 40}},    // centred, untouched
      {{280, 200, 20, 300}, {280, 205, 30, 250}},  // too narrow and too high
      {{280, 330, 20, 300}, {280, 245, 30, 250}},  // ... and then kept off the bottom edge
      {{280, 330, 400, 10}, {195, 330, 300, 25}},  // too wide and too low; then kept off the right edge
      {{90, 190, 40, 40}, {105, 205, 40, 40}},     // over the top left corner
      {{104, 204, 40, 40}, {105, 205, 40, 40}},    // 4 pixels in is not enough
      {{105, 205, 40, 40}, {105, 205, 40, 40}},    // 5 pixels in is
      {{480, 480, 40, 40}, {455, 455, 40, 40}},    // past the bottom right corner
      {{455, 455, 40, 40}, {455, 455, 40, 40}},    // exactly 5 pixels inside
      {{456, 456, 40, 40}, {455, 455, 40, 40}},
  };
  for (const Case& c : cases) {
    ScreenRect got = limitZone(c.zone, plan);
    EXPECT_EQ(got, c.limited) << c.zone.x << "," << c.zone.y << " " << c.zone.width << "x" << c.zone.height;
  }
  // On a plan too small for the zone the bottom and right rules win.
  EXPECT_EQ(limitZone({10, 10, 40, 40}, {0, 0, 45, 45}), (ScreenRect{0, 0, 40, 40}));
  EXPECT_EQ(zoneOf({112, 230, 100, 40}, plan), (Zone{30, 12, 40, 100}));
}

TEST(AnswerZone, KeyBecomesAPositionKeyKeepingPointsAndSection) {
  const Zone z{30, 12, 40, 100};
  EXPECT_EQ(zoneText(z), "12 30 100 40");
  EXPECT_EQ(withZoneKey("[QUE] q [DETAIL] SМосква:2:1 [DETAIL] x SМосква:2:1 [QUE]"_w, z),
            std::string("[QUE] q [DETAIL]  P 12 30 100 40:2:1 [DETAIL] x  P 12 30 100 40:2:1 [QUE]"_w));
  EXPECT_EQ(withZoneKey("[QUE] no key [QUE]", z), "[QUE] no key [QUE]");
}

TEST(AnswerZone, PlanSizeLimits) {
  struct Case {
    int w, h;
    const char* refusedAs;  // "" accepted
  } cases[] = {
      {50, 50, ""},    {49, 300, "small"}, {300, 49, "small"}, {0, 0, "small"},
      {1250, 100, ""}, {1251, 100, "big"}, {100, 1024, ""},    {100, 1025, "big"},
  };
  for (const Case& c : cases) {
    auto r = planSizeRefusal(c.w, c.h, 1280, 1024, velmora::frame::coreTexts61());
    std::string want = c.refusedAs;
    if (want.empty()) {
      EXPECT_FALSE(r) << c.w << "x" << c.h;
      continue;
    }
    ASSERT_TRUE(r) << c.w << "x" << c.h;
    std::string head(want == "big" ? "Большой размер для плана"_w : "Маленький размер для плана"_w);
    EXPECT_EQ(*r, head + "\r\nw = " + std::to_string(c.w) + " h = " + std::to_string(c.h));
  }
}

TEST(AnswerZone, ZoneMessage) {
  EXPECT_EQ(zoneMessage("Z", {30, 12, 40, 100}), "Z\r\nx = 12    y = 30    w = 100    h = 40");
}
