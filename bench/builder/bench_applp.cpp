// The builder on a 2,000-question project with pictures, against the bzip2
// command compressing the same project text at -9 in the same run.
// Prints both times and their ratio (goal: at most 2).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "testfiles/core/builder.h"
#include "testfiles/core/project_file.h"

using namespace velmora::testfiles;
namespace fs = std::filesystem;

namespace {

double seconds(const std::function<void()>& f, int runs = 3) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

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
    t += n % 3 ? "[DETAIL] 0100:1:" : "[DETAIL] S answer " + std::to_string(n) + ":2:";
    t += std::to_string(n <= questions / 2 ? 1 : 2) + " [DETAIL]";
    if (n % 5 == 0) t += "[HINT] look at the picture [HINT]";
    t += " [QUE]<HR>";
  }
  return t;
}

}  // namespace

int main() {
  fs::path top = fs::temp_directory_path() / ("velmora-bench-applp-" + std::to_string(getpid()));
  fs::create_directories(top / "PROJECT" / "bench");
  fs::create_directories(top / "TESTS");
  const int kQuestions = 2000, kPictures = 100;
  std::string text = projectText(kQuestions, kPictures);
  std::mt19937 rng(11);
  for (int i = 0; i < kPictures; ++i) {
    std::string pic(4096, '\0');
    for (char& c : pic) c = static_cast<char>(rng());
    std::ofstream(top / "PROJECT" / "bench" / ("pic" + std::to_string(i) + ".gif"), std::ios::binary) << pic;
  }
  if (!CREATEBHT(top / "PROJECT" / "bench" / "bench", text)) return 1;
  fs::path plain = top / "project.txt";
  std::ofstream(plain, std::ios::binary) << text;

  BuildRequest request{"bench", top / "PROJECT" / "bench", top / "TESTS", top, "http://example.org"};
  BuildOutcome outcome = BuildOutcome::Stopped;
  double build = seconds([&] { outcome = APPLP(request, [](std::string_view) { return true; }).outcome; });
  std::string command = "bzip2 -9 -c '" + plain.string() + "' > /dev/null";
  double floor = seconds([&] { (void)std::system(command.c_str()); });
  fs::remove_all(top);
  if (outcome != BuildOutcome::Built) {
    std::printf("APPLP did not build the bench project\n");
    return 1;
  }
  std::printf("APPLP, %d questions, %zu bytes of project text: %.3f s\n", kQuestions, text.size(), build);
  std::printf("bzip2 -9 on the same text: %.3f s\n", floor);
  std::printf("ratio %.2f (goal <= 2)\n", build / floor);
  return 0;
}
