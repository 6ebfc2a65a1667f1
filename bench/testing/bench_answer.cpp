// One answer of edition 6.1 (judged, its question row and answer row of the
// shared results table written, the statistics counted, the next question
// opened) while the other stations, processes of their own, answer into the
// same results folder: the worst answer against the bound of 50 ms.
//
// bench_answer [stations]: eight stations unless told.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "answer_station.h"
#include "core/frame/html_blocks.h"
#include "platform/dbf/dbf.h"
#include "edition61/results/results_tables.h"
#include "edition61/testing/results_sink.h"

namespace fs = std::filesystem;
using namespace velmora;

int main(int argc, char** argv) {
  const int stations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
  std::string tmpl = (fs::temp_directory_path() / "bench-answer-XXXXXX").string();
  const fs::path dir = ::mkdtemp(tmpl.data());
  dbf::Engine engine;
  if (!edition61::createResultsTables(engine, dir) || !bench::writeAnswerTest(dir / "TESTS", testfiles::Edition::v61)) {
    std::printf("bench_answer: cannot lay out the results tables and the test in %s\n", dir.c_str());
    return 1;
  }
  engine.closeAll();
  const testing::PageBlocks blocks{std::string(frame::CHTMLHEAD), std::string(frame::CHTMLBODY),
                                   std::string(frame::CHTMLEND)};
  const bool ok = bench::answerFigure(
      "answer-61-" + std::to_string(stations) + "st", dir, stations, 5, [&](int id, const fs::path& times) {
        dbf::Engine results;
        if (!edition61::openResultsTables(results, dir)) return 1;
        results::ResultsSession session{&results};
        // a row left unwritten fails the station, as a lost row would fail a person
        bool rowLost = false;
        edition61::ResultsTablesSink sink(session, [] { return true; }, [&](const std::string&) { rowLost = true; });
        const int rc = bench::answerStation(testing::edition61(), sink, dir, id, times, blocks, testfiles::Edition::v61);
        return rowLost ? 1 : rc;
      });
  fs::remove_all(dir);
  if (!ok) std::printf("bench_answer: a station failed\n");
  return ok ? 0 : 1;
}
