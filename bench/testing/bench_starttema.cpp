// Loading a run of a 2,000-question test (copy to the working folder, both
// entries unescaped and decompressed, media written, question table filled,
// order drawn, list numbered, description page written) against the floor
// of the bzip2 command decompressing the same two entries: edition 6.1's
// start, then edition 5.1's (its table, captions and page frame) on a test
// made by edition 5.1.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/core/byte_escape.h"
#include "frame/core/html_blocks.h"
#include "platform/dbf/dbf.h"
#include "testfiles/core/container.h"
#include "testfiles/core/test_format.h"
#include "testing/core/choice.h"
#include "testing/core/edition.h"
#include "testing/core/loading.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

constexpr int kQuestions = 2000;

template <class F>
double timed(F&& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void bzip2d(const fs::path& in) {
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    execlp("bzip2", "bzip2", "-d", "-c", in.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
}

// The best of `rounds` starts of `file` by the edition, and the floor.
struct Figures {
  double load = 1e9, floor = 1e9;
};

bool measure(const fs::path& dir, const testfiles::WorkingTest& t, const testing::TestingEdition& edition,
             const testing::PageBlocks& blocks, Figures& out) {
  const std::string file = (dir / "TESTS" / "BIG.VRD").string();
  if (testfiles::writeWorkingTest(file, t).codeText() != "0") return false;
  // the floor: the two entries as bare bzip2 streams, decompressed by the command
  const std::pair<const char*, testfiles::EntryMarkers> entries[] = {{"testd", testfiles::kQuestionsMarkers},
                                                                     {"testc", testfiles::kContentMarkers}};
  for (auto& [name, m] : entries) {
    std::ofstream(dir / (std::string(name) + ".bz2"), std::ios::binary)
        << frame::UNMASKBINDATA(testfiles::STRFROMARH(file, name, false), m.first, m.second);
  }
  const int rounds = 10;
  for (int r = 0; r < rounds; ++r) {
    out.floor = std::min(out.floor, timed([&] {
      bzip2d(dir / "testd.bz2");
      bzip2d(dir / "testc.bz2");
    }));
    testing::TestingSession s;
    s.AFILETEMA = {{"BIG.VRD", t.comment.creator}};
    s.NFILETEMA = 1;
    s.ASECTION = testing::parseSections("1:Main:2000:0:60*");
    testing::applySectionChoice(s, "Big", true);
    dbf::Engine engine;
    testing::LoadStatus st{};
    out.load = std::min(out.load, timed([&] {
      st = testing::startRun(s, engine, (dir / "TESTS").string(), (dir / "work").string() + "/", {1, 2}, blocks,
                             edition);
    }));
    if (st != testing::LoadStatus::Ok || s.KOLQUETEST != kQuestions) return false;
  }
  return true;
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
    t.content.questions.push_back({i, html + "</p>"});
  }
  Figures f61;
  if (!measure(dir, t, testing::edition61(), {std::string(frame::CHTMLHEAD), std::string(frame::CHTMLBODY),
                                               std::string(frame::CHTMLEND)}, f61))
    return 2;
  std::printf("STARTTEMA loading, %d questions: %.1f ms; bzip2 -d of both entries: %.1f ms; ratio %.2f (goal <= 2)\n",
              kQuestions, f61.load * 1000, f61.floor * 1000, f61.load / f61.floor);
  // printed before the floor's children start, which would print it again
  std::fflush(stdout);

  // The same test made by edition 5.1, started by edition 5.1 with its
  // page pieces ("<pre><span>" around every page).
  t.comment.creator = testfiles::makeCreator(testfiles::Edition::v51);
  const testing::TestingEdition e51 = testing::edition51(questions::texts61(), testing::runTexts61());
  Figures f51;
  if (!measure(dir, t, e51,
               {std::string(frame::CHTMLHEAD), std::string(frame::CHTMLBODY) + "\r\n<pre><span>",
                "</span></pre>" + std::string(frame::CHTMLEND)},
               f51))
    return 3;
  std::printf("STARTTEMA of edition 5.1, %d questions: %.1f ms; bzip2 -d of both entries: %.1f ms; ratio %.2f "
              "(goal <= 1.2)\n",
              kQuestions, f51.load * 1000, f51.floor * 1000, f51.load / f51.floor);
  fs::remove_all(dir);
  return 0;
}
