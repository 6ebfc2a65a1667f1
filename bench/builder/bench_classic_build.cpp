// The classic builder on the classic RTF project of 1,500 questions (the
// editor's load not counted), against the floor of the same file converted
// to HTML by the converter and that HTML compressed by libbz2 at -9, in the
// same process and run.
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
#include "bench_form.h"
#include "edition51/testfiles/rtf_to_html.h"
#include "edition51/testfiles/test_builder.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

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
  bool good = true;
  bench::compare("classic-build-1500", 1.2, "the converter on the same file, its HTML compressed by libbz2 at -9, in-process",
                 5, [&] { good = edition51::APPLP(project, place).outcome == testfiles::BuildOutcome::Built && good; },
                 [&] {
                   std::vector<std::string> styles;
                   edition51::HtmlConversion c;
                   c.styles = &styles;
                   good = bench::bareCompress(edition51::RTFTOHTML(rtf, c)) && good;
                 });
  fs::remove_all(top);
  if (!good) {
    std::printf("the classic builder or the floor failed on the bench project\n");
    return 1;
  }
  return 0;
}
