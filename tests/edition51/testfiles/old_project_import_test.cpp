/*
 * Converts projects of the older tag format into the current RTF layout and imports them into a
 * projects folder, and tests both. A helper builds each older source from its header, grading text
 * and question blocks; the converted text is read back through the classic tag and question
 * readers, as the program reads it. The import tests build a temporary folder holding an older
 * project with its media folder beside it. They then check the written project and its copied
 * media, the file modes, and that refused imports leave the projects folder unchanged, whether
 * refused for links, special files, oversize sources or bad names.
 */
#include "edition51/testfiles/old_project_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../platform/sys/temp_folder.h"
#include "edition51/testfiles/loaded_project.h"
#include "edition51/testfiles/old_project_in_default_charset.h"
#include "edition51/testfiles/project_tags.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/testfiles/media_folder.h"

using namespace velmora::edition51;
using namespace velmora::text::literals;

namespace {

// The head every converted project is expected to start with unchanged; its font table names no
// charset.
const std::string kHead = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard ";

// An older project: its head, header, description, optional grading text
// and the given question blocks (each the content of QUE1, QUE2 ...).
std::string oldProject(const std::string& header, const std::vector<std::string>& questions,
                       const std::string& grading = "") {
  // Older tags open with "[NAME:" and close with "NAME]"; two blocks give "[QUE1:...QUE1]\par
  // [QUE2:...QUE2]\par " before the closing brace.
  std::string t = kHead + "[HEADER:" + header + "HEADER]\\par [DESCR: {\\b About} the test DESCR]\\par ";
  // The grading tag is written only when given, so a project without one can be checked for having
  // no result rule.
  if (!grading.empty()) t += "[REZULT: " + grading + " REZULT]\\par ";
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    t += "[QUE" + n + ":" + questions[i] + "QUE" + n + "]\\par ";
  }
  return t + "}";
}

// Binary mode keeps the RTF codes and Cyrillic bytes exactly as given.
void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Sorted so the listing can be compared with an expected vector whatever order the directory
// yields.
std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The cases cover a closing tag found before any opening, "QUE1" not matching inside "QUE10", and
// a tag split by RTF codes, which is found only in plain mode.
TEST(OldProjectImport, TagExtraction) {
  struct Case {
    std::string name, text;
    int mode;
    std::string want;
  };
  const Case cases[] = {
      {"TEXT", "x [TEXT:  What? \\par TEXT] y", kTag4AsIs, "What? \\par"},
      {"TEXT", "x [TEXT:  What? \\par TEXT] y", kTag4Plain, "What? \r\n"},  // trimming keeps line ends at the end
      {"TEXT", "[TEXT: no closing", kTag4AsIs, ""},
      {"TEXT", "no opening TEXT]", kTag4AsIs, ""},
      {"TEXT", "TEXT] closing first [TEXT: a", kTag4AsIs, ""},
      {"TEXT", "TEXT] [TEXT: a TEXT]", kTag4AsIs, ""},  // the first closing counts
      {"QUE1", "[QUE10: ten QUE10] [QUE1: one QUE1]", kTag4AsIs, "one"},
      {"PICT", kHead + "[PI{\\b CT: p.gif PICT]", kTag4Plain, "p.gif"},  // a tag split by codes reads in plain text
      {"PICT", kHead + "[PI{\\b CT: p.gif PICT]", kTag4AsIs, ""},
  };
  // Each case's text is the failure message, since several share a tag name.
  for (const Case& c : cases) EXPECT_EQ(EXTRTAG4(c.name, c.text, c.mode), c.want) << c.text;
}

// The question rows of a converted text, as the classic readers see them.
struct ReadQuestion {
  std::string detail, text;
};
// Questions are numbered from 1 and read until the first empty one. Each is read with the document
// head in front so the readers see the font table as they would in the whole document.
std::vector<ReadQuestion> readQuestions(const std::string& converted) {
  std::vector<ReadQuestion> out;
  const std::string head = documentHead(converted);
  for (long n = 1;; ++n) {
    const std::string q = EXTRQUERTF(converted, n);
    if (q.empty()) break;
    out.push_back({EXTRTAGRTF("DETAIL", head + q, kRtfPlain), RTFTOTXT(head + q)});
  }
  return out;
}

