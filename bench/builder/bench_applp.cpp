// The builder on a 2,000-question project with pictures, against the
// work the build must do, in the same process: the project file
// decompressed by libbz2, every entry the built test holds compressed at
// -9, the test's bytes written flushed and its log written.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "bare_bz.h"
#include "bare_files.h"
#include "bench_form.h"
#include "edition61/builder/builder.h"
#include "edition61/builder/project_file.h"
#include "core/testfiles/test_format.h"

using namespace velmora::testfiles;
using namespace velmora::edition61;
namespace fs = std::filesystem;

namespace {

// The whole file as bytes. A file that cannot be opened gives an empty string, which the check on
// the log's bytes below relies on.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The project's markup, fixed by seed 7 so every run builds the same project. The two sections
// split the questions, e.g. 2000 gives 1000 and 1000. Each question has 40 words drawn from the 12
// and a picture pic(n % pictures), so with 100 pictures questions 100 and 200 both show pic0.
std::string projectText(int questions, int pictures) {
  std::mt19937 rng(7);
  const char* words[] = {"atom", "mass", "charge", "energy", "field", "wave", "force", "speed",
                         "<B>bold</B>", "<I>italic</I>", "&nbsp;", "<BR>"};
  std::string t = "[HEADER] Bench test [HEADER] <BR>[DESCR] <P>About the test</P> [DESCR]<BR>"
                  "[RESULT] PROC:90=5:70=4:50=3:0=2 [RESULT]<BR>[SECTION] 1:First:" +
                  std::to_string(questions / 2) + ":0:0* 2:Second:" +
                  std::to_string(questions - questions / 2) + ":10:20* [SECTION]<HR>";
  for (int n = 1; n <= questions; ++n) {
    t += "[QUE] <P>";
    for (int i = 0; i < 40; ++i) t += std::string(words[rng() % 12]) + " ";
    t += "</P><IMG src=\"pic" + std::to_string(n % pictures) + ".gif\"> <BR>";
    // Two of every three questions take the first detail form; each third takes the "S" form with
    // its own number.
    t += n % 3 ? "[DETAIL] 0100:1:" : "[DETAIL] S answer " + std::to_string(n) + ":2:";
    // The section number matches the split in the header: 1 for the first half, 2 for the rest.
    t += std::to_string(n <= questions / 2 ? 1 : 2) + " [DETAIL]";
    if (n % 5 == 0) t += "[HINT] look at the picture [HINT]";
    t += " [QUE]<HR>";
  }
  return t;
}

}  // namespace

int main() {
  // The process id in the folder's name keeps runs that go at once apart.
  fs::path top = fs::temp_directory_path() / ("velmora-bench-applp-" + std::to_string(getpid()));
  fs::create_directories(top / "PROJECT" / "bench");
  fs::create_directories(top / "TESTS");
  const int kQuestions = 2000, kPictures = 100;
  std::string text = projectText(kQuestions, kPictures);
  std::mt19937 rng(11);
  // A hundred pictures of 4096 bytes each, drawn from seed 11, for the questions' IMG tags to
  // find.
  for (int i = 0; i < kPictures; ++i) {
    std::string pic(4096, '\0');
    for (char& c : pic) c = static_cast<char>(rng());
    std::ofstream(top / "PROJECT" / "bench" / ("pic" + std::to_string(i) + ".gif"), std::ios::binary) << pic;
  }
  if (!CREATEBHT(top / "PROJECT" / "bench" / "bench", text)) return 1;
  const std::string project = readFile(top / "PROJECT" / "bench" / ("bench" + std::string(kProjectExtension)));

  BuildRequest request{"bench", top / "PROJECT" / "bench", top / "TESTS", top, "http://example.org"};
  // A first build, outside the timing, makes the test whose entries, bytes and log the floor then
  // handles.
  BuildOutcome outcome = APPLP(request, [](std::string_view) { return true; }).outcome;
  // The entries the built test holds, as the floor compresses them.
  TestEntries entries;
  const std::string built = (top / "TESTS" / "bench.vrd").string();
  if (outcome != BuildOutcome::Built || readTestEntries(built, entries) != EntriesStatus::Ok) {
    std::printf("APPLP did not build the bench project\n");
    return 1;
  }
  // the bytes the build writes: the test file (flushed) and the log
  const std::string builtBytes = readFile(built);
  const std::string logBytes = readFile(top / "projectlog.txt");
  const std::string floorTest = (top / "floor.vrd").string();
  const std::string floorLog = (top / "floorlog.txt").string();
  // Each round ANDs into `good`, so a single failed build or floor step keeps it false to the end.
  bool good = !logBytes.empty();
  velmora::bench::compare("applp-2000", 1.2,
                 "libbz2 in-process: the project file decompressed, the test's two packed entries compressed at -9; "
                 "the test's bytes written to a fresh file, flushed and renamed, its folder flushed; the log written",
                 5, [&] { good = APPLP(request, [](std::string_view) { return true; }).outcome == BuildOutcome::Built && good; },
                 [&] {
                   // A fresh copy each round, so `project` stays as read for the next one. Its
                   // first four bytes become the bzip2 header "BZh9", so libbz2 takes the rest as
                   // a stream, which must unpack to exactly the project text's size.
                   std::string stream = project;
                   stream.replace(0, 4, "BZh9");
                   good = velmora::bench::bareDecompress(stream, text.size()) && velmora::bench::bareCompress(entries.questions) &&
                          velmora::bench::bareCompress(entries.content) &&
                          velmora::bench::bareWrite(floorTest, builtBytes, true) &&
                          velmora::bench::bareWrite(floorLog, logBytes, false) && good;
                 });
  // The folder goes before the verdict, so a failed round still removes it.
  fs::remove_all(top);
  if (!good) {
    std::printf("APPLP or the floor failed on the bench project\n");
    return 1;
  }
  return 0;
}
