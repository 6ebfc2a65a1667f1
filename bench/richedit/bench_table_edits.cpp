// A soak of the edits of tables in the rich-edit box: the random authors of
// tests/platform/richedit/table_soak.h (whose short form is the test
// TableEditSequence), for many seeds of many steps each, every action
// checked as it is made. Prints the seeds and steps made, how many failed
// and the time taken, and the problem of each sequence that failed; exits 1
// when one did. Arguments: seeds (default 200) and steps (default 400); a
// short run makes 3 seeds of 100 steps.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_form.h"
#include "platform/richedit/table_soak.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const int seeds = argc > 1 ? std::atoi(argv[1]) : velmora::bench::fullOrShort(200, 3);
  const int steps = argc > 2 ? std::atoi(argv[2]) : velmora::bench::fullOrShort(400, 100);
  const std::vector<std::string> starts = table_soak::starts();
  const auto began = std::chrono::steady_clock::now();
  int failed = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    const std::string problem =
        table_soak::run(starts[static_cast<std::size_t>(seed) % starts.size()], static_cast<unsigned>(seed), steps);
    if (problem.empty()) continue;
    ++failed;
    // The problem and the steps that led to it, the first and last of a long one.
    if (problem.size() <= 12000)
      std::printf("seed %d failed: %s\n", seed, problem.c_str());
    else
      std::printf("seed %d failed: %s\n...\n%s\n", seed, problem.substr(0, 8000).c_str(),
                  problem.substr(problem.size() - 4000).c_str());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("soak table edits: %d seeds x %d steps, %d failed, %.0f s\n", seeds, steps, failed, seconds);
  return failed == 0 ? 0 : 1;
}
