// Loading a run of a 2,000-question test holding 100 pictures (copy to the
// working folder, both entries unescaped and decompressed, media written,
// question table filled, order drawn, list numbered, description page
// written) against the floor of the same file copied into a working folder,
// libbz2 decompressing the same two entries and the same pictures written
// into fresh files, in the same process: edition 6.1's start, then edition
// 5.1's (its table, captions and page frame) on a test made by edition 5.1.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bare_bz.h"
#include "bare_files.h"
#include "bench_form.h"
#include "core/frame/byte_escape.h"
#include "core/frame/html_blocks.h"
#include "platform/dbf/dbf.h"
#include "core/testfiles/container.h"
#include "core/testfiles/test_format.h"
#include "core/testing/choice.h"
#include "core/testing/edition.h"
#include "core/testing/loading.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

constexpr int kQuestions = 2000;

constexpr int kPictures = 100;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A start of `file` by the edition against the floor, interleaved.
bool measure(const char* name, const fs::path& dir, const testfiles::WorkingTest& t,
             const testing::TestingEdition& edition, const testing::PageBlocks& blocks) {
  const std::string file = (dir / "TESTS" / "BIG.VRD").string();
  if (testfiles::writeWorkingTest(file, t, velmora::testfiles::Edition::v61).code != 0) return false;
  // the floor's input: the two entries as bare bzip2 streams, with room for
  // what they unpack to
  testfiles::TestEntries plain;
  if (testfiles::readTestEntries(file, plain) != testfiles::EntriesStatus::Ok) return false;
  std::string testd = frame::UNMASKBINDATA(testfiles::STRFROMARH(file, "testd", false), testfiles::kQuestionsMarkers.first,
                                           testfiles::kQuestionsMarkers.second);
  std::string testc = frame::UNMASKBINDATA(testfiles::STRFROMARH(file, "testc", false), testfiles::kContentMarkers.first,
                                           testfiles::kContentMarkers.second);
  // the pictures the start writes out, read beforehand like the entries
  std::vector<std::pair<std::string, std::string>> pictures;
  for (std::size_t i = 0; i < t.media.size(); ++i) pictures.emplace_back(t.mediaNames[i], readFile(t.media[i]));
  const fs::path floorWork = dir / "floor";
  fs::create_directories(floorWork);
  bool good = true;
  velmora::bench::compare(name, 1.2,
                          "the test file copied into a working folder, libbz2 in-process decompressing its two packed "
                          "entries, its pictures written into fresh files",
                          10,
                          [&] {
                            testing::TestingSession s;
                            s.testFiles = {{"BIG.VRD", t.comment.creator}};
                            s.chosenTest = 1;
                            s.sections = testing::parseSections("1:Main:2000:0:60*");
                            testing::applySectionChoice(s, "Big", true);
                            dbf::Engine engine;
                            const testing::LoadStatus st = testing::startRun(
                                s, engine, (dir / "TESTS").string(), (dir / "work").string() + "/", {1, 2}, blocks, edition);
                            good = st == testing::LoadStatus::Ok && s.questionCount == kQuestions && good;
                          },
                          [&] {
                            // the working folder's files are not flushed, the program's neither
                            good = bench::bareWrite((floorWork / "BIG.VRD").string(), readFile(file), false) && good;
                            for (const auto& [pictureName, bytes] : pictures)
                              good = bench::bareWrite((floorWork / pictureName).string(), bytes, false) && good;
                            good = bench::bareDecompress(testd, plain.questions.size()) &&
                                   bench::bareDecompress(testc, plain.content.size()) && good;
                          });
  return good;
}

}  // namespace

int main() {
  std::string tmpl = (fs::temp_directory_path() / "bench-start-XXXXXX").string();
  fs::path dir = ::mkdtemp(tmpl.data());
  fs::create_directories(dir / "TESTS");
  fs::create_directories(dir / "work");
  testfiles::WorkingTest t;
  t.comment = {"Big", testfiles::makeCreator(testfiles::Edition::v61, {2024, 1, 1}), {{1, "Main", kQuestions, 0, 60}}};
  t.content.style = std::string(testfiles::styleBlock());
  t.content.description = "<p>Description</p>";
  t.content.rule = "PROC:90=A:70=B:0=C";
  for (int i = 1; i <= kQuestions; ++i) {
    t.questions.push_back({i, 1, i, "1", i % 2 ? 'S' : ' ', i % 2 ? "ANSWER" + std::to_string(i) : "0101", "", ""});
    std::string html = "<p>Question " + std::to_string(i) + ": ";
    for (int k = 0; k < 40; ++k) html += "text of the question " + std::to_string(i * k) + " ";
    t.content.questions.push_back({i, html + "<img src=\"pic" + std::to_string(i % kPictures) + ".gif\"></p>"});
  }
  std::mt19937 rng(11);
  for (int i = 0; i < kPictures; ++i) {
    std::string pic(4096, '\0');
    for (char& c : pic) c = static_cast<char>(rng());
    const std::string path = (dir / ("pic" + std::to_string(i) + ".gif")).string();
    std::ofstream(path, std::ios::binary) << pic;
    t.media.push_back(path);
    t.mediaNames.push_back("pic" + std::to_string(i) + ".gif");
  }
  if (!measure("starttema-61-2000", dir, t, testing::edition61(),
               {std::string(frame::CHTMLHEAD), std::string(frame::CHTMLBODY), std::string(frame::CHTMLEND)}))
    return 2;

  // The same test made by edition 5.1, started by edition 5.1 with its
  // page pieces ("<pre><span>" around every page).
  t.comment.creator = testfiles::makeCreator(testfiles::Edition::v51);
  const testing::TestingEdition e51 = testing::edition51(questions::texts61(), testing::runTexts61());
  if (!measure("starttema-51-2000", dir, t, e51,
               {std::string(frame::CHTMLHEAD), std::string(frame::CHTMLBODY) + "\r\n<pre><span>",
                "</span></pre>" + std::string(frame::CHTMLEND)}))
    return 3;
  fs::remove_all(dir);
  return 0;
}
