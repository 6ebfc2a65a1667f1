// Classic stations under load and faults: processes share one program
// folder and write their test runs into "std.dvr" and "tst.dvr" through the
// classic results sink (the run row, every answer with the first answered
// twice, the end of the run), while stations are killed at random moments
// and started again. The tables are made by the first station that opens
// them. Afterwards the rows are checked, names and answers unscrambled with
// the key, against what every station reported through a pipe. Used in a
// short form by the tests and at length by bench/classic_results.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "classic/results/results_sink.h"
#include "classic/results/results_tables.h"
#include "platform/dbf/dbf.h"

namespace velmora::classic_soak {

namespace fs = std::filesystem;

// Letters only: no digit or sign of the answers, and no character of the
// names' last letter, scrambles to a blank or a zero byte.
inline constexpr char kKey[] = "kWz";

struct Config {
  int stations = 16;
  int runs = 25;     // runs each station completes
  int answers = 20;  // answers of a run
  int thinkMinMs = 0, thinkMaxMs = 10;  // a person's pause between answers
  int killMinMs = 100, killMaxMs = 400;
  std::chrono::milliseconds killFor{0};  // stations are killed during this time
  unsigned seed = 1;
};

// Expected: what the stations reported written; found: what the table
// holds; extra rows are those whose station was killed before it could
// report them (never more than the kills).
struct Rows {
  long expected = 0, found = 0, missing = 0, duplicated = 0, blank = 0, extra = 0;
};

struct Figures {
  long kills = 0, runsDone = 0;
  Rows runRows, answerRows;
  long endsTried = 0;      // ends of runs that had a row
  long endsDropped = 0;    // the sink reported the end not written
  long endsUnwritten = 0;  // reported written, but the row lacks its end
  long busy = 0;           // "busy" messages the stations were shown
  long garbled = 0;        // names or answers that did not unscramble to what was written
};

namespace detail {

inline const char* kPrefixes[] = {"Ab", "Cd", "Ef", "Gh"};

inline std::string personOf(int station, int run, int life) {
  // ends with a Cyrillic letter ("Ж"), which never scrambles to a blank
  return std::string(kPrefixes[station % 4]) + " S" + std::to_string(station) + " R" + std::to_string(run) +
         " L" + std::to_string(life) + " \xC6";
}
inline std::string givenOf(int q) { return std::to_string(q % 9 + 1) + "-" + std::to_string(q); }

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
  if (!classic::USESTD(engine, root.string()).empty()) return 100;
  results::ResultsSession session{&engine};
  classic::SettingsLine settings;
  settings.recordResults = 1;
  int told = 0;  // rows not written, each told to the person
  classic::ClassicResultsSink sink(session, settings, kKey, "busy", [&](const std::string&) {
    ++told;
    report(out, "X " + std::to_string(s));
  });
  for (int r = firstRun; r < c.runs; ++r) {
    const std::string id = std::to_string(s) + " " + std::to_string(r);
    report(out, "B " + id);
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
    sink.runStarted(run);
    const bool started = !session.runId.empty();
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
      row.given = givenOf(q);
      // the first question is answered twice: its row is overwritten
      if (q == 1) {
        row.given = "9";
        sink.questionAnswered(row);
        row.given = givenOf(q);
        row.attempts = 2;
      }
      const int toldBefore = told;
      sink.questionAnswered(row);
      if (started && told == toldBefore) report(out, "Q " + id + " " + session.runId + " " + std::to_string(q));
      ++run.right;
    }
    think();
    if (started) {
      const bool ended = sink.runEnded(run, testing::EndKind::AllAnswered, run.right, "G").empty();
      report(out, "E " + id + " " + session.runId + (ended ? " 1" : " 0"));
    }
    report(out, "F " + id);
  }
  return 0;
}

}  // namespace detail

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
          ++fig.kills;
          ++life[s];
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
    const std::size_t before = lines.size() + pending.size();
    drain(0);
    if (lines.size() + pending.size() == before) break;
  }
  ::close(pipeFd[0]);

  // What the stations reported.
  std::set<std::string> runIds;
  std::set<std::string> endedIds, droppedIds;
  std::set<std::pair<std::string, int>> answersReported;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string kind, a, b;
    int s = 0, r = 0;
    in >> kind >> s >> r;
    if (kind == "A") {
      in >> a;
      runIds.insert(a);
    }
    if (kind == "Q") { in >> a >> b; answersReported.insert({a, std::stoi(b)}); }
    if (kind == "E") { in >> a >> b; (b == "1" ? endedIds : droppedIds).insert(a); }
    if (kind == "F") ++fig.runsDone;
    if (kind == "X") ++fig.busy;
  }
  fig.endsDropped = static_cast<long>(droppedIds.size());
  fig.endsTried = static_cast<long>(endedIds.size() + droppedIds.size());

  dbf::Engine e;
  classic::USESTD(e, root.string());
  dbf::Table& runs = *e.select("STD");
  dbf::Table& answers = *e.select("TST");
  std::map<std::string, int> runsFound;
  runs.evaluate([&](dbf::Table& row) {
    const std::string id = row.getTrim("ID_STD");
    const std::string person = classic::scrambleResult(row.getTrim("FIO_"), kKey);
    if (id.empty() || person.empty()) { ++fig.runRows.blank; return; }
    if (++runsFound[id] > 1) ++fig.runRows.duplicated;
    // the identifier begins with the first two letters of the name
    if (person.compare(0, 2, id, 0, 2) != 0 || person.find(" S") == std::string::npos) ++fig.garbled;
    if (endedIds.count(id) && (row.getTrim("REZULT_").empty() || row.getNumber("TEST_END") != 2))
      ++fig.endsUnwritten;
  });
  fig.runRows.expected = static_cast<long>(runIds.size());
  fig.runRows.found = static_cast<long>(runs.visibleCount());
  for (const std::string& id : runIds) fig.runRows.missing += runsFound.count(id) == 0;
  for (const auto& [id, n] : runsFound) fig.runRows.extra += runIds.count(id) == 0;

  std::map<std::pair<std::string, int>, int> answersFound;
  answers.evaluate([&](dbf::Table& row) {
    const std::string id = row.getTrim("ID_STD");
    if (id.empty()) { ++fig.answerRows.blank; return; }
    const int q = static_cast<int>(row.getNumber("NOM_THEME"));
    if (++answersFound[{id, q}] > 1) ++fig.answerRows.duplicated;
    if (answersReported.count({id, q}) && classic::scrambleResult(row.getTrim("OT_FAKT"), kKey) != detail::givenOf(q))
      ++fig.garbled;
  });
  fig.answerRows.expected = static_cast<long>(answersReported.size());
  fig.answerRows.found = static_cast<long>(answers.visibleCount());
  for (const auto& k : answersReported) fig.answerRows.missing += answersFound.count(k) == 0;
  for (const auto& [k, n] : answersFound) fig.answerRows.extra += answersReported.count(k) == 0;
  return fig;
}

inline std::string describe(const char* what, const Rows& r) {
  char line[256];
  std::snprintf(line, sizeof line,
                "%-12s expected %6ld found %6ld missing %3ld duplicated %3ld blank %3ld unreported (killed) %3ld",
                what, r.expected, r.found, r.missing, r.duplicated, r.blank, r.extra);
  return line;
}

}  // namespace velmora::classic_soak
