// Reading and writing back the classic RTF project of 1,500 questions, and
// converting it to HTML, against two floors measured on the same bytes: a
// plain copy of the file's bytes in memory, and another RTF reader
// (unrtf --html) when it is installed.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/rtf/classic_project.h"
#include "classic/testfiles/rtf_to_html.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"

namespace {

template <class F>
double timed(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const std::string rtf = velmora::bench::classicProject();
  constexpr int kQuestions = velmora::bench::kClassicQuestions;
  constexpr int kRounds = 10;

  std::size_t sink = 0;
  const double copy = timed([&] {
    for (int i = 0; i < kRounds; ++i) {
      std::string c(rtf.data(), rtf.size());
      sink += static_cast<unsigned char>(c[c.size() / 2 + i]);
    }
  }) / kRounds;
  velmora::rtf::Document doc;
  const double reading = timed([&] {
    for (int i = 0; i < kRounds; ++i) doc = velmora::rtf::read(rtf);
  }) / kRounds;
  std::string out;
  const double writing = timed([&] {
    for (int i = 0; i < kRounds; ++i) out = velmora::rtf::write(doc);
  }) / kRounds;
  sink += out.size() + doc.pieces.size();

  std::vector<std::string> styles;
  std::string html;
  const double converting = timed([&] {
    velmora::classic::HtmlConversion c;
    c.styles = &styles;
    html = velmora::classic::RTFTOHTML(rtf, c);
  });
  sink += html.size();

  std::printf("project of %d questions: %zu bytes, %zu pieces\n", kQuestions, rtf.size(), doc.pieces.size());
  std::printf("copy of the bytes    %9.3f ms\n", copy * 1e3);
  std::printf("read                 %9.3f ms  (%.0f x copy)\n", reading * 1e3, reading / copy);
  std::printf("write                %9.3f ms  (%.0f x copy)\n", writing * 1e3, writing / copy);
  std::printf("convert to HTML      %9.3f ms  (%.0f x copy, %.0f ns a character)\n", converting * 1e3,
              converting / copy, converting * 1e9 / static_cast<double>(rtf.size()));

  if (std::system("command -v unrtf >/dev/null 2>&1") == 0) {
    std::string tmpl = (fs::temp_directory_path() / "bench-rtf-XXXXXX").string();
    const fs::path dir = ::mkdtemp(tmpl.data());
    std::ofstream(dir / "project.rtf", std::ios::binary) << rtf;
    const std::string cmd = "cd '" + dir.string() + "' && unrtf --html project.rtf >/dev/null 2>&1";
    const double other = timed([&] {
      if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "unrtf failed\n");
    });
    std::printf("unrtf --html         %9.3f ms\n", other * 1e3);
    std::printf("read + write: %.3f of unrtf's time\n", (reading + writing) / other);
    std::printf("RTFTOHTML: ratio %.2f of unrtf --html (goal <= 1.5)\n", converting / other);
    fs::remove_all(dir);
  } else {
    std::printf("unrtf not installed: no comparison with another reader\n");
  }
  return sink == 0 ? 1 : 0;
}
