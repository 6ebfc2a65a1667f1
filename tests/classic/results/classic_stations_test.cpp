// A few seconds of classic stations writing runs into one pair of tables
// that none of them found there, while stations are killed at random:
// every row reported written is there once, no row is blank, names and
// answers unscramble with the key, and no end of a run is dropped.
#include <gtest/gtest.h>

#include "classic/results/classic_stations.h"

namespace {

struct TempRoot {
  std::filesystem::path path;
  TempRoot() {
    std::string t = (std::filesystem::temp_directory_path() / "velmora-classic-soak-XXXXXX").string();
    path = ::mkdtemp(t.data());
  }
  ~TempRoot() { std::filesystem::remove_all(path); }
};

void expectSound(const velmora::classic_soak::Rows& r, long maxExtra, const char* what) {
  EXPECT_EQ(r.missing, 0) << what;
  EXPECT_EQ(r.duplicated, 0) << what;
  EXPECT_EQ(r.blank, 0) << what;
  EXPECT_LE(r.extra, maxExtra) << what << ": rows no station reported, beyond the kills";
}

}  // namespace

TEST(ClassicStations, StationsKilledAtRandomLoseAndDoubleNothing) {
  TempRoot root;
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
