// One answer of the classic edition (judged with the classic question rules,
// its row written through the classic results sink into "tst.dvr", the
// statistics counted, the next question opened) while the other stations,
// processes of their own, answer into the same "std.dvr" and "tst.dvr": the
// worst answer against the bound of 50 ms.
//
// bench_classic_answer [stations]: sixteen stations unless told.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "edition51/results/results_sink.h"
#include "edition51/results/results_tables.h"
#include "core/frame/html_blocks.h"
#include "platform/dbf/dbf.h"
#include "testing/answer_station.h"

namespace fs = std::filesystem;
using namespace velmora;

int main(int argc, char** argv) {
  const int stations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 16;
  std::string tmpl = (fs::temp_directory_path() / "bench-classic-answer-XXXXXX").string();
  const fs::path dir = ::mkdtemp(tmpl.data());
  dbf::Engine engine;
  if (!edition51::USESTD(engine, dir.string()).empty() || !bench::writeAnswerTest(dir / "TESTS", testfiles::Edition::v51)) {
    std::printf("bench_classic_answer: cannot lay out the results tables and the test in %s\n", dir.c_str());
    return 1;
  }
  engine.closeAll();
  const testing::TestingEdition edition = testing::edition51(questions::texts61(), testing::runTexts61());
  // edition 5.1's page pieces: "<pre><span>" around every page
  const testing::PageBlocks blocks{std::string(frame::CHTMLHEAD), std::string(frame::CHTMLBODY) + "\r\n<pre><span>",
                                   "</span></pre>" + std::string(frame::CHTMLEND)};
  const bool ok = bench::answerFigure(
      "answer-51-" + std::to_string(stations) + "st", dir, stations, 5, [&](int id, const fs::path& times) {
        dbf::Engine results;
        if (!edition51::USESTD(results, dir.string()).empty()) return 1;
        results::ResultsSession session{&results};
        edition51::SettingsLine settings;
        settings.recordResults = 1;
        int busy = 0;
        edition51::ClassicResultsSink sink(session, settings, "kWz", "busy", [&](const std::string&) { ++busy; });
        const int rc = bench::answerStation(edition, sink, dir, id, times, blocks, testfiles::Edition::v51);
        return rc != 0 ? rc : busy ? 3 : 0;
      });
  fs::remove_all(dir);
  if (!ok) std::printf("bench_classic_answer: a station failed\n");
  return ok ? 0 : 1;
}