// The header's second field is the question count and decides how many blocks are kept:
// "title:3:20:2" yields Section{1, "title", 3, 2, 20} and three questions, "empty:0:5:0" none,
// though three blocks are always given.
TEST(OldProjectImport, HeaderBecomesTitleAndOneSection) {
  struct Case {
    std::string header;
    velmora::testfiles::Section section;
    std::size_t questions;
  };
  const Case cases[] = {
      {"title:3:20:2", {1, "title", 3, 2, 20}, 3},
      {" title :: 3 ::20: 2 ", {1, "title", 3, 2, 20}, 3},  // runs of ":" count as one
      {std::string("Физика:1:5:1"_w), {1, std::string("Физика"_w), 1, 1, 5}, 1},
      {"empty:0:5:0", {1, "empty", 0, 0, 5}, 0},
  };
  const std::vector<std::string> three = {"A:1\\par [TEXT: one TEXT]", "B\\par [TEXT: two TEXT]",
                                          "C\\par [TEXT: three TEXT]"};
  for (const Case& c : cases) {
    const std::string out = convertOldProjectText(oldProject(c.header, three));
    EXPECT_EQ(EXTRTAGRTF("HEADER", out, kRtfPlain), c.section.name) << c.header;
    // Exactly one section is expected whatever the header, numbered 1 and named after the title.
    const std::vector<velmora::testfiles::CountedSection> rows = SECTIONTOARRAY(out, "Раздел"_w);
    ASSERT_EQ(rows.size(), 1u) << c.header;
    // Compared as a plain Section, so only the section's own fields count, not the extra fields of
    // CountedSection.
    EXPECT_EQ(static_cast<const velmora::testfiles::Section&>(rows[0]), c.section) << c.header;
    EXPECT_EQ(readQuestions(out).size(), c.questions) << c.header;
    EXPECT_TRUE(out.starts_with(kHead)) << c.header;
    EXPECT_TRUE(out.ends_with(" }")) << c.header;
  }
}

// A fixed example of the full mapping: header "T:1:5:1" becomes the title "T" and the section row
// "1:T:1:1:5". The block's "0100:2" becomes the detail "0100:0:1", so its own points are dropped
// in favour of 0 points and section 1.
TEST(OldProjectImport, ExactLayoutOfASmallProject) {
  const std::string out = convertOldProjectText(oldProject("T:1:5:1", {"0100:2\\par [TEXT: Which? TEXT]"}));
  EXPECT_EQ(out, kHead +
                     "[HEADER] T [HEADER]  \\par\\par[DESCR] {\\b About} the test [DESCR] \\par"
                     "[SECTION] \\par 1:T:1:1:5\\par [SECTION] \\par\\par"
                     "[QUE] \\par [DETAIL] 0100:0:1 [DETAIL] \\par Which? \\par[QUE] \\par\\par }");
}

// The detail keeps only the first field of the block's first line, trimmed, with ":0:1" added. A
// picture becomes "~name :L ~" ahead of the text, and sound, plan and hint become bracketed tags.
TEST(OldProjectImport, QuestionsGetZeroPointsSectionOneAndTheirParts) {
  struct Case {
    std::string block;
    std::string detail;
    std::vector<std::string> textHas, textLacks;
  };
  const Case cases[] = {
      {"0100:3:x\\par [TEXT: Which one? TEXT]", "0100:0:1", {"Which one?"}, {"~", "[WAVE]"}},
      {" S 2 * : 5 \\par [TEXT: Type it TEXT]", "S 2 *:0:1", {"Type it"}, {}},
      {"no line end [TEXT: t TEXT]", ":0:1", {"t"}, {}},  // no "\par": no answer
      {"A\\par [PICT: p.gif PICT]", "A:0:1", {"~p.gif :L ~"}, {}},  // the picture alone
      {"A\\par [TEXT: See TEXT] [PICT: p.gif PICT]", "A:0:1", {"~p.gif :L ~ See"}, {}},
      {"A\\par [TEXT: q TEXT] [WAVE: s.wav WAVE] [PLAN: m.bmp PLAN] [HINT: Think HINT]",
       "A:0:1",
       {"[WAVE] s.wav [WAVE]", "[PLAN] m.bmp [PLAN]", "[HINT] \r\nThink\r\n[HINT]"},
       {"~"}},
  };
  for (const Case& c : cases) {
    const auto qs = readQuestions(convertOldProjectText(oldProject("t:1:1:1", {c.block})));
    ASSERT_EQ(qs.size(), 1u) << c.block;
    EXPECT_EQ(qs[0].detail, c.detail) << c.block;
    for (const std::string& s : c.textHas) EXPECT_NE(qs[0].text.find(s), std::string::npos) << qs[0].text << " / " << s;
    for (const std::string& s : c.textLacks) EXPECT_EQ(qs[0].text.find(s), std::string::npos) << c.block << " / " << s;
  }
}

