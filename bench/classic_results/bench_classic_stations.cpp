// Soak of the classic results tables: sixteen stations (processes) run 25
// tests of 20 answers each, and again while the kills last, into one pair
// of tables that none of them found there, while a station is killed at random every 100-400 ms for 60 s
// (first argument: seconds, second: runs per station, third: answers) and
// started again. Prints rows expected/found/missing/duplicated/blank and
// the ends of runs dropped. Exit code 1 when any row is lost, doubled,
// blank or garbled, or a station was told the tables were busy. A short
// run: 3 s of kills and 3 runs a station.
#include <cstdio>
#include <cstdlib>

#include "bench_form.h"
#include "edition51/results/classic_stations.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  namespace soak = velmora::classic_soak;
  soak::Config c;
  c.killFor = std::chrono::seconds(argc > 1 ? std::atoi(argv[1]) : velmora::bench::fullOrShort(60, 3));
  c.runs = argc > 2 ? std::atoi(argv[2]) : velmora::bench::fullOrShort(c.runs, 3);
  if (argc > 3) c.answers = std::atoi(argv[3]);
  std::string tmpl = (fs::temp_directory_path() / "bench-classic-stations-XXXXXX").string();
  const fs::path root = ::mkdtemp(tmpl.data());
  const auto start = std::chrono::steady_clock::now();
  const soak::Figures f = soak::run(c, root);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove_all(root);

  std::printf("%d stations, %d runs of %d answers each, killed every %d-%d ms for up to %lld s: %ld kills, "
              "%ld runs done, %.1f s\n",
              c.stations, c.runs, c.answers, c.killMinMs, c.killMaxMs,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(c.killFor).count()), f.kills,
              f.runsDone, secs);
  std::printf("%s\n", soak::describe("run rows", f.runRows).c_str());
  std::printf("%s\n", soak::describe("answer rows", f.answerRows).c_str());
  std::printf("end updates dropped %ld of %ld, reported written but empty %ld; busy messages %ld; "
              "names or answers garbled %ld\n",
              f.endsDropped, f.endsTried, f.endsUnwritten, f.busy, f.garbled);
  const auto bad = [&](const soak::Rows& r) { return r.missing || r.duplicated || r.blank || r.extra > f.kills; };
  return bad(f.runRows) || bad(f.answerRows) || f.endsDropped || f.endsUnwritten || f.busy || f.garbled ? 1 : 0;
}
