// Classic stations under load and faults: processes share one program
// folder and write their test runs into "std.dvr" and "tst.dvr" through the
// classic results sink (the run row, every answer with the first answered
// twice, the end of the run), while stations are killed at random moments
// and started again. The tables are made by the first station that opens
// them. Afterwards the rows are checked, names and answers unscrambled with
// the key, against what every station reported through a pipe. Used in a
// short form by the tests and at length by bench/classic_results.
#pragma once
#include <filesystem>

#include "edition51/results/results_sink.h"
#include "edition51/results/results_tables.h"
#include "platform/dbf/dbf.h"
#include "stations/station_pool.h"

namespace velmora::classic_soak {

namespace fs = std::filesystem;

// Letters only: no digit or sign of the answers, and no character of the
// names' last letter, scrambles to a blank or a zero byte.
inline constexpr char kKey[] = "kWz";

struct Config : stations::Pool {
  int runs = 25;     // runs each station completes
  int answers = 20;  // answers of a run
  int thinkMinMs = 0, thinkMaxMs = 10;  // a person's pause between answers
};

using stations::Rows;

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

using stations::report;

inline int station(const Config& c, int s, int firstRun, int life, const fs::path& root, int out) {
  unsigned seed = stations::stationSeed(c.seed, s, life);
  const auto think = [&] { stations::pause(seed, c.thinkMinMs, c.thinkMaxMs); };
  dbf::Engine engine;
  if (!edition51::USESTD(engine, root.string()).empty()) return 100;
  results::ResultsSession session{&engine};
  edition51::SettingsLine settings;
  settings.recordResults = 1;
  int told = 0;  // rows not written, each told to the person
  edition51::ClassicResultsSink sink(session, settings, kKey, "busy", [&](const std::string&) {
    ++told;
    report(out, "X " + std::to_string(s));
  });
  for (int r = firstRun; r < c.runs; ++r) {
    const std::string id = std::to_string(s) + " " + std::to_string(r);
    report(out, "B " + id);
    results::TestRun run = stations::soakRun(s, personOf(s, r, life), c.answers);
    sink.runStarted(run);
    const bool started = !session.runId.empty();
    report(out, (started ? "A " : "a ") + id + " " + session.runId);
    for (int q = 1; q <= c.answers; ++q) {
      think();
      results::QuestionRow row = stations::soakAnswer(q, givenOf(q));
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
  const stations::Outcome out = stations::runStations(c, [&](int s, int firstRun, int life, int fd) {
    return detail::station(c, s, firstRun, life, root, fd);
  });
  fig.kills = out.kills;

  // What the stations reported.
  std::set<std::string> runIds;
  std::set<std::string> endedIds, droppedIds;
  std::set<std::pair<std::string, int>> answersReported;
  for (const std::string& text : out.lines) {
    stations::Line line(text);
    std::istringstream& in = line.in;
    const std::string& kind = line.kind;
    std::string a, b;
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
  edition51::USESTD(e, root.string());
  dbf::Table& runs = *e.select("STD");
  dbf::Table& answers = *e.select("TST");
  std::map<std::string, int> runsFound;
  runs.evaluate([&](dbf::Table& row) {
    const std::string id = row.getTrim("ID_STD");
    const std::string person = edition51::scrambleResult(row.getTrim("FIO_"), kKey);
    if (id.empty() || person.empty()) { ++fig.runRows.blank; return; }
    if (++runsFound[id] > 1) ++fig.runRows.duplicated;
    // the identifier begins with the first two letters of the name
    if (person.compare(0, 2, id, 0, 2) != 0 || person.find(" S") == std::string::npos) ++fig.garbled;
    if (endedIds.count(id) && (row.getTrim("REZULT_").empty() || row.getNumber("TEST_END") != 2))
      ++fig.endsUnwritten;
  });
  stations::tally(fig.runRows, runIds, runsFound, static_cast<long>(runs.visibleCount()));

  std::map<std::pair<std::string, int>, int> answersFound;
  answers.evaluate([&](dbf::Table& row) {
    const std::string id = row.getTrim("ID_STD");
    if (id.empty()) { ++fig.answerRows.blank; return; }
    const int q = static_cast<int>(row.getNumber("NOM_THEME"));
    if (++answersFound[{id, q}] > 1) ++fig.answerRows.duplicated;
    if (answersReported.count({id, q}) && edition51::scrambleResult(row.getTrim("OT_FAKT"), kKey) != detail::givenOf(q))
      ++fig.garbled;
  });
  stations::tally(fig.answerRows, answersReported, answersFound, static_cast<long>(answers.visibleCount()));
  return fig;
}

inline std::string describe(const char* what, const Rows& r) { return stations::describe(what, r, 12); }

}  // namespace velmora::classic_soak
