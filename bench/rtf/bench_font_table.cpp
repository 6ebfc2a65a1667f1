// RTF font tables of many thousands of fonts. The ratio: a head of 100,000
// fonts read by the RTF reader against the floor of the reader reading the
// same bytes as text, in rounds that alternate the two (the median of
// each); the lexer alone on the head is printed beside it. Then
// what such tables cost where the classic edition meets them: opening a
// project whose head holds 100,000 fonts, loading, previewing every
// question of and building the shared 1,500-question project with 10,000
// fonts in its head, and adding a protocol to a list protocol whose
// template holds 40,000 fonts.
//
// Arguments: rounds (at least 5) and the font counts of the three projects,
// for shorter runs on slower code.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_form.h"
#include "bench/rtf/classic_project.h"
#include "edition51/editor/core/loaded_project.h"
#include "edition51/protocols/merge_rtf.h"
#include "edition51/testfiles/loaded_project.h"
#include "edition51/testfiles/test_builder.h"
#include "platform/rtf/lexer.h"
#include "platform/rtf/reader.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

double ms(auto&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Font entries numbered from `first`, each a face of its own, of about 30
// bytes like those of real tables.
std::string fontEntries(int first, int count) {
  std::string out;
  out.reserve(static_cast<std::size_t>(count) * 32);
  for (int i = first; i < first + count; ++i)
    out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 Face" + std::to_string(i) + ";}";
  return out;
}

std::string fontHead(int fonts) {
  return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}" + fontEntries(1, fonts - 1) +
         "}{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs20 ";
}

// The shared classic project with `fonts` - 2 more fonts in its table, or
// only its first `questions` questions.
std::string projectWithFonts(int fonts, int questions) {
  std::string rtf = bench::classicProject();
  const std::string symbol = "{\\f1\\fnil\\fcharset2 Symbol;}";
  rtf.insert(rtf.find(symbol) + symbol.size(), fontEntries(2, fonts - 2));
  if (questions < bench::kClassicQuestions) {
    std::size_t at = rtf.find("[QUE]");
    for (int q = 0; q < 2 * questions && at != std::string::npos; ++q) at = rtf.find("[QUE]", at + 5);
    const std::size_t cut = rtf.find("\\par\r\n", at) + 6;
    rtf = rtf.substr(0, cut) + "}";
    const std::string total = "1:A:" + std::to_string(bench::kClassicQuestions) + ":";
    rtf.replace(rtf.find(total), total.size(), "1:A:" + std::to_string(questions) + ":");
  }
  return rtf;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = bench::roundsOf(argc > 1 ? std::atoi(argv[1]) : 7);
  const int headFonts = argc > 2 ? std::atoi(argv[2]) : 100000;
  const int projectFonts = argc > 3 ? std::atoi(argv[3]) : 10000;
  const int mergeFonts = argc > 4 ? std::atoi(argv[4]) : 40000;
  std::string tmpl = (fs::temp_directory_path() / "bench-font-table-XXXXXX").string();
  const fs::path top = ::mkdtemp(tmpl.data());
  fs::create_directories(top / "PROJECT" / "fonts");
  fs::create_directories(top / "PROJECT" / "many");
  fs::create_directories(top / "TESTS");
  std::size_t sink = 0;

  // The ratio: the head read by the reader as a font table, and the same
  // bytes read by the reader as text (the table's group renamed, so each
  // entry is read as a run of text in its font), alternating.
  const std::string head = fontHead(headFonts) + "}";
  std::string asText = head;
  asText.replace(asText.find("{\\fonttbl"), 9, "{\\fonttbx");
  bench::compare("rtf_font_table", 1.5,
                 "the reader on the same " + std::to_string(head.size()) + " bytes as text: the table's group renamed, its " +
                     std::to_string(headFonts) + " entries read as runs",
                 rounds,
                 [&] {
                   const rtf::Document doc = rtf::read(head);
                   sink += doc.fonts.size();
                 },
                 [&] {
                   const rtf::Document doc = rtf::read(asText);
                   sink += doc.pieces.size();
                 });
  std::vector<double> lexing;
  for (int r = 0; r < rounds; ++r)
    lexing.push_back(ms([&] {
      rtf::Lexer lex(head);
      while (lex.next().type != rtf::Token::Type::End) ++sink;
    }));
  std::printf("(the lexer alone on the head: %.2f ms)\n", median(lexing));

  // Opening a project of a 100,000-font head: its question rows, the
  // description's page and one question's preview.
  const edition51::InterfaceTexts texts = edition51::builtInTexts();
  const std::string openFile = (top / "PROJECT" / "fonts.rtf").string();
  std::ofstream(openFile, std::ios::binary) << projectWithFonts(headFonts, 20);
  std::vector<double> opens;
  for (int r = 0; r < rounds; ++r)
    opens.push_back(ms([&] {
      const edition51::editor::EditorProject p = edition51::editor::loadEditorProject(openFile, texts);
      sink += edition51::editor::previewQuestion(p, p.questions.at(0), texts).page.size();
    }));
  std::printf("open a project of %d fonts and 20 questions (%ju bytes): %.1f ms\n", headFonts,
              static_cast<std::uintmax_t>(fs::file_size(openFile)), median(opens));

  // Load, preview every question and build the 1,500-question project.
  const std::string manyFile = (top / "PROJECT" / "many.rtf").string();
  const std::string many = projectWithFonts(projectFonts, bench::kClassicQuestions);
  bench::writeClassicPictures((top / "PROJECT" / "many").string() + "/");
  edition51::BuildPlace place;
  place.testsFolder = (top / "TESTS").string() + "/";
  place.programFolder = top.string() + "/";
  std::vector<double> loads, previews, builds;
  bool built = true;
  for (int r = 0; r < rounds; ++r) {
    std::ofstream(manyFile, std::ios::binary | std::ios::trunc) << many;
    edition51::editor::EditorProject p;
    loads.push_back(ms([&] { p = edition51::editor::loadEditorProject(manyFile, texts); }));
    previews.push_back(ms([&] {
      for (const edition51::QuestionRow& row : p.questions)
        sink += edition51::editor::previewQuestion(p, row, texts).page.size();
    }));
    builds.push_back(ms([&] { built = built && edition51::buildTestFromProject(p, place).ok(); }));
  }
  std::printf("project of %d fonts and %d questions (%zu bytes): load %.1f ms, preview all %.1f ms, build %.1f ms%s\n",
              projectFonts, bench::kClassicQuestions, many.size(), median(loads), median(previews), median(builds),
              built ? "" : "  -- not built!");

  // A protocol added to a list protocol that began as a template of 40,000 fonts.
  const std::string table = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}" +
                            fontEntries(1, mergeFonts - 1) + "}\\pard\\f0\\fs20 ";
  const std::string list = table + "List of runs\\par}";
  const std::string protocol = table + "\\b Run\\b0  of a person: 5\\par}";
  const std::string listFile = (top / "list.rtf").string();
  std::vector<double> merges;
  bool merged = true;
  for (int r = 0; r < rounds; ++r) {
    std::ofstream(listFile, std::ios::binary | std::ios::trunc) << list;
    merges.push_back(ms([&] { merged = merged && edition51::appendToRtfFile(listFile, protocol, "", 64u << 20).ok(); }));
  }
  std::printf("add a protocol to a list protocol of %d fonts: %.1f ms%s\n", mergeFonts, median(merges),
              merged ? "" : "  -- not added!");

  fs::remove_all(top);
  std::printf("(%zu)\n", sink % 10);
  return built && merged ? 0 : 1;
}