// "50=3:75=4:90=5" comes out as a "PROC:" rule ending in a line end. Without grading text no
// result tag is written at all.
TEST(OldProjectImport, GradingTextBecomesAPercentRule) {
  const std::string with = convertOldProjectText(oldProject("t:0:1:0", {}, "50=3:75=4:90=5"));
  EXPECT_EQ(EXTRTAGRTF("RESULT", with, kRtfPlain), "PROC: 50=3:75=4:90=5\r\n");
  const std::string without = convertOldProjectText(oldProject("t:0:1:0", {}));
  EXPECT_EQ(without.find("[RESULT]"), std::string::npos);
}

// Raised and lowered text at 12 is rewritten at 8, with no trace of the old size left.
TEST(OldProjectImport, RaisedAndLoweredTextAndOddSources) {
  const std::string raised =
      convertOldProjectText(oldProject("t:1:1:1", {"A\\par [TEXT: x{\\up12 2} y{\\dn12 i} TEXT]"}));
  EXPECT_NE(raised.find("x{\\up8 2} y{\\dn8 i}"), std::string::npos);
  EXPECT_EQ(raised.find("\\up12"), std::string::npos);
  EXPECT_EQ(raised.find("\\dn12"), std::string::npos);

  // No project of the older format: no title and no questions, nothing refused.
  const std::string odd = convertOldProjectText("{\\rtf1 just a letter\\par }");
  EXPECT_EQ(EXTRTAGRTF("HEADER", odd, kRtfPlain), "");
  EXPECT_TRUE(readQuestions(odd).empty());

  // A count past what a project holds writes no more than it reads.
  const std::string many = convertOldProjectText(oldProject("t:99999999999:1:1", {"A\\par [TEXT: q TEXT]"}));
  EXPECT_EQ(readQuestions(many).size(), static_cast<std::size_t>(kMostImportedQuestions));
}

// A fresh temporary folder per test: an empty PROJECT destination, and the older project at
// old/Phys.rtf with its media folder old/Phys/ named after it.
struct ImportFolders {
  velmora::testutil::TempFolder t;
  std::string projects = t / "PROJECT/";
  std::string old = t / "old/Phys.rtf";
  std::string oldMedia = t / "old/Phys/";
  ImportFolders() {
    std::filesystem::create_directories(projects);
    std::filesystem::create_directories(oldMedia);
    write(old, oldProject("Phys:1:10:1", {"A\\par [TEXT: q TEXT] [PICT: p.gif PICT]"}));
  }
};

// Only the two regular files at the top of the media folder are copied. The links to a file and to
// a folder, the pipe and the subfolder are all left behind without appearing in notCopied, and the
// blanks around the new name are trimmed.
TEST(OldProjectImport, WritesTheProjectAndCopiesOnlyPlainMediaFiles) {
  ImportFolders f;
  write(f.oldMedia + "p.gif", "GIF89a");
  write(f.oldMedia + "s.wav", "RIFF");
  write(f.t / "secret.txt", "private");
  ASSERT_EQ(::symlink((f.t / "secret.txt").c_str(), (f.oldMedia + "link.gif").c_str()), 0);
  ASSERT_EQ(::symlink(f.t.path().c_str(), (f.oldMedia + "up").c_str()), 0);
  ASSERT_EQ(::mkfifo((f.oldMedia + "pipe.wav").c_str(), 0600), 0);
  std::filesystem::create_directories(f.oldMedia + "sub");
  write(f.oldMedia + "sub/deep.gif", "GIF");

  const ImportResult r = CONVERT(f.old, "  Phys5 ", f.projects, builtInTexts());
  ASSERT_EQ(r.status, ImportStatus::Imported) << r.message;
  EXPECT_EQ(r.projectFile, f.projects + "Phys5.rtf");
  EXPECT_TRUE(r.notCopied.empty());
  EXPECT_EQ(entries(f.projects), (std::vector<std::string>{"Phys5", "Phys5.rtf"}));
  EXPECT_EQ(entries(f.projects + "Phys5"), (std::vector<std::string>{"p.gif", "s.wav"}));
  // The copy must be a file of its own, not a link back to the source.
  EXPECT_FALSE(std::filesystem::is_symlink(f.projects + "Phys5/p.gif"));

  const LoadedProject loaded = loadProject(r.projectFile, builtInTexts());
  EXPECT_EQ(EXTRTAGRTF("HEADER", loaded.text, kRtfPlain), "Phys");
  EXPECT_EQ(readQuestions(loaded.text).size(), 1u);
}

