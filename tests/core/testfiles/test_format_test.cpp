/*
 * Checks the working test file format layer by layer: the comment naming the test and its
 * sections, the pipe-separated question lines, the tagged HTML content, the packing of entries
 * into escaped bzip2 streams, and whole test files in a container. Each format is checked both
 * ways, writer output against exact bytes and reader output against the original values. Each
 * writer must also refuse values its reader could not read back. The later tests build a sample
 * test with three media files and show that damaged, incomplete or oversized files are refused.
 */
#include "core/testfiles/test_format.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/bz/bz.h"
#include "platform/text/literal.h"
#include "core/testfiles/container.h"
#include "core/testfiles/temp_dir.h"

using namespace velmora;
using namespace velmora::testfiles;
using namespace velmora::text::literals;
using testsupport::listDir;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {
// Copies the view into a std::string so that _w literals fit std::string fields in initialisers.
std::string w(std::string_view s) { return std::string(s); }
}  // namespace

TEST(TestComment, WritesAndReadsTheComment) {
  struct Case {
    Edition edition;
    TestComment given;
    std::string bytes;
    TestComment read;  // as a reader of the same edition sees it
  };
  // makeCreator gives an edition's creator text; the 6.1 form carries the date as day.month.year,
  // so {2014, 2, 5} appears as 05.02.2014.
  const std::string c61 = makeCreator(Edition::v61, {2014, 2, 5});
  const std::string c51 = makeCreator(Edition::v51);
  // The comment is the title, ":", the creator, "!!", then each section as five ":"-separated
  // fields closed by "*". Edition 6.1 drops blanks from section names when writing, so its
  // read-back value differs from the given one, while 5.1 keeps them.
  const std::vector<Case> cases = {
      {Edition::v61,
       {w("Тест"_w), c61, {{1, w("Раздел 1"_w), 10, 5, 0}, {2, "Second", 3, 0, 15}}},
       w("Тест:Velmora-KD=6.1=vr10~htmdb=05.02.2014!!1:Раздел1:10:5:0*2:Second:3:0:15*"_w),
       {w("Тест"_w), c61, {{1, w("Раздел1"_w), 10, 5, 0}, {2, "Second", 3, 0, 15}}}},
      {Edition::v51,
       {"T", c51, {{1, w("Раздел 1"_w), 2, 0, 0}}},
       w("T:Velmora-KD=5.1=vr10~htmdb!!1:Раздел 1:2:0:0*"_w),
       {"T", c51, {{1, w("Раздел 1"_w), 2, 0, 0}}}},
      {Edition::v61, {"T", c61, {}}, "T:" + c61 + "!!", {"T", c61, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(formatComment(c.given, c.edition), c.bytes);
    EXPECT_EQ(parseComment(c.bytes, c.edition), c.read);
  }
  EXPECT_EQ(creatorVersion(c61), "6.1");
  EXPECT_EQ(creatorVersion(c51), "5.1");
  // The 6.1 creator has one more "="-separated field than the 5.1 one: the date.
  EXPECT_EQ(text::tokenCount(c61, "="), 4u);
  EXPECT_EQ(text::tokenCount(c51, "="), 3u);
  // Edition 6.1 reads a 5.1 section list without its blanks.
  EXPECT_EQ(parseComment("T:" + c51 + "!!1:a b:2:0:0*", Edition::v61)->sections[0].name, "ab");
}

TEST(TestComment, ReadsRunsOfSeparatorsAsOne) {
  // Runs of ":", "!" and "*" each count as one separator, so no empty field is read.
  auto c = parseComment("T::C!!!1::x:2::0:0**2:y:1:1:5*", velmora::testfiles::Edition::v61);
  ASSERT_TRUE(c);
  EXPECT_EQ(*c, (TestComment{"T", "C", {{1, "x", 2, 0, 0}, {2, "y", 1, 1, 5}}}));
}

TEST(TestComment, RefusesWhatCannotBeReadBack) {
  const std::string creator = makeCreator(Edition::v61, {2020, 1, 1});
  // The writer refuses a title or section name holding a separator, an empty title, and a section
  // name that is empty once 6.1 drops its blanks; none of these could be read back as given.
  for (const TestComment& c : std::vector<TestComment>{
           {"a:b", creator, {}},
           {"a!b", creator, {}},
           {"", creator, {}},
           {"T", creator, {{1, "x*y", 1, 0, 0}}},
           {"T", creator, {{1, "x:y", 1, 0, 0}}},
           {"T", creator, {{1, "x!y", 1, 0, 0}}},
           {"T", creator, {{1, "", 1, 0, 0}}},
           {"T", creator, {{1, "   ", 1, 0, 0}}},  // nothing left without blanks
       })
    EXPECT_FALSE(formatComment(c, velmora::testfiles::Edition::v61)) << c.title;
  // The reader refuses an empty text and a text without the title separator. It also refuses a
  // head with an extra field, sections with four or six fields or a non-number, text after the
  // section list, and a negative number.
  for (const char* bad : {"", "no colon!!1:x:1:0:0*", "a:b:c!!", "T:C!!1:x:2:0*", "T:C!!1:x:2:0:a*",
                          "T:C!!1:x:2:0:0:9*", "T:C!!1:x:2:0:0*!!more", "T:C!!-1:x:2:0:0*"})
    EXPECT_FALSE(parseComment(bad, velmora::testfiles::Edition::v61)) << bad;
}

TEST(QuestionLines, WritesAndReadsEachKind) {
  struct Case { QuestionLine q; std::string line; };
  // Points, sound and plan are each followed by one blank, and an empty sound or plan is written
  // as a lone blank, as is a blank kind. Every field, the last included, is closed by "|", and the
  // line ends in "\r\n".
  const std::vector<Case> cases = {
      {{3, 1, 2, "5", ' ', "0100", "", ""}, "3|1|2|5 | |0100| | |\r\n"},
      {{4, 2, 1, "1", 'S', w("Москва"_w), "a.wav", ""}, w("4|2|1|1 |S|Москва|a.wav | |\r\n"_w)},
      {{5, 1, 3, "2.5", 'R', "312", "", "plan.gif"}, "5|1|3|2.5 |R|312| |plan.gif |\r\n"},
      {{6, 1, 4, "0", 'V', "it's \"so\"", "s.mp3", "p.jpg"}, "6|1|4|0 |V|it's \"so\"|s.mp3 |p.jpg |\r\n"},
  };
  std::string all;
  std::vector<QuestionLine> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(formatQuestionLine(c.q), c.line);
    // parseQuestionLine takes one line without its "\r\n"; parseQuestionLines reads a whole text
    // of such lines.
    EXPECT_EQ(parseQuestionLine(c.line.substr(0, c.line.size() - 2)), c.q) << c.line;
    all += c.line;
    expected.push_back(c.q);
  }
  EXPECT_EQ(parseQuestionLines(all), expected);
}

TEST(QuestionLines, QuotesNeverJoinLines) {
  // Unbalanced apostrophes and quotes in answers; every line stays its own.
  auto lines = parseQuestionLines(
      "1|1|1|1 |S|it's| | |\r\n2|1|2|1 |S|x'y| | |\r\n3|1|3|1 |S|\"q| | |\r\n4|1|4|1 |S|z| | |\r\n");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 4u);
  EXPECT_EQ((*lines)[1].answer, "x'y");
  EXPECT_EQ((*lines)[3].number, 4);
}

