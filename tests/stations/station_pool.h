// The harness of the station soaks: stations are processes on one program
// folder, each telling the parent through one pipe what it wrote; while the
// kills last a station is killed at random moments and started again, and a
// station that finished its runs starts them again as new persons. What a
// station does is given by each soak; the rows it reported are then checked
// against the tables with the counts here.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/results/test_run.h"

namespace velmora::stations {

// How many stations, how often they are killed and for how long.
struct Pool {
  int stations = 16;
  int killMinMs = 100, killMaxMs = 400;
  std::chrono::milliseconds killFor{0};
  unsigned seed = 1;
};

// What the stations reported, a line each, and how many were killed.
struct Outcome {
  long kills = 0;
  std::vector<std::string> lines;
};

// Expected: what the stations reported written; found: what the table or
// file holds; extra rows are those whose station was killed before it
// could report them (never more than the kills).
struct Rows {
  long expected = 0, found = 0, missing = 0, duplicated = 0, blank = 0, extra = 0;
};

// One line to the parent; a write below PIPE_BUF is never interleaved.
inline void report(int fd, const std::string& line) {
  const std::string l = line + "\n";
  (void)!::write(fd, l.data(), l.size());
}

// A person's pause between answers, drawn from the station's own seed.
inline void pause(unsigned& seed, int minMs, int maxMs) {
  const int span = maxMs - minMs + 1;
  ::usleep(static_cast<useconds_t>((minMs + static_cast<int>(rand_r(&seed) % span)) * 1000));
}

// The seed of one life of one station.
inline unsigned stationSeed(unsigned seed, int station, int life) {
  return seed * 7919u + static_cast<unsigned>(station * 131 + life);
}

// The run every station writes, with its person and question count.
inline results::TestRun soakRun(int station, std::string person, int answers) {
  results::TestRun run;
  run.person = std::move(person);
  run.group = "G";
  run.title = "Soak";
  run.testFile = "SOAK.VRD";
  run.computer = "ST" + std::to_string(station);
  run.date = {2014, 2, 5};
  run.startTime = "10:00:00";
  run.endTime = "10:20:00";
  run.questionCount = answers;
  return run;
}

// Question `q` of a soak run answered right at the first try with `given`.
inline results::QuestionRow soakAnswer(int q, std::string given) {
  results::QuestionRow row;
  row.num = q;
  row.shownNumber = q;
  row.section = 1;
  row.numInSection = q;
  row.state = 2;
  row.attempts = 1;
  row.given = std::move(given);
  return row;
}

// A reported line: its kind, station and run; the rest is left in `in`.
struct Line {
  std::istringstream in;
  std::string kind;
  int station = 0, run = 0;
  explicit Line(const std::string& text) : in(text) { in >> kind >> station >> run; }
};

// `station(s, firstRun, life, fd)` runs station `s` from run `firstRun`,
// reporting to `fd` a "B s r" line as it begins run r and "F s r" as it
// finishes it, and returns its exit status (0 when all its runs were done).
// A station killed in a run starts that run again (as a new person).
inline Outcome runStations(const Pool& c, const std::function<int(int, int, int, int)>& station) {
  Outcome out;
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) std::abort();
  std::mt19937 rng(c.seed);
  std::vector<pid_t> pid(c.stations, -1);
  std::vector<int> nextRun(c.stations, 0), life(c.stations, 0);
  std::vector<bool> done(c.stations, false);
  const auto start = [&](int s) {
    const pid_t p = ::fork();
    if (p == 0) {
      ::close(pipeFd[0]);
      ::_exit(station(s, nextRun[s], life[s], pipeFd[1]));
    }
    pid[s] = p;
  };
  for (int s = 0; s < c.stations; ++s) start(s);

  std::string pending;
  const auto drain = [&](int timeoutMs) {
    pollfd pfd{pipeFd[0], POLLIN, 0};
    if (::poll(&pfd, 1, timeoutMs) <= 0) return;
    char buf[65536];
    const ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
    if (n <= 0) return;
    pending.append(buf, static_cast<std::size_t>(n));
    std::size_t at;
    while ((at = pending.find('\n')) != std::string::npos) {
      std::string text = pending.substr(0, at);
      pending.erase(0, at + 1);
      const Line line(text);
      if (line.kind == "B") nextRun[line.station] = line.run;
      if (line.kind == "F") nextRun[line.station] = line.run + 1;
      out.lines.push_back(std::move(text));
    }
  };
  const auto begin = std::chrono::steady_clock::now();
  auto nextKill = begin + std::chrono::milliseconds(c.killMinMs);
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    int alive = 0;
    for (int s = 0; s < c.stations; ++s) alive += !done[s];
    if (alive == 0) break;
    if (now - begin < c.killFor && now >= nextKill) {
      std::vector<int> running;
      for (int s = 0; s < c.stations; ++s)
        if (!done[s] && pid[s] > 0) running.push_back(s);
      if (!running.empty()) {
        const int s = running[rng() % running.size()];
        ::kill(pid[s], SIGKILL);
        int st = 0;
        ::waitpid(pid[s], &st, 0);
        pid[s] = -1;
        drain(0);
        if (WIFSIGNALED(st)) {
          ++out.kills;
          ++life[s];
          start(s);
        } else {
          done[s] = true;
        }
      }
      nextKill = now + std::chrono::milliseconds(
                           c.killMinMs + static_cast<int>(rng() % (c.killMaxMs - c.killMinMs + 1)));
    }
    drain(10);
    // A station that finished its runs starts them again (as new persons)
    // while the kills go on; afterwards, or when it failed, it is done.
    const bool killing = std::chrono::steady_clock::now() - begin < c.killFor;
    for (int s = 0; s < c.stations; ++s) {
      if (done[s] || pid[s] < 0) continue;
      int st = 0;
      if (::waitpid(pid[s], &st, WNOHANG) != pid[s]) continue;
      pid[s] = -1;
      if (killing && WIFEXITED(st) && WEXITSTATUS(st) == 0) {
        nextRun[s] = 0;
        ++life[s];
      } else {
        done[s] = true;
      }
    }
    for (int s = 0; s < c.stations; ++s)
      if (!done[s] && pid[s] < 0) start(s);
  }
  ::close(pipeFd[1]);
  for (;;) {
    const std::size_t before = out.lines.size() + pending.size();
    drain(0);
    if (out.lines.size() + pending.size() == before) break;
  }
  ::close(pipeFd[0]);
  return out;
}

// Fills `rows` from the keys the stations reported written and the keys
// found in a table holding `visible` rows, each with how often it was found.
template <class Key>
void tally(Rows& rows, const std::set<Key>& reported, const std::map<Key, int>& found, long visible) {
  rows.expected = static_cast<long>(reported.size());
  rows.found = visible;
  for (const Key& k : reported) rows.missing += found.count(k) == 0;
  for (const auto& [k, n] : found) rows.extra += reported.count(k) == 0;
}

// One line of figures; `width` is the room given to the name.
inline std::string describe(const char* what, const Rows& r, int width) {
  char line[256];
  std::snprintf(line, sizeof line,
                "%-*s expected %6ld found %6ld missing %3ld duplicated %3ld blank %3ld unreported (killed) %3ld",
                width, what, r.expected, r.found, r.missing, r.duplicated, r.blank, r.extra);
  return line;
}

}  // namespace velmora::stations