// An older project whose font table names the default charset, imported as
// the editor's "Import" does and loaded back as the editor loads it: every
// part, those the import reads as plain text too, keeps its Cyrillic, and
// no character of the whole project became "?".
TEST(OldProjectImport, TextInTheDefaultCharsetStaysCyrillicInEveryPart) {
  // Imported through importOldProject and loaded back with loadProject, so every part of the
  // project is checked after both steps.
  const old_project_fixture::OlderProject older;
  ImportFolders f;
  write(f.old, older.bytes());
  const ImportResult r = importOldProject(f.old, "Phys5", f.projects, builtInTexts());
  ASSERT_EQ(r.status, ImportStatus::Imported) << r.message;

  const LoadedProject p = loadProject(r.projectFile, builtInTexts());
  EXPECT_EQ(p.title, older.title);
  std::vector<std::string> grading;
  for (const std::string& part : p.grading) grading.push_back(velmora::text::trim(part));
  EXPECT_EQ(grading, older.grading);
  ASSERT_EQ(p.sections.size(), 1u);
  EXPECT_EQ(p.sections[0].name, older.title);
  EXPECT_EQ(velmora::text::trim(p.headRead.plainText(EXTRTAGRTF("DESCR", p.text))), older.description);
  ASSERT_EQ(p.questions.size(), older.keys.size());
  for (std::size_t i = 0; i < older.keys.size(); ++i) {
    // Each question's key is the detail's token at 1, trimmed.
    EXPECT_EQ(velmora::text::trim(velmora::text::tokenAt(p.questions[i].detail, 1, ":")), older.keys[i]) << i;
    const std::string shown = p.headRead.plainText(p.questions[i].rtf);
    EXPECT_NE(shown.find(older.questions[i]), std::string::npos) << shown;
  }
  // The second question is the one that carries the older project's picture.
  EXPECT_NE(p.headRead.plainText(p.questions[1].rtf).find("~" + older.picture + " :L ~"), std::string::npos);
  // The plain text past the head must hold no "?", the mark a character takes when it is lost in
  // conversion.
  const std::string whole = p.headRead.plainText(std::string_view(p.text).substr(p.head.size()));
  EXPECT_EQ(whole.find('?'), std::string::npos) << whole;
}

// Each case moves one real folder elsewhere and leaves a symlink in its place. The import must be
// refused with a message naming the link, write no project file, and change nothing behind the
// link.
TEST(OldProjectImport, NoMediaFolderOrFolderOnTheWayIsFollowedThroughALink) {
  struct Case {
    const char* linked;  // below the temporary folder: moved elsewhere, a link put in its place
    bool exists;         // whether the entry is there before the import (else the link leads to an empty folder)
  };
  const Case cases[] = {
      {"old/Phys", true},        // the older project's media folder
      {"PROJECT/Phys5", false},  // the new media folder
      {"PROJECT", true},         // a folder on the way
  };
  for (const Case& c : cases) {
    ImportFolders f;
    write(f.oldMedia + "p.gif", "GIF89a");
    const std::string linked = f.t / c.linked;
    const std::string moved = f.t / ("elsewhere/" + std::filesystem::path(linked).filename().string());
    std::filesystem::create_directories(f.t / "elsewhere");
    // When the entry does not exist yet, an empty target is made so the link leads to a real
    // folder.
    if (c.exists) std::filesystem::rename(linked, moved);
    else std::filesystem::create_directories(moved);
    std::filesystem::create_symlink(moved, linked);
    const auto before = entries(f.t / "elsewhere");

    const ImportResult r = CONVERT(f.old, "Phys5", f.projects, builtInTexts());
    EXPECT_EQ(r.status, ImportStatus::Refused) << c.linked;
    EXPECT_EQ(r.message, velmora::testfiles::linkRefusal(linked)) << c.linked;
    EXPECT_FALSE(std::filesystem::exists(f.projects + "Phys5.rtf")) << c.linked;
    EXPECT_EQ(entries(f.t / "elsewhere"), before) << c.linked;
    if (!c.exists) EXPECT_TRUE(entries(moved).empty()) << c.linked;
  }
}