TEST(QuestionLines, RefusesBadLines) {
  // The writer refuses a "|" or a line break in a text field, an empty answer, empty points and
  // the kind 'Q'. It also refuses a sound ending in a blank, which reads like the blank the writer
  // adds after it.
  for (const QuestionLine& q : std::vector<QuestionLine>{
           {1, 1, 1, "1", 'S', "a|b", "", ""},
           {1, 1, 1, "1", 'S', "a\r\nb", "", ""},
           {1, 1, 1, "1", 'S', "", "", ""},
           {1, 1, 1, "1", 'S', "a", "x|y.wav", ""},
           {1, 1, 1, "1", 'S', "a", "", "p\n.gif"},
           {1, 1, 1, "1", 'Q', "a", "", ""},
           {1, 1, 1, "", 'S', "a", "", ""},
           {1, 1, 1, "1", 'S', "a", "x.wav ", ""},
       })
    EXPECT_FALSE(formatQuestionLine(q)) << q.answer << q.sound << q.plan;
  // The reader refuses a missing or an extra field, a non-number, a negative section, a two-letter
  // kind and a line with no fields; an empty text gives zero lines.
  for (const char* bad : {"1|1|1|1 |S|a| |", "1|1|1|1 |S|a| | |x|", "x|1|1|1 |S|a| | |",
                          "1|-1|1|1 |S|a| | |", "1|1|1|1 |SZ|a| | |", "garbage"})
    EXPECT_FALSE(parseQuestionLines(std::string(bad) + "\r\n")) << bad;
  EXPECT_EQ(parseQuestionLines("")->size(), 0u);
}

