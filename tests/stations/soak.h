// Stations under load and faults: processes share one program folder, each
// running its test runs one after another, and again while the kills last (the per-day count, the run row, the
// answer rows, the end of the run and the list protocol), while stations
// are killed at random moments and started again. Afterwards the shared
// tables and the list protocol are checked against what every station
// reported through a pipe. Used in a short form by the tests and at length
// by bench/stations.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/core/work_tables.h"
#include "platform/dbf/dbf.h"
#include "results/core/protocol.h"
#include "platform/sys/files.h"
#include "results/core/protocol.h"
#include "results/core/results_tables.h"
#include "testing/core/attempts.h"

namespace velmora::soak {

namespace fs = std::filesystem;

struct Config {
  int stations = 16;
  int prefixes = 4;   // stations share a two-letter name prefix in turn
  int runs = 25;      // runs each station completes
  int answers = 8;    // answers of a run
  int thinkMinMs = 5, thinkMaxMs = 20;  // a person's pause between answers
  int dayLimit = 3;   // starts of one test per name and day
  int killMinMs = 100, killMaxMs = 400;
  std::chrono::milliseconds killFor{0};  // stations are killed during this time
  unsigned seed = 1;
};

// Expected: what the stations reported written; found: what the table or
// file holds; extra rows are those whose station was killed before it
// could report them (never more than the kills).
struct Rows {
  long expected = 0, found = 0, missing = 0, duplicated = 0, blank = 0, extra = 0;
};

struct Figures {
  long kills = 0, runsDone = 0;
  Rows runRows, answerRows, dayRows, listRows;
  long endsTried = 0;       // ends of runs that had a row
  long endsDropped = 0;     // ENDTEST1 gave false to a station that lived on
  long endsUnwritten = 0;   // reported written but the row lacks its end fields
  long dayOverLimit = 0;    // per-day rows counting more than the limit
  long dayCountedShort = 0; // rows counting fewer starts than were reported counted
  long listMarkers = 0;     // "%%%" in the list protocol: 1
  long startRefusals = 0;   // per-day counts refused as busy
};

namespace detail {

inline const char* kPrefixes[] = {"Ab", "Cd", "Ef", "Gh", "Ij", "Kl", "Mn", "Op"};

inline std::string personOf(int station, int run, int life) {
  return std::string(kPrefixes[station % 8]) + " S" + std::to_string(station) + " R" +
         std::to_string(run) + " L" + std::to_string(life);
}
inline std::string dayNameOf(int station) { return kPrefixes[station % 8]; }
inline std::string dayTitleOf(int run) {
  char t[8];
  std::snprintf(t, sizeof t, "T%02d", run % 100);
  return t;
}

// One line to the parent; a write below PIPE_BUF is never interleaved.
inline void report(int fd, const std::string& line) {
  const std::string l = line + "\n";
  (void)!::write(fd, l.data(), l.size());
}

inline int station(const Config& c, int s, int firstRun, int life, const fs::path& root, int out) {
  unsigned seed = c.seed * 7919u + static_cast<unsigned>(s * 131 + life);
  const auto think = [&] {
    const int span = c.thinkMaxMs - c.thinkMinMs + 1;
    ::usleep(static_cast<useconds_t>((c.thinkMinMs + static_cast<int>(rand_r(&seed) % span)) * 1000));
  };
  dbf::Engine engine;
  const fs::path wrk = root / "WRK";
  if (!results::openResultsTables(engine, wrk)) return 100;
  dbf::Table* day = engine.open((wrk / "TSTDAY.dbf").string(), "TSTDAY", true);
  if (!day) return 101;
  results::ResultsSession session{&engine};
  const results::ProtocolPlace place{root / "DOCUM", {2014, 2, 5}};
  for (int r = firstRun; r < c.runs; ++r) {
    const std::string id = std::to_string(s) + " " + std::to_string(r);
    report(out, "B " + id);
    const testing::StartCount sc = testing::countStart(*day, dayNameOf(s), dayTitleOf(r), c.dayLimit,
                                                       "ST" + std::to_string(s), {2014, 2, 5});
    report(out, "D " + id + " " + std::to_string(static_cast<int>(sc)));
    results::TestRun run;
    run.person = personOf(s, r, life);
    run.group = "G";
    run.title = "Soak";
    run.testFile = "SOAK.VRD";
    run.computer = "ST" + std::to_string(s);
    run.date = {2014, 2, 5};
    run.startTime = "10:00:00";
    run.endTime = "10:20:00";
    run.questionCount = c.answers;
    const bool started = results::APPTEST1(session, run, true);
    report(out, (started ? "A " : "a ") + id + " " + session.runId);
    for (int q = 1; q <= c.answers; ++q) {
      think();
      results::QuestionRow row;
      row.num = q;
      row.shownNumber = q;
      row.section = 1;
      row.numInSection = q;
      row.state = 2;
      row.attempts = 1;
      row.given = "1";
      row.text = "Q" + std::to_string(q);
      run.questions.push_back(row);
      ++run.right;
      if (results::APPTEST2(session, row, true)) report(out, "Q " + id + " " + session.runId + " " + std::to_string(q));
    }
    think();
    if (started) {
      const bool ended = results::ENDTEST1(session, run, 3, run.right, "G" + std::to_string(r), true);
      report(out, "E " + id + " " + session.runId + (ended ? " 1" : " 0"));
    }
    const results::ProtocolResult p = results::PROTOCOLTST(place, run, "1", "G", run.right);
    if (p.written) report(out, "P " + id + " " + run.person);
    report(out, "F " + id);
  }
  return 0;
}

}  // namespace detail

// Makes the folder: the results tables, the per-day table, the list template.
inline bool prepare(const fs::path& root) {
  fs::create_directories(root / "WRK");
  fs::create_directories(root / "DOCUM");
  std::ofstream(root / "DOCUM" / "prts1.rtf", std::ios::binary)
      << "{\\rtf1 Test:[NAMETEST]\\par [TABLEA]\\par |[SURNAME]|[RESULT]|\\par [TABLEA]\\par Foot}";
  dbf::Engine e;
  return results::createResultsTables(e, root / "WRK") &&
         e.create((root / "WRK" / "TSTDAY.dbf").string(), frame::dayAttemptFields());
}

inline Figures run(const Config& c, const fs::path& root) {
  Figures fig;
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
      ::_exit(detail::station(c, s, nextRun[s], life[s], root, pipeFd[1]));
    }
    pid[s] = p;
  };
  for (int s = 0; s < c.stations; ++s) start(s);

  std::vector<std::string> lines;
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
      std::string line = pending.substr(0, at);
      pending.erase(0, at + 1);
      std::istringstream in(line);
      std::string kind;
      int s = 0, r = 0;
      in >> kind >> s >> r;
      // a station killed in a run starts it again (as a new person)
      if (kind == "B") nextRun[s] = r;
      if (kind == "F") nextRun[s] = r + 1;
      lines.push_back(std::move(line));
    }
  };
  // A station that finished its runs starts them again (as new persons)
  // while the kills go on; afterwards it is done.
  const auto reap = [&](bool killing) {
    for (int s = 0; s < c.stations; ++s) {
      if (done[s] || pid[s] < 0) continue;
      int st = 0;
      if (::waitpid(pid[s], &st, WNOHANG) != pid[s]) continue;
      pid[s] = -1;
      if (WIFEXITED(st) && (!killing || WEXITSTATUS(st) != 0)) {
        done[s] = true;
      } else if (WIFEXITED(st)) {
        nextRun[s] = 0;
        ++life[s];
      }
    }
  };
  const auto begin = std::chrono::steady_clock::now();
  auto nextKill = begin + std::chrono::milliseconds(c.killMinMs);
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    const bool killing = now - begin < c.killFor;
    int alive = 0;
    for (int s = 0; s < c.stations; ++s) alive += !done[s];
    if (alive == 0) break;
    if (killing && now >= nextKill) {
      std::vector<int> running;
      for (int s = 0; s < c.stations; ++s)
        if (!done[s] && pid[s] > 0) running.push_back(s);
      if (!running.empty()) {
        const int s = running[rng() % running.size()];
        ::kill(pid[s], SIGKILL);
        int st = 0;
        ::waitpid(pid[s], &st, 0);
        if (WIFSIGNALED(st)) {
          ++fig.kills;
          drain(0);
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
    reap(killing);
    for (int s = 0; s < c.stations; ++s)
      if (!done[s] && pid[s] < 0) start(s);
  }
  ::close(pipeFd[1]);
  for (;;) {
    const std::size_t before = lines.size() + pending.size();
    drain(0);
    if (lines.size() + pending.size() == before) break;
  }
  ::close(pipeFd[0]);

  // What the stations reported.
  std::set<std::string> runIds, endedIds, droppedIds, listPersons;
  std::map<std::pair<std::string, int>, int> answersReported;
  std::map<std::pair<std::string, std::string>, int> dayCounted;  // (name, title) -> counted
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string kind, a, b;
    int s = 0, r = 0;
    in >> kind >> s >> r;
    if (kind == "A") { in >> a; runIds.insert(a); }
    if (kind == "Q") { in >> a >> b; answersReported[{a, std::stoi(b)}] = 1; }
    if (kind == "E") { in >> a >> b; (b == "1" ? endedIds : droppedIds).insert(a); }
    if (kind == "P") { std::getline(in >> std::ws, a); listPersons.insert(a); }
    if (kind == "F") ++fig.runsDone;
    if (kind == "D") {
      in >> a;
      if (a == "0") ++dayCounted[{detail::dayNameOf(s), detail::dayTitleOf(r)}];
      if (a == "2") ++fig.startRefusals;
      dayCounted.try_emplace({detail::dayNameOf(s), detail::dayTitleOf(r)}, 0);
    }
  }
  fig.endsDropped = static_cast<long>(droppedIds.size());
  fig.endsTried = static_cast<long>(endedIds.size() + droppedIds.size());

  dbf::Engine e;
  results::openResultsTables(e, root / "WRK");
  dbf::Table& t1 = *e.select("TEST1");
  dbf::Table& t2 = *e.select("TEST2");
  std::map<std::string, int> runsFound;
  t1.evaluate([&](dbf::Table& row) {
    const std::string id = row.getTrim("ID_TST");
    if (id.empty() || row.getTrim("FIO_").empty()) { ++fig.runRows.blank; return; }
    if (++runsFound[id] > 1) ++fig.runRows.duplicated;
    if (endedIds.count(id) && row.getTrim("REZULT_").empty()) ++fig.endsUnwritten;
  });
  fig.runRows.expected = static_cast<long>(runIds.size());
  fig.runRows.found = static_cast<long>(t1.visibleCount());
  for (const std::string& id : runIds) fig.runRows.missing += runsFound.count(id) == 0;
  for (const auto& [id, n] : runsFound) fig.runRows.extra += runIds.count(id) == 0;

  std::map<std::pair<std::string, int>, int> answersFound;
  t2.evaluate([&](dbf::Table& row) {
    const std::string id = row.getTrim("ID_TST");
    if (id.empty()) { ++fig.answerRows.blank; return; }
    if (++answersFound[{id, static_cast<int>(row.getNumber("NOM_THEME"))}] > 1) ++fig.answerRows.duplicated;
  });
  fig.answerRows.expected = static_cast<long>(answersReported.size());
  fig.answerRows.found = static_cast<long>(t2.visibleCount());
  for (const auto& [k, n] : answersReported) fig.answerRows.missing += answersFound.count(k) == 0;
  for (const auto& [k, n] : answersFound) fig.answerRows.extra += answersReported.count(k) == 0;

  dbf::Table* day = e.open((root / "WRK" / "TSTDAY.dbf").string(), "TSTDAY", true);
  std::map<std::pair<std::string, std::string>, int> dayFound;
  day->evaluate([&](dbf::Table& row) {
    const std::pair<std::string, std::string> key{row.getTrim("FIO_"), row.getTrim("TEST_NAME")};
    if (key.first.empty()) { ++fig.dayRows.blank; return; }
    const int count = static_cast<int>(row.getNumber("TEST_REP"));
    if (dayFound.count(key)) ++fig.dayRows.duplicated;
    dayFound[key] += count;
    if (count > c.dayLimit) ++fig.dayOverLimit;
  });
  for (const auto& [key, counted] : dayCounted) {
    if (counted == 0) continue;
    ++fig.dayRows.expected;
    if (!dayFound.count(key)) ++fig.dayRows.missing;
    else if (dayFound[key] < counted) ++fig.dayCountedShort;
  }
  fig.dayRows.found = static_cast<long>(day->visibleCount());
  for (const auto& [key, n] : dayFound) {
    auto it = dayCounted.find(key);
    fig.dayRows.extra += it == dayCounted.end() || it->second == 0;
  }

  const std::string list = sys::disk::readWholeFile(root / "DOCUM" / "TST" / "SOAK_1.rtf", results::kMostProtocolBytes).value_or("");
  for (std::size_t at = list.find("%%%"); at != std::string::npos; at = list.find("%%%", at + 1))
    ++fig.listMarkers;
  std::map<std::string, int> cells;
  for (std::size_t at = list.find("| "); at != std::string::npos; at = list.find("| ", at + 1)) {
    const std::size_t end = list.find('|', at + 2);
    if (end == std::string::npos) break;
    const std::string person = list.substr(at + 2, end - at - 2);
    if (person.empty()) ++fig.listRows.blank;
    else if (++cells[person] > 1) ++fig.listRows.duplicated;
    at = end;
  }
  fig.listRows.expected = static_cast<long>(listPersons.size());
  fig.listRows.found = static_cast<long>(cells.size());
  for (const std::string& p : listPersons) fig.listRows.missing += cells.count(p) == 0;
  for (const auto& [p, n] : cells) fig.listRows.extra += listPersons.count(p) == 0;
  return fig;
}

inline std::string describe(const char* what, const Rows& r) {
  char line[256];
  std::snprintf(line, sizeof line,
                "%-16s expected %6ld found %6ld missing %3ld duplicated %3ld blank %3ld "
                "unreported (killed) %3ld",
                what, r.expected, r.found, r.missing, r.duplicated, r.blank, r.extra);
  return line;
}

}  // namespace velmora::soak
