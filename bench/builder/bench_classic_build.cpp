// The classic builder on the classic RTF project of 1,500 questions (the
// editor's load not counted), against the floor of the same file converted
// to HTML by the converter and that HTML compressed by libbz2 at -9, the
// built test's bytes written flushed and its log written, in the same
// process and run.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <string>

#include "bench/rtf/classic_project.h"
#include "bare_bz.h"
#include "bare_files.h"
#include "bench_form.h"
#include "edition51/testfiles/rtf_to_html.h"
#include "edition51/testfiles/test_builder.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main() {
  std::string tmpl = (fs::temp_directory_path() / "bench-classic-build-XXXXXX").string();
  const fs::path top = ::mkdtemp(tmpl.data());
  fs::create_directories(top / "TESTS");
  fs::create_directories(top / "PROJECT" / "bench");
  const std::string rtf = bench::classicProject();
  const std::string projectFile = (top / "PROJECT" / "bench.rtf").string();
  std::ofstream(projectFile, std::ios::binary) << rtf;
  bench::writeClassicPictures((top / "PROJECT" / "bench").string() + "/");

  const edition51::LoadedProject project = edition51::loadProject(projectFile, edition51::builtInTexts());
  edition51::BuildPlace place;
  place.testsFolder = (top / "TESTS").string() + "/";
  place.programFolder = top.string() + "/";
  place.webAddress = "https://velmora.example/";
  // the bytes the build writes: the test file (flushed) and its log
  if (edition51::APPLP(project, place).outcome != testfiles::BuildOutcome::Built) {
    std::printf("the classic builder did not build the bench project\n");
    return 1;
  }
  const std::string builtBytes = readFile((top / "TESTS" / "bench.vrd").string());
  const std::string logBytes = readFile((top / std::string(edition51::kBuildLogFile)).string());
  const std::string floorTest = (top / "floor.vrd").string();
  const std::string floorLog = (top / "floorlog.html").string();
  bool good = !builtBytes.empty() && !logBytes.empty();
  bench::compare("classic-build-1500", 1.2,
                 "the converter on the same file, its HTML compressed by libbz2 at -9, in-process; the test's bytes "
                 "written to a fresh file, flushed and renamed, its folder flushed; the log written",
                 5, [&] { good = edition51::APPLP(project, place).outcome == testfiles::BuildOutcome::Built && good; },
                 [&] {
                   std::vector<std::string> styles;
                   edition51::HtmlConversion c;
                   c.styles = &styles;
                   good = bench::bareCompress(edition51::RTFTOHTML(rtf, c)) &&
                          bench::bareWrite(floorTest, builtBytes, true) && bench::bareWrite(floorLog, logBytes, false) &&
                          good;
                 });
  fs::remove_all(top);
  if (!good) {
    std::printf("the classic builder or the floor failed on the bench project\n");
    return 1;
  }
  return 0;
}