TEST(TestContentFormat, WritesAndReadsTheContent) {
  // Questions keep the order given, 1, 10, 2, and parseTestContent must be told the same numbers
  // in that order; a question with empty HTML still gets its pair of markers.
  TestContent c{"<style></style></head>\r\n", "D <b>x</b>", {{1, "Q1"}, {10, "Q10"}, {2, ""}}, "BALL;5"};
  // The description sits between "[DESCR] " markers, with the closing marker also followed by a
  // blank. Each question gets its own line, and a blank line comes before the rule in [RESULT].
  const std::string bytes =
      "<style></style></head>\r\n[DESCR] D <b>x</b>[DESCR] \r\n[QUE1]Q1[QUE1]\r\n[QUE10]Q10[QUE10]\r\n"
      "[QUE2][QUE2]\r\n\r\n[RESULT]BALL;5[RESULT]\r\n";
  EXPECT_EQ(formatTestContent(c), bytes);
  EXPECT_EQ(parseTestContent(bytes, {1, 10, 2}), c);

  // With no questions, the blank line before [RESULT] still follows the description line.
  TestContent empty{std::string(styleBlock()), "", {}, ""};
  const std::string emptyBytes = std::string(styleBlock()) + "[DESCR] [DESCR] \r\n\r\n[RESULT][RESULT]\r\n";
  EXPECT_EQ(formatTestContent(empty), emptyBytes);
  EXPECT_EQ(parseTestContent(emptyBytes, {}), empty);
}

TEST(TestContentFormat, RefusesMarkersInsidePiecesAndMissingMarkers) {
  const TestContent good{"s", "d", {{1, "q"}, {2, "r"}}, "rule"};
  // Each case puts a marker into one piece. Any [QUEn] marker counts, even one for a number the
  // content does not have, as [QUE12] in the style shows.
  for (int k = 0; k < 5; ++k) {
    TestContent c = good;
    switch (k) {
      case 0: c.questions[0].html = "see [QUE2] here"; break;
      case 1: c.description = "a [DESCR] b"; break;
      case 2: c.rule = "[RESULT]"; break;
      case 3: c.style = "[QUE12]"; break;
      case 4: c.questions[1].html = "x[RESULT]"; break;
    }
    EXPECT_FALSE(formatTestContent(c)) << k;
  }
  const std::string bytes = *formatTestContent(good);
  // Reading refuses a question number not in the bytes, a question or rule without its closing
  // marker, and text with no markers.
  EXPECT_FALSE(parseTestContent(bytes, {1, 2, 3}));
  EXPECT_FALSE(parseTestContent("s[DESCR] d[DESCR] \r\n[QUE1]q\r\n[RESULT]r[RESULT]", {1}));
  EXPECT_FALSE(parseTestContent("s[DESCR] d[DESCR] \r\n[RESULT]r", {}));
  EXPECT_FALSE(parseTestContent("no markers", {}));
}

TEST(TestContentFormat, HintBlocksOfBothEditions) {
  // The two editions give different markup around the same hint, and both add a blank after the
  // hint text.
  EXPECT_EQ(hintBlock(Edition::v61, "HINT"),
            w("<div class=\"divh\" id=\"Obv\"><table border=1 width=\"100%\" cellpadding=\"10\" cellspacing=1>"
              "<tr><td onclick=document.getElementById(\"Obv\").style.display=\"none\"; > <u><b><font "
              "color=\"red\" size=1>Подсказка</font></b></u>HINT </td></tr></table></div>"_w));
  EXPECT_EQ(hintBlock(Edition::v51, "HINT"),
            w("<div class=\"divhint\" id=\"obv\"><table border=1 width=\"100%\" cellpadding=\"10\" "
              "cellspacing=1><tr><td onclick=document.getElementById(\"obv\").style.display=\"none\"; > "
              "<p><u><b><font color=\"red\">Подсказка</b></u></font></p><pre>HINT </pre> "
              "</td></tr></table></div>"_w));
}

