// RTF documents saved by an office suite are read and written back; the
// suite must then read the same text and formats from our file as from its
// own, and a second, independent reader must open our files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"
#include "platform/text/cp1251_table.h"

namespace fs = std::filesystem;
using namespace velmora::rtf;

namespace {

const fs::path kFixtures = fs::path(VELMORA_TEST_DATA) / "rtf";

// "command -v" exits 0 only when the program is found on the path; all its output is discarded.
bool have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// A missing file gives an empty string, which the callers assert against.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Owns a fresh folder made by mkdtemp from the template and removes it, contents and all, when the
// test ends, whether it passed or not.
struct Work {
  fs::path path;
  Work() {
    char tmpl[] = "/tmp/velmora_rtf_interop_XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~Work() { fs::remove_all(path); }
};

// Converts every file at once (the suite starts slowly), with a profile of
// its own so that parallel runs do not share one.
bool convertAll(const fs::path& work, const std::vector<fs::path>& files, const std::string& to,
                const fs::path& outdir) {
  // Runs in the work folder under a 300-second limit, with the suite's profile kept in
  // work/profile; each file is appended single-quoted.
  std::string cmd = "cd '" + work.string() + "' && timeout 300 soffice --headless --norestore -env:UserInstallation=file://" +
                    (work / "profile").string() + " --convert-to '" + to + "' --outdir '" + outdir.string() + "'";
  for (const fs::path& f : files) cmd += " '" + f.string() + "'";
  cmd += " >/dev/null 2>&1";
  // True only when the whole shell line exits with 0.
  return std::system(cmd.c_str()) == 0;
}

// What a reader shows of each character: the character and its look.
std::vector<std::string> look(const Document& d) {
  // One string per character, holding the character and its look, so two documents compare
  // character by character; line ends, paragraph ends and raw groups become markers of their own.
  std::vector<std::string> out;
  for (const Piece& p : d.pieces) {
    const CharFormat& c = p.chars;
    const Font* f = d.font(c.font);
    const std::optional<Color> colour = d.color(c.color);
    const int vertical = c.offset > 0 || c.script == Script::Super ? 1 : c.offset < 0 || c.script == Script::Sub ? -1 : 0;
    std::ostringstream style;
    style << " face=" << (f ? f->name : "?") << " size=" << c.halfPoints << " b=" << c.bold << " i=" << c.italic
          << " u=" << c.underline << " s=" << c.strike << " colour=" << (colour ? int(colour->number()) : -1)
          << " vertical=" << vertical << " symbol=" << d.isSymbolFont(c.font);
    switch (p.kind) {
      case Piece::Kind::Text:
        // A text piece holds several bytes; each byte counts as one character here.
        for (char ch : p.text) out.push_back(std::string(1, ch) + style.str());
        break;
      case Piece::Kind::Unicode: out.push_back("U+" + std::to_string(p.code) + style.str()); break;
      case Piece::Kind::LineBreak: out.push_back("line"); break;
      case Piece::Kind::ParagraphEnd: out.push_back("paragraph"); break;
      case Piece::Kind::Raw: out.push_back("raw " + p.text); break;
    }
  }
  return out;
}

std::vector<fs::path> fixtures() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(kFixtures))
    if (e.path().extension() == ".rtf") out.push_back(e.path());
  // Sorted so the pairs, and so any failures, come in the same order on every run.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(RtfInterop, OfficeSuiteReadsOurCopyAsItsOwnFile) {
  if (!have("soffice")) GTEST_SKIP() << "no office suite (soffice) installed: RTF interoperability not checked";
  Work w;
  fs::create_directories(w.path / "in");
  std::vector<fs::path> inputs;
  for (const fs::path& f : fixtures()) {
    const std::string original = slurp(f);
    // Both copies share one folder under distinct stems, so the suite's outputs, which are named
    // by stem, map back to each pair.
    const fs::path theirs = w.path / "in" / (f.stem().string() + "_theirs.rtf");
    const fs::path ours = w.path / "in" / (f.stem().string() + "_ours.rtf");
    fs::copy_file(f, theirs);
    std::ofstream(ours, std::ios::binary) << write(read(original));
    // Pushed in pairs, the suite's own file at an even index and ours right after it; the loop
    // below steps by two on that.
    inputs.push_back(theirs);
    inputs.push_back(ours);
  }
  ASSERT_FALSE(inputs.empty()) << "no fixtures in " << kFixtures;
  // All the files go to the suite in one call per format: first UTF-8 text, then RTF written by
  // the suite itself.
  ASSERT_TRUE(convertAll(w.path, inputs, "txt:Text (encoded):UTF8", w.path / "txt"));
  ASSERT_TRUE(convertAll(w.path, inputs, "rtf", w.path / "again"));
  for (std::size_t i = 0; i < inputs.size(); i += 2) {
    const std::string theirs = inputs[i].stem().string(), ours = inputs[i + 1].stem().string();
    const std::string theirText = slurp(w.path / "txt" / (theirs + ".txt"));
    ASSERT_FALSE(theirText.empty()) << theirs;
    EXPECT_EQ(slurp(w.path / "txt" / (ours + ".txt")), theirText) << ours;
    // The suite writes both documents again: the same characters in the same look.
    const std::vector<std::string> a = look(read(slurp(w.path / "again" / (theirs + ".rtf"))));
    const std::vector<std::string> b = look(read(slurp(w.path / "again" / (ours + ".rtf"))));
    // An empty look would mean the suite's rewrite gave no pieces, so the comparison would prove
    // nothing.
    ASSERT_FALSE(a.empty()) << theirs;
    ASSERT_EQ(a.size(), b.size()) << ours;
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(b[k], a[k]) << ours << " character " << k;
  }
}

TEST(RtfInterop, AnotherReaderOpensOurFiles) {
  if (!have("unrtf")) GTEST_SKIP() << "unrtf not installed: our RTF not checked in another reader";
  Work w;
  for (const fs::path& f : fixtures()) {
    const fs::path ours = w.path / f.filename();
    std::ofstream(ours, std::ios::binary) << write(read(slurp(f)));
    const fs::path html = w.path / (f.stem().string() + ".html");
    // unrtf's HTML goes to a file, its errors are discarded, and it gets 60 seconds.
    const std::string cmd = "cd '" + w.path.string() + "' && timeout 60 unrtf --html '" + ours.string() + "' > '" +
                            html.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << f;
    const std::string out = slurp(html);
    // The document's first Cyrillic word, as that reader writes it.
    const std::string text = plainText(read(slurp(f)));
    // Gathers the first run of bytes 0xC0 and above, the range windows-1251 gives to Cyrillic
    // letters, each as an HTML numeric reference; the loop stops at the first lower byte once the
    // run has begun.
    std::string word;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const unsigned char b = static_cast<unsigned char>(text[i]);
      if (b >= 0xC0) word += "&#" + std::to_string(velmora::text::codePointOfCp1251(b)) + ";";
      else if (!word.empty()) break;
    }
    // Every fixture must therefore hold a Cyrillic word, the text "[QUE]" and some bold, or this
    // test fails for it.
    ASSERT_FALSE(word.empty()) << f;
    EXPECT_NE(out.find(word), std::string::npos) << word << "\n" << out;
    EXPECT_NE(out.find("[QUE]"), std::string::npos) << out;
    EXPECT_NE(out.find("<b>"), std::string::npos) << out;
  }
}

}  // namespace