TEST(OldProjectImport, CopiesTakeTheModeOfNewFilesNotTheOldFilesOwn) {
  ImportFolders f;
  write(f.oldMedia + "p.gif", "GIF89a");
  // A private, read-only file: its copy is the program's own new file.
  ASSERT_EQ(::chmod((f.oldMedia + "p.gif").c_str(), 0400), 0);
  // umask can only be read by setting it, so it is set to 0 and put straight back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const ImportResult r = CONVERT(f.old, "Phys5", f.projects, builtInTexts());
  ASSERT_EQ(r.status, ImportStatus::Imported) << r.message;
  struct stat st {};
  ASSERT_EQ(::stat((f.projects + "Phys5/p.gif").c_str(), &st), 0);
  // The copy gets 0666 less the umask, for example 0644 under 022, not the source's 0400.
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}

// A missing older media folder is no reason to refuse: the new media folder is still made, and
// left empty.
TEST(OldProjectImport, WithoutAnOldMediaFolderTheNewOneIsEmpty) {
  ImportFolders f;
  std::filesystem::remove_all(f.oldMedia);
  const ImportResult r = CONVERT(f.old, "N", f.projects, builtInTexts());
  ASSERT_EQ(r.status, ImportStatus::Imported) << r.message;
  EXPECT_TRUE(entries(f.projects + "N").empty());
}

TEST(OldProjectImport, RefusedImportsWriteNothing) {
  ImportFolders f;
  write(f.projects + "Taken.RTF", "{\\rtf1 }");
  ASSERT_EQ(::mkfifo((f.t / "fifo.rtf").c_str(), 0600), 0);
  ASSERT_EQ(::symlink((f.t / "fifo.rtf").c_str(), (f.t / "tofifo.rtf").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/zero", (f.t / "zero.rtf").c_str()), 0);
  {
    std::ofstream big(f.t / "big.rtf");
    big.close();
    ASSERT_EQ(::truncate((f.t / "big.rtf").c_str(), static_cast<off_t>(kMostProjectBytes + 1)), 0);
  }
  const InterfaceTexts texts = builtInTexts();
  struct Case {
    std::string source, name, messageHas;
  };
  // Names are refused when blank, when they hold separators, "..", a drive colon or a control
  // byte, or when they match an existing project in any letter case. Sources are refused when
  // missing, when they lead through a link to a pipe or a device, or when they are oversized.
  const Case cases[] = {
      {f.old, "", std::string("Отсутствует наименование файла"_w)},
      {f.old, "   ", std::string("Отсутствует наименование файла"_w)},
      {f.old, "../escape", "../escape"},
      {f.old, "a/b", "a/b"},
      {f.old, "..", ".."},
      {f.old, "c:name", "c:name"},
      {f.old, "bad\x01name", "bad\x01name"},
      {f.old, "Taken", f.projects + "Taken.rtf " + std::string("уже существует"_w)},
      {f.old, "taken", f.projects + "taken.rtf " + std::string("уже существует"_w)},  // names are case-blind
      {f.t / "missing.rtf", "New", std::string(kImportReadError) + f.t / "missing.rtf"},
      {f.t / "tofifo.rtf", "New", std::string(kImportReadError)},
      {f.t / "zero.rtf", "New", std::string(kImportReadError)},
      {f.t / "big.rtf", "New", std::string(kImportReadError)},
  };
  const auto before = entries(f.projects);
  for (const Case& c : cases) {
    const ImportResult r = CONVERT(c.source, c.name, f.projects, texts);
    EXPECT_EQ(r.status, ImportStatus::Refused) << c.name << " " << c.source;
    EXPECT_NE(r.message.find(c.messageHas), std::string::npos) << r.message;
    // Checked after every case, so a refused import that left even one file behind is caught at
    // once.
    EXPECT_EQ(entries(f.projects), before) << c.name << " " << c.source;
  }
  // An empty source path means the choice was cancelled, and it is reported as such rather than
  // refused.
  EXPECT_EQ(CONVERT("", "New", f.projects, texts).status, ImportStatus::Cancelled);
  EXPECT_EQ(entries(f.projects), before);
}

}  // namespace
