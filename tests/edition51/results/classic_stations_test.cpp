// A few seconds of classic stations writing runs into one pair of tables
// that none of them found there, while stations are killed at random:
// every row reported written is there once, no row is blank, names and
// answers unscramble with the key, and no end of a run is dropped.
#include <gtest/gtest.h>

#include "edition51/results/classic_stations.h"
#include "stations/soak_expect.h"

using velmora::stations::expectSound;

TEST(ClassicStations, StationsKilledAtRandomLoseAndDoubleNothing) {
  velmora::stations::TempRoot root("velmora-classic-soak");
  velmora::classic_soak::Config c;
  c.stations = 8;
  c.runs = 4;
  c.answers = 5;
  c.thinkMaxMs = 5;
  c.killMinMs = 30;
  c.killMaxMs = 120;
  c.killFor = std::chrono::milliseconds(2000);
  const velmora::classic_soak::Figures f = velmora::classic_soak::run(c, root.path);
  EXPECT_GT(f.kills, 3);
  EXPECT_GE(f.runsDone, c.stations * c.runs);
  expectSound(f.runRows, f.kills, "run rows");
  expectSound(f.answerRows, f.kills, "answer rows");
  EXPECT_GT(f.runRows.expected, 0);
  EXPECT_GT(f.answerRows.expected, 0);
  EXPECT_EQ(f.endsDropped, 0);
  EXPECT_EQ(f.endsUnwritten, 0);
  EXPECT_EQ(f.busy, 0) << "no station was told the tables were busy";
  EXPECT_EQ(f.garbled, 0);
}