TEST(PackedEntries, EscapedStreamsHoldNeitherByteAndComeBack) {
  std::string plain;
  // (i * 7919) % 251 walks through every value from 0 to 250, because 251 is prime and does not
  // divide 7919. The input therefore holds both the zero byte and 0x1A that packing must keep out.
  for (int i = 0; i < 20000; ++i) plain += static_cast<char>((i * 7919) % 251);
  for (EntryMarkers m : {kQuestionsMarkers, kContentMarkers}) {
    std::string packed;
    ASSERT_EQ(packEntry(plain, m, packed).code, 0);
    EXPECT_EQ(packed.find('\0'), std::string::npos);
    EXPECT_EQ(packed.find('\x1A'), std::string::npos);
    EXPECT_EQ(unpackEntry(packed, m), plain);
  }
  // Text that only starts like a bzip2 stream gives no value.
  EXPECT_FALSE(unpackEntry("BZh9 not a stream", kQuestionsMarkers));
}

TEST(PackedEntries, AStreamHoldingAMarkerIsMadeAgain) {
  // A compressor whose stream holds a marker text until the text ends with
  // three line ends (two added to the one it has).
  int calls = 0;
  Compressor clashing = [&calls](std::string_view in, std::string& out) {
    ++calls;
    int rc = bz::compress(in, out);
    // The appended text clashes with the question markers, so packEntry must compress again with
    // more line ends.
    if (!in.ends_with("\r\n\r\n\r\n")) out += "%RND0";
    return rc;
  };
  const std::string lines = "1|1|1|1 |S|a| | |\r\n";
  std::string packed;
  ASSERT_EQ(packEntry(lines, kQuestionsMarkers, packed, clashing).code, 0);
  // The input ends with one line end, so the first call clashes, the second (one line end added)
  // clashes, and the third (two added) succeeds.
  EXPECT_EQ(calls, 3);
  std::optional<std::string> back = unpackEntry(packed, kQuestionsMarkers);
  ASSERT_TRUE(back);
  // The added line ends stay in the unpacked text, yet the question lines read the same.
  EXPECT_EQ(*back, lines + "\r\n\r\n");
  EXPECT_EQ(parseQuestionLines(*back), parseQuestionLines(lines));

  Compressor always = [](std::string_view in, std::string& out) {
    int rc = bz::compress(in, out);
    out += "%QUE0";
    return rc;
  };
  // A compressor that always clashes ends in MarkerClash with the output emptied.
  EXPECT_EQ(packEntry("x", kContentMarkers, packed, always).code, int(TestFileCode::MarkerClash));
  EXPECT_TRUE(packed.empty());
  Compressor failing = [](std::string_view, std::string&) { return -3; };
  // A failing compressor's own code is returned as the status.
  EXPECT_EQ(packEntry("x", kContentMarkers, packed, failing).code, -3);
}

namespace {

WorkingTest sampleTest(const TempDir& dir) {
  // The sound holds a zero byte and 0x1A, so binary media must come back unchanged.
  writeFile(dir / "a.wav", std::string("RIFF\0\0\x1A", 7));
  writeFile(dir / "plan.gif", "GIF89a plan");
  writeFile(dir / "testdata.gif", "GIF89a picture");
  WorkingTest t;
  t.comment = {w("Проверка знаний"_w), makeCreator(Edition::v61, {2024, 12, 31}),
               {{1, w("Общие"_w), 2, 0, 10}, {2, "Second", 1, 1, 0}}};
  // Media are given as paths; question 2 names two of them and question 1's HTML shows the third
  // as a picture.
  t.media = {dir / "a.wav", dir / "plan.gif", dir / "testdata.gif"};
  t.questions = {{1, 1, 1, "5", ' ', "0100", "", ""},
                 {2, 2, 1, "1.5", 'S', w("Москва"_w), "a.wav", "plan.gif"},
                 {3, 1, 2, "0", 'S', "it's", "", ""}};
  t.content.style = std::string(styleBlock());
  t.content.description = w("<p>Описание</p>"_w);
  t.content.questions = {
      {1, "<p>Q1 <img src=\"testdata.gif\"></p>"},
      {2, w("<p>Столица?</p>"_w) + hintBlock(Edition::v61, w("<i>город</i>"_w))},
      {3, "<p>Say 'it's'</p>"}};
  t.content.rule = "BALL;0:2;3:5";
  return t;
}

}  // namespace

