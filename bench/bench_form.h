// The one form every benchmark prints its figures in:
//
//   bench <name>: ratio <r> (goal <= <g>) ours <t> floor <t> [<what the floor does>]
//
// Ours and the floor run interleaved in one process, round after round (the
// one that goes first alternates), so a machine busy with other work slows
// both alike; the ratio printed is the median of the rounds' ratios, the
// times the medians of the rounds' times. BENCH_ROUNDS raises the rounds of
// every benchmark (never below its own count, never below 5). When the
// rounds' ratios spread wider than the goal's margin (the goal less 1) the
// bracket says so, with the lowest and highest ratio: such a median alone
// does not tell on which side of the goal the figure stands.
//
// BENCH_SHORT=1 asks for a short run, as CI makes one to see that every
// benchmark still runs: one round of each figure, and the soaks small. Its
// figures are printed in the same form but tell nothing.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

namespace velmora::bench {

inline double medianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline constexpr int kFewestRounds = 5;

// Whether this is a short run (BENCH_SHORT set, and not to 0).
inline bool shortRun() {
  const char* env = std::getenv("BENCH_SHORT");
  return env && *env && std::string(env) != "0";
}

// `full` in a real run, `brief` in a short one: the sizes of the soaks.
inline int fullOrShort(int full, int brief) { return shortRun() ? brief : full; }

// The rounds to run: at least `wanted` and five, more when BENCH_ROUNDS asks;
// one in a short run.
inline int roundsOf(int wanted) {
  if (shortRun()) return 1;
  int rounds = std::max(kFewestRounds, wanted);
  if (const char* env = std::getenv("BENCH_ROUNDS")) rounds = std::max(rounds, std::atoi(env));
  return rounds;
}

// A time for the line: milliseconds below ten seconds, else seconds.
inline std::string timeText(double seconds) {
  char buf[32];
  if (seconds < 10) std::snprintf(buf, sizeof buf, "%.1f ms", seconds * 1e3);
  else std::snprintf(buf, sizeof buf, "%.2f s", seconds);
  return buf;
}

// Prints the figure's line.
inline void printFigure(const std::string& name, double ratio, double goal, double ours, double floor,
                        const std::string& floorDoes) {
  std::printf("bench %s: ratio %.2f (goal <= %.2g) ours %s floor %s [%s]\n", name.c_str(), ratio, goal,
              timeText(ours).c_str(), timeText(floor).c_str(), floorDoes.c_str());
  std::fflush(stdout);
}

// The line of a figure from its rounds: the median ratio and times, and a
// note in the bracket when the ratios spread wider than the goal's margin.
inline double printRounds(const std::string& name, const std::vector<double>& ratios, double goal,
                          const std::vector<double>& ours, const std::vector<double>& floor, std::string floorDoes) {
  const double ratio = medianOf(ratios);
  if (!ratios.empty()) {
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    if (*high - *low > goal - 1) {
      char note[160];
      std::snprintf(note, sizeof note, "; the %zu rounds spread %.2f-%.2f, wider than the goal's margin", ratios.size(),
                    *low, *high);
      floorDoes += note;
    }
  }
  printFigure(name, ratio, goal, medianOf(ours), medianOf(floor), floorDoes);
  return ratio;
}

// A figure with no floor but a bound: the bound stands in the floor's place,
// so the ratio is ours over the bound and the goal is 1.
inline void printBound(const std::string& name, double ours, double bound, const std::string& how) {
  printFigure(name, ours / bound, 1, ours, bound, "no floor: the goal is the bound, " + how);
}

// Seconds taken by `f`, or what `f` gives back when it times itself (a
// function returning double: the seconds of its timed part).
template <class F>
double secondsOf(F& f) {
  if constexpr (std::is_same_v<std::invoke_result_t<F&>, double>) {
    return f();
  } else {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
}

struct Comparison {
  double ratio = 0, ours = 0, floor = 0;
};

// The seconds of each round of ours and of its floor, and their ratios.
struct Rounds {
  std::vector<double> ours, floor, ratios;
};

// Runs `ours` and `floor` interleaved for `rounds` rounds, each going first
// in turn.
template <class Ours, class Floor>
Rounds interleave(int rounds, Ours&& ours, Floor&& floor) {
  rounds = roundsOf(rounds);
  Rounds r;
  for (int i = 0; i < rounds; ++i) {
    double a = 0, b = 0;
    if (i % 2 == 0) {
      a = secondsOf(ours);
      b = secondsOf(floor);
    } else {
      b = secondsOf(floor);
      a = secondsOf(ours);
    }
    r.ours.push_back(a);
    r.floor.push_back(b);
    r.ratios.push_back(b > 0 ? a / b : 0);
  }
  return r;
}

// Runs `ours` and `floor` interleaved for `rounds` rounds and prints the line.
template <class Ours, class Floor>
Comparison compare(const std::string& name, double goal, const std::string& floorDoes, int rounds, Ours&& ours,
                   Floor&& floor) {
  const Rounds r = interleave(rounds, ours, floor);
  const double ratio = printRounds(name, r.ratios, goal, r.ours, r.floor, floorDoes);
  return {ratio, medianOf(r.ours), medianOf(r.floor)};
}

}  // namespace velmora::bench
