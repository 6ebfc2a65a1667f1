// A few seconds of sixteen stations running tests on one folder while
// stations are killed at random: the shared tables and the list protocol
// hold every row reported written once, no blank row, no per-day count
// above its limit, and no end of a run is dropped.
#include <gtest/gtest.h>

#include "stations/soak.h"
#include "stations/soak_expect.h"

using velmora::stations::expectSound;

TEST(StationsSoak, SixteenStationsKilledAtRandomLoseAndDoubleNothing) {
  velmora::stations::TempRoot root("velmora-soak");
  ASSERT_TRUE(velmora::soak::prepare(root.path));
  velmora::soak::Config c;
  c.runs = 4;
  c.answers = 4;
  c.thinkMinMs = 0;
  c.thinkMaxMs = 5;
  c.killMinMs = 30;
  c.killMaxMs = 120;
  c.killFor = std::chrono::milliseconds(2500);
  const velmora::soak::Figures f = velmora::soak::run(c, root.path);
  EXPECT_GT(f.kills, 5);
  EXPECT_GE(f.runsDone, c.stations * c.runs) << "a killed station runs its run again";
  expectSound(f.runRows, f.kills, "run rows");
  expectSound(f.answerRows, f.kills, "answer rows");
  expectSound(f.dayRows, f.kills, "per-day rows");
  expectSound(f.listRows, f.kills, "list protocol rows");
  EXPECT_GT(f.runRows.expected, 0);
  EXPECT_EQ(f.endsDropped, 0);
  EXPECT_EQ(f.endsUnwritten, 0);
  EXPECT_EQ(f.dayOverLimit, 0);
  EXPECT_EQ(f.dayCountedShort, 0);
  EXPECT_EQ(f.startRefusals, 0);
  EXPECT_EQ(f.listMarkers, 1);
}
