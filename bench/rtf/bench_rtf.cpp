// Reading and writing back an RTF project of 1,500 questions (Cyrillic
// text with bold, italic, colour and raised runs, a picture reference and
// a hint each), and converting it to HTML, against two floors measured on
// the same bytes: a plain copy of the file's bytes in memory, and another
// RTF reader (unrtf --html) when it is installed.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classic/testfiles/rtf_to_html.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"

namespace {

constexpr int kQuestions = 1500;

template <class F>
double timed(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// "Вопрос номер" and "ответ" in windows-1251, written as RTF hex bytes.
const char* const kQuestionWords = "\\'c2\\'ee\\'ef\\'f0\\'ee\\'f1 \\'ed\\'ee\\'ec\\'e5\\'f0";
const char* const kAnswerWord = "\\'ee\\'f2\\'e2\\'e5\\'f2";

std::string project() {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset204 Arial;}"
      "{\\f1\\fnil\\fcharset2 Symbol;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\viewkind4\\uc1\\pard\\f0\\fs20 [HEADER] Test [HEADER]\\par [SECTION]\\par 1:A:1500:1500:0\\par [SECTION]\\par\r\n";
  for (int q = 1; q <= kQuestions; ++q) {
    const std::string n = std::to_string(q);
    rtf += "------------------------------------------------------------\\par\r\n[QUE]\\par\r\n[DETAIL] S:1:1 [DETAIL]\\par\r\n";
    rtf += std::string(kQuestionWords) + " " + n + ": \\b " + kAnswerWord + "\\b0  \\i x\\i0\\up8 2\\up0  + \\cf1 y\\cf0\\dn8 i\\up0  ";
    rtf += "\\f1 a\\'b9\\f0  ~ pict" + n + ".gif : R : 50 ~ ";
    for (int k = 0; k < 6; ++k) rtf += std::string(kAnswerWord) + " " + std::to_string(k) + ". ";
    rtf += "\\par\r\n[HINT]\\par\r\n" + std::string(kAnswerWord) + "\\par\r\n[HINT]\\par\r\n[QUE]\\par\r\n";
  }
  return rtf + "}";
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const std::string rtf = project();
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
    fs::remove_all(dir);
  } else {
    std::printf("unrtf not installed: no comparison with another reader\n");
  }
  return sink == 0 ? 1 : 0;
}
