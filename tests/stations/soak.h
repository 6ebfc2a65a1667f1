// Stations under load and faults: processes share one program folder, each
// running its test runs one after another, and again while the kills last (the per-day count, the run row, the
// answer rows, the end of the run and the list protocol), while stations
// are killed at random moments and started again. Afterwards the shared
// tables and the list protocol are checked against what every station
// reported through a pipe. Used in a short form by the tests and at length
// by bench/stations.
#pragma once
#include <filesystem>
#include <fstream>

#include "edition61/frame/work_tables.h"
#include "platform/dbf/dbf.h"
#include "platform/sys/files.h"
#include "core/results/protocol.h"
#include "edition61/results/results_tables.h"
#include "stations/station_pool.h"
#include "edition61/testing/attempts.h"
#include "file_bytes.h"

namespace velmora::soak {

namespace fs = std::filesystem;

struct Config : stations::Pool {
  int prefixes = 4;   // stations share a two-letter name prefix in turn
  int runs = 25;      // runs each station completes
  int answers = 8;    // answers of a run
  int thinkMinMs = 5, thinkMaxMs = 20;  // a person's pause between answers
  int dayLimit = 3;   // starts of one test per name and day
};

using stations::Rows;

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

using stations::report;

inline int station(const Config& c, int s, int firstRun, int life, const fs::path& root, int out) {
  unsigned seed = stations::stationSeed(c.seed, s, life);
  const auto think = [&] { stations::pause(seed, c.thinkMinMs, c.thinkMaxMs); };
  dbf::Engine engine;
  const fs::path wrk = root / "WRK";
  if (!edition61::openResultsTables(engine, wrk)) return 100;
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
    results::TestRun run = stations::soakRun(s, personOf(s, r, life), c.answers);
    const bool started = edition61::APPTEST1(session, run, true);
    report(out, (started ? "A " : "a ") + id + " " + session.runId);
    for (int q = 1; q <= c.answers; ++q) {
      think();
      results::QuestionRow row = stations::soakAnswer(q, "1");
      row.text = "Q" + std::to_string(q);
      run.questions.push_back(row);
      ++run.right;
      if (edition61::APPTEST2(session, row, true))
        report(out, "Q " + id + " " + session.runId + " " + std::to_string(q));
    }
    think();
    if (started) {
      const bool ended = edition61::ENDTEST1(session, run, 3, run.right, "G" + std::to_string(r), true);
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
  return edition61::createResultsTables(e, root / "WRK") &&
         e.create((root / "WRK" / "TSTDAY.dbf").string(), edition61::dayAttemptFields());
}

inline Figures run(const Config& c, const fs::path& root) {
  Figures fig;
  const stations::Outcome out = stations::runStations(c, [&](int s, int firstRun, int life, int fd) {
    return detail::station(c, s, firstRun, life, root, fd);
  });
  fig.kills = out.kills;

  // What the stations reported.
  std::set<std::string> runIds, endedIds, droppedIds, listPersons;
  std::set<std::pair<std::string, int>> answersReported;
  std::map<std::pair<std::string, std::string>, int> dayCounted;  // (name, title) -> counted
  for (const std::string& text : out.lines) {
    stations::Line line(text);
    std::istringstream& in = line.in;
    const std::string& kind = line.kind;
    const int s = line.station, r = line.run;
    std::string a, b;
    if (kind == "A") { in >> a; runIds.insert(a); }
    if (kind == "Q") { in >> a >> b; answersReported.insert({a, std::stoi(b)}); }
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
  if (!edition61::openResultsTables(e, root / "WRK")) return fig;
  dbf::Table& t1 = *e.select("TEST1");
  dbf::Table& t2 = *e.select("TEST2");
  std::map<std::string, int> runsFound;
  t1.evaluate([&](dbf::Table& row) {
    const std::string id = row.getTrim("ID_TST");
    if (id.empty() || row.getTrim("FIO_").empty()) { ++fig.runRows.blank; return; }
    if (++runsFound[id] > 1) ++fig.runRows.duplicated;
    if (endedIds.count(id) && row.getTrim("REZULT_").empty()) ++fig.endsUnwritten;
  });
  stations::tally(fig.runRows, runIds, runsFound, static_cast<long>(t1.visibleCount()));

  std::map<std::pair<std::string, int>, int> answersFound;
  t2.evaluate([&](dbf::Table& row) {
    const std::string id = row.getTrim("ID_TST");
    if (id.empty()) { ++fig.answerRows.blank; return; }
    if (++answersFound[{id, static_cast<int>(row.getNumber("NOM_THEME"))}] > 1) ++fig.answerRows.duplicated;
  });
  stations::tally(fig.answerRows, answersReported, answersFound, static_cast<long>(t2.visibleCount()));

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

  const std::string list = testutil::diskFileBytes(root / "DOCUM" / "TST" / "SOAK_1.rtf", results::kMostProtocolBytes);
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

inline std::string describe(const char* what, const Rows& r) { return stations::describe(what, r, 16); }

}  // namespace velmora::soak
