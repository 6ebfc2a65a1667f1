// The classic builder on the classic RTF project of 1,500 questions (the
// editor's load not counted), against converting the same file with another
// RTF reader (unrtf --html) and compressing its output with bzip2 -9, in
// the same run. Prints both times and their ratio (goal: at most 2).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/rtf/classic_project.h"
#include "classic/testfiles/test_builder.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

double seconds(const std::function<void()>& f, int runs = 3) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace

int main() {
  if (std::system("command -v unrtf >/dev/null 2>&1 && command -v bzip2 >/dev/null 2>&1") != 0) {
    std::printf("unrtf or bzip2 not installed: no floor to compare with\n");
    return 1;
  }
  std::string tmpl = (fs::temp_directory_path() / "bench-classic-build-XXXXXX").string();
  const fs::path top = ::mkdtemp(tmpl.data());
  fs::create_directories(top / "TESTS");
  fs::create_directories(top / "PROJECT" / "bench");
  const std::string rtf = bench::classicProject();
  const std::string projectFile = (top / "PROJECT" / "bench.rtf").string();
  std::ofstream(projectFile, std::ios::binary) << rtf;
  bench::writeClassicPictures((top / "PROJECT" / "bench").string() + "/");

  classic::LoadedProject project;
  const double load = seconds([&] { project = classic::loadProject(projectFile, classic::builtInTexts()); }, 1);
  classic::BuildPlace place;
  place.testsFolder = (top / "TESTS").string() + "/";
  place.programFolder = top.string() + "/";
  place.webAddress = "https://velmora.example/";
  testfiles::BuildOutcome outcome = testfiles::BuildOutcome::Stopped;
  const double build = seconds([&] { outcome = classic::APPLP(project, place).outcome; });

  const std::string command = "cd '" + top.string() + "' && unrtf --html PROJECT/bench.rtf 2>/dev/null"
                              " | bzip2 -9 -c > /dev/null";
  const double floor = seconds([&] {
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "unrtf | bzip2 failed\n");
  });
  fs::remove_all(top);
  if (outcome != testfiles::BuildOutcome::Built) {
    std::printf("the classic builder did not build the bench project\n");
    return 1;
  }
  std::printf("classic build, %d questions, %zu bytes of RTF: %.3f s\n", bench::kClassicQuestions, rtf.size(), build);
  std::printf("(the editor's load of the project, not counted: %.3f s)\n", load);
  std::printf("unrtf --html | bzip2 -9 on the same file: %.3f s\n", floor);
  std::printf("ratio %.2f (goal <= 2)\n", build / floor);
  return 0;
}