TEST(WorkingTestFile, WritesAndReadsBackFieldForField) {
  TempDir dir;
  WorkingTest t = sampleTest(dir);
  std::string path = dir / "test.vrd";
  ASSERT_EQ(writeWorkingTest(path, t, velmora::testfiles::Edition::v61).code, 0);

  std::optional<WorkingTest> back = readWorkingTest(path, velmora::testfiles::Edition::v61);
  ASSERT_TRUE(back);
  WorkingTest expected = t;
  // A test read back names its media by base name only, so the paths are replaced in the expected
  // value.
  expected.media = {"a.wav", "plan.gif", "testdata.gif"};
  EXPECT_EQ(*back, expected);

  // The container as other stations read it.
  EXPECT_EQ(LISTFILEARH(path),
            (std::vector<std::string>{"a.wav", "plan.gif", "testdata.gif", "testd", "testc"}));
  EXPECT_EQ(FILEFROMARH(path), *formatComment(t.comment, velmora::testfiles::Edition::v61));
  std::string testd = STRFROMARH(path, "testd", false);
  // The stored question entry holds no zero byte, because packing keeps it out.
  EXPECT_EQ(testd.find('\0'), std::string::npos);
  EXPECT_EQ(unpackEntry(testd, kQuestionsMarkers),
            w("1|1|1|5 | |0100| | |\r\n2|2|1|1.5 |S|Москва|a.wav |plan.gif |\r\n3|1|2|0 |S|it's| | |\r\n"_w));
  EXPECT_EQ(unpackEntry(STRFROMARH(path, "testc", false), kContentMarkers), formatTestContent(t.content));

  std::filesystem::create_directory(dir / "work");
  // extractMedia writes only the media entries, not testd or testc.
  EXPECT_EQ(extractMedia(path, dir / "work").code, 0);
  EXPECT_EQ(listDir(dir / "work"), (std::set<std::string>{"a.wav", "plan.gif", "testdata.gif"}));
  EXPECT_EQ(readFile(dir / "work/a.wav"), readFile(dir / "a.wav"));
}

