// Timing of work done by several stations, several processes, on one
// folder: each station writes its times, one a line, into a file of its own.
#pragma once
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace velmora::bench {

using Clock = std::chrono::steady_clock;

// Seconds since `t`.
inline double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

struct StationTimes {
  bool ok = true;           // every station ended with status 0
  std::vector<double> all;  // the times of all stations, sorted, in seconds
};

// The cores this process may run on (all online ones when that cannot be
// read): a benchmark started on a few cores keeps its stations on them.
inline std::vector<int> allowedCores() {
  std::vector<int> cores;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0)
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &set)) cores.push_back(c);
  if (cores.empty())
    for (long c = 0; c < ::sysconf(_SC_NPROCESSORS_ONLN); ++c) cores.push_back(static_cast<int>(c));
  return cores;
}

// The cores the stations are spread over: each station is a computer of
// its own, so each gets a core of its own while there are enough, and they
// share the allowed cores evenly beyond that.
inline int stationCores(int stations) {
  return std::max(1, std::min(stations, static_cast<int>(allowedCores().size())));
}

// Starts `stations` processes at once, each pinned to allowed core `id`
// modulo stationCores() and running `station(id, timesFile)`, ending with
// what it returns; waits for all and gathers their times.
inline StationTimes timeStations(const std::filesystem::path& dir, int stations,
                                 const std::function<int(int, const std::filesystem::path&)>& station) {
  const auto timesOf = [&](int s) { return dir / ("times" + std::to_string(s)); };
  const int cores = stationCores(stations);
  const std::vector<int> allowed = allowedCores();
  std::vector<pid_t> pids;
  for (int s = 0; s < stations; ++s) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(allowed[static_cast<std::size_t>(s % cores)], &set);
      ::sched_setaffinity(0, sizeof set, &set);
      ::_exit(station(s, timesOf(s)));
    }
    pids.push_back(pid);
  }
  StationTimes r;
  for (const pid_t p : pids) {
    int st = 0;
    ::waitpid(p, &st, 0);
    r.ok = r.ok && WIFEXITED(st) && WEXITSTATUS(st) == 0;
  }
  for (int s = 0; s < stations; ++s) {
    std::ifstream in(timesOf(s));
    for (double v; in >> v;) r.all.push_back(v);
  }
  std::sort(r.all.begin(), r.all.end());
  return r;
}

}  // namespace velmora::bench
