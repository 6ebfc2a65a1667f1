// Soak: sixteen stations (processes, four to each two-letter name prefix)
// run 25 tests each on one folder, and again, while a station is killed at
// random every 100-400 ms for 60 s (first argument: seconds, second: runs
// per station) and started again. Prints rows expected/found/missing/duplicated/blank of
// the results tables, the per-day table and the list protocol, and the
// ends of runs dropped. Exit code 1 when any row is lost, doubled or blank.
// A short run: 3 s of kills and 3 runs a station.
#include <cstdio>
#include <cstdlib>

#include "bench_form.h"
#include "stations/soak.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  velmora::soak::Config c;
  c.killFor = std::chrono::seconds(argc > 1 ? std::atoi(argv[1]) : velmora::bench::fullOrShort(60, 3));
  c.runs = argc > 2 ? std::atoi(argv[2]) : velmora::bench::fullOrShort(c.runs, 3);
  // quick persons, so that run rows are appended many times a second and
  // stations of one prefix often draw identifiers in the same tenth
  c.answers = 5;
  c.thinkMinMs = 0;
  c.thinkMaxMs = 10;
  std::string tmpl = (fs::temp_directory_path() / "bench-stations-XXXXXX").string();
  const fs::path root = ::mkdtemp(tmpl.data());
  if (!velmora::soak::prepare(root)) return 2;
  const auto start = std::chrono::steady_clock::now();
  const velmora::soak::Figures f = velmora::soak::run(c, root);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove_all(root);

  std::printf("%d stations, rounds of %d runs each, killed every %d-%d ms for %lld s: %ld kills, %ld runs done, %.1f s\n",
              c.stations, c.runs, c.killMinMs, c.killMaxMs,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(c.killFor).count()),
              f.kills, f.runsDone, secs);
  std::printf("%s\n", velmora::soak::describe("run rows", f.runRows).c_str());
  std::printf("%s\n", velmora::soak::describe("answer rows", f.answerRows).c_str());
  std::printf("%s\n", velmora::soak::describe("per-day rows", f.dayRows).c_str());
  std::printf("%s\n", velmora::soak::describe("list protocol", f.listRows).c_str());
  std::printf("end updates dropped %ld of %ld, reported written but empty %ld; per-day counts over the limit %ld, "
              "short of the starts counted %ld, starts refused as busy %ld; list markers %ld\n",
              f.endsDropped, f.endsTried, f.endsUnwritten, f.dayOverLimit, f.dayCountedShort, f.startRefusals,
              f.listMarkers);
  const auto bad = [&](const velmora::soak::Rows& r) {
    return r.missing || r.duplicated || r.blank || r.extra > f.kills;
  };
  return bad(f.runRows) || bad(f.answerRows) || bad(f.dayRows) || bad(f.listRows) || f.endsDropped ||
                 f.endsUnwritten || f.dayOverLimit || f.listMarkers != 1
             ? 1
             : 0;
}