TEST(WorkingTestFile, DamagedOrIncompleteFilesAreRefused) {
  TempDir dir;
  WorkingTest t = sampleTest(dir);
  std::string path = dir / "test.vrd";
  ASSERT_EQ(writeWorkingTest(path, t, velmora::testfiles::Edition::v61).code, 0);
  const std::string good = readFile(path);
  std::string testd = STRFROMARH(path, "testd", false);
  std::string testc = STRFROMARH(path, "testc", false);
  std::string comment = FILEFROMARH(path);
  // Builds an in-memory container item: "~", the name padded to 19 characters, then the data.
  auto memItem = [](std::string name, std::string data) { return "~" + text::padRight(name, 19) + data; };

  struct Case { const char* what; std::vector<std::string> items; std::string comment; };
  std::string brokenTestd = testd;
  // Flipping bits in the middle of the packed stream damages it without changing its size.
  brokenTestd[brokenTestd.size() / 2] ^= 0x55;
  // Each case writes a container that lacks or spoils one part a working test needs: either entry,
  // an intact stream, each entry under its own name, or a comment the format can parse.
  const std::vector<Case> cases = {
      {"no testc", {memItem("testd", testd)}, comment},
      {"no testd", {memItem("testc", testc)}, comment},
      {"damaged testd stream", {memItem("testd", brokenTestd), memItem("testc", testc)}, comment},
      {"entries swapped", {memItem("testd", testc), memItem("testc", testd)}, comment},
      {"comment of another shape", {memItem("testd", testd), memItem("testc", testc)}, "no colon"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(CREATEARHFILE(path, c.items, false, c.comment).code, 0) << c.what;
    EXPECT_FALSE(readWorkingTest(path, velmora::testfiles::Edition::v61)) << c.what;
  }
  // Cutting the last three bytes damages the container itself.
  writeFile(path, good.substr(0, good.size() - 3));
  EXPECT_FALSE(readWorkingTest(path, velmora::testfiles::Edition::v61));
  EXPECT_FALSE(readWorkingTest(dir / "missing.vrd", velmora::testfiles::Edition::v61));
}

TEST(WorkingTestFile, RefusesATestItCannotCarry) {
  TempDir dir;
  std::string path = dir / "test.vrd";
  writeFile(path, "old");
  // Each change makes one part of the test unwritable. The content's pages stop matching the
  // question lines by number or count, an answer holds a "|", or the title holds ":". Each gives
  // BadText and leaves the old file.
  for (int k = 0; k < 4; ++k) {
    WorkingTest t = sampleTest(dir);
    switch (k) {
      case 0: t.content.questions[1].number = 7; break;        // pages do not match the lines
      case 1: t.content.questions.pop_back(); break;
      case 2: t.questions[0].answer = "a|b"; break;
      case 3: t.comment.title = "a:b"; break;
    }
    EXPECT_EQ(writeWorkingTest(path, t, velmora::testfiles::Edition::v61).code, int(TestFileCode::BadText)) << k;
    EXPECT_EQ(readFile(path), "old") << k;
  }
}

TEST(WorkingTestFile, EntriesUnpackingBeyondTheCapsAreRefused) {
  // A file of a few kilobytes can unpack to gigabytes: each entry, and both
  // together, are held to the caps of one test.
  TempDir dir;
  const std::string path = dir / "test.vrd";
  auto memItem = [](std::string name, std::string data) { return "~" + text::padRight(name, 19) + data; };
  std::map<std::pair<std::size_t, std::string_view>, std::string> made;  // each size packed once
  auto packed = [&](std::size_t size, EntryMarkers m) {
    // The key is the size and the marker set's first text, so each packed entry is made once and
    // reused across cases.
    std::string& out = made[{size, m.first}];
    if (out.empty()) EXPECT_EQ(packEntry(std::string(size, 'x'), m, out).code, 0);
    return out;
  };
  // rest is what the total cap leaves for the question lines when the content sits at its own cap.
  const std::size_t rest = kTestEntriesCap - kTestEntryCap;
  // Caps are inclusive: entries exactly at the caps read, while one byte over either the entry cap
  // or the total gives TooLarge.
  struct Case {
    const char* what;
    std::size_t questions, content;
    EntriesStatus status;
  } cases[] = {
      {"small", 10, 10, EntriesStatus::Ok},
      {"both at the caps", rest, kTestEntryCap, EntriesStatus::Ok},
      {"question lines over the entry cap", kTestEntryCap + 1, 10, EntriesStatus::TooLarge},
      {"content over the entry cap", 10, kTestEntryCap + 1, EntriesStatus::TooLarge},
      {"each within, both over the total", rest + 1, kTestEntryCap, EntriesStatus::TooLarge},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(CREATEARHFILE(path,
                            {memItem("testd", packed(c.questions, kQuestionsMarkers)),
                             memItem("testc", packed(c.content, kContentMarkers))},
                            false, "T:c!!").code,
              0);
    // Each container stays under 4 KiB because runs of one letter compress well, so only the
    // unpacked sizes can trip the caps.
    EXPECT_LT(std::filesystem::file_size(path), 4096u) << c.what;
    TestEntries e;
    EXPECT_EQ(readTestEntries(path, e), c.status) << c.what;
    if (c.status == EntriesStatus::Ok) EXPECT_EQ(e.content.size(), c.content) << c.what;
  }
}

TEST(WorkingTestFile, TheWriterRefusesATestReadersWouldRefuse) {
  TempDir dir;
  const std::string path = dir / "test.vrd";
  writeFile(path, "old");
  WorkingTest t = sampleTest(dir);
  // A description as long as the entry cap alone pushes the formatted content over the cap, since
  // markers and style are added around it.
  t.content.description = std::string(kTestEntryCap, 'd');
  EXPECT_EQ(writeWorkingTest(path, t, velmora::testfiles::Edition::v61).code, int(TestFileCode::TooLarge));
  EXPECT_EQ(readFile(path), "old");
}

TEST(QuestionLines, TheLenientReaderTakesWhatTheStrictOneRefuses) {
  // 400 nines overflow any integer field.
  const std::string huge(400, '9');
  const std::vector<LoadedQuestionLine> lines = readQuestionLinesLenient(
      "7|2\r\n"  // missing fields read as empty
      "x|99999999999999999999|" + huge + "|-" + huge + "|S|key|../a.wav |c:plan.gif |\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].number, 7);
  EXPECT_EQ(lines[0].section, 2);
  EXPECT_EQ(lines[0].key, "");
  // Numbers that do not parse or do not fit read as 0; names with a folder
  // or drive part as none.
  EXPECT_EQ(lines[1].number, 0);
  EXPECT_EQ(lines[1].section, 0);
  EXPECT_EQ(lines[1].ordinal, 0);
  EXPECT_EQ(lines[1].points, 0);
  EXPECT_EQ(lines[1].key, "key");
  // A refused name reads as the lone blank that the writer uses for no file.
  EXPECT_EQ(lines[1].sound, " ");
  EXPECT_EQ(lines[1].plan, " ");
}
