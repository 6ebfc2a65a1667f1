/*
 * Tests the protocol writer from its small parts up to whole files. fillPlaceholders, runValues
 * and questionValues make the text that goes in, and splitTemplate cuts a template into head, row
 * and foot. plainFileName and personProtocolName choose the file name, and loadTemplate and
 * protocolFolder find the inputs. PROTOCOLSTD writes one numbered individual file per run into
 * DOCUM/STD. PROTOCOLTST adds one row per run to a shared file in DOCUM/TST, just before its last
 * "%%%" marker. Each ProtocolFiles test gets a fresh DOCUM with a fixed date and reads back the
 * raw bytes.
 */
#include "core/results/protocol.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>

#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "platform/sys/attributes.h"
#include "platform/sys/files.h"
#include "core/results/protocol.h"
#include "core/results/rtf_template.h"
#include "core/results/fixtures.h"
#include "file_bytes.h"

using namespace velmora::results;
using namespace velmora::text::literals;
namespace text = velmora::text;

namespace {

// The std::map range constructor keeps the first value when a name repeats, so a duplicate in the
// list would hide the later value.
std::map<std::string, std::string> asMap(const std::vector<NamedValue>& v) {
  return {v.begin(), v.end()};
}

// Each name is replaced once, in a single left-to-right pass. " GROUP [FIO]" comes from SURNAME
// and keeps its GROUP, and TIMEEND is not taken for TIMER. Empty text and text with no names come
// back unchanged.
TEST(FillPlaceholders, OnePassLeavesInsertedNamesAlone) {
  const std::vector<NamedValue> values = {{"SURNAME", " GROUP [FIO]"}, {"GROUP", " G1"},
                                          {"TIMER", "x"}, {"TIMEEND", "y"}};
  EXPECT_EQ(fillPlaceholders("SURNAME;GROUP;TIMEEND;TIMER", values), " GROUP [FIO]; G1;y;x");
  EXPECT_EQ(fillPlaceholders("", values), "");
  EXPECT_EQ(fillPlaceholders("no names", values), "no names");
}

// Traced values: 2 right of 3 gives PERCENT "  66.7" (width 6, one decimal). QUEALL is "   3",
// right-aligned to width 4. 1000 minutes is too wide for its field and shows as " ***". The times
// keep only hours and minutes. Braces and backslash get a backslash, and cp1251 letters become
// \'xx escapes.
TEST(ProtocolValues, RunValuesAreFormattedAndEscaped) {
  TestRun run = sampleRun(3);
  run.person = "Ivanov {I}\\";
  run.right = 2;
  run.questionCount = 3;
  run.wrong = 1;
  run.open = 0;
  run.minutes = 1000;
  const auto v = asMap(runValues(run, std::string("Хорошо"_w), 12, {2014, 2, 5}, velmora::results::protocolWords61()));
  const std::map<std::string, std::string> want = {
      {"DATETEST", "05.02.2014"},
      {"SURNAME", " Ivanov \\{I\\}\\\\"},
      {"SECTION", " 1.\\'c0\\'eb\\'e3\\'e5\\'e1\\'f0\\'e0 2.Geometry "},
      {"QUEALL", "   3"},
      {"TIMETEST", " ***"},
      {"TIMESTART", " 10:30"},
      {"TIMEEND", " 10:52"},
      {"QUETRUE", "   2"},
      {"QUEFALSE", "   1"},
      {"QUEMISSED", "   0"},
      {"PERCENT", "  66.7"},
      {"BALLT", "   12"},
      {"RESULT", " \\'d5\\'ee\\'f0\\'ee\\'f8\\'ee"},
      {"ALLOWATT", "  2"},
      {"TIMER", " " + rtfEscape("Включено"_w)},
      {"HINT", " " + rtfEscape("Отключено"_w)},
      {"MIXER", " " + rtfEscape("Перемешано с нумерацией по тесту"_w)},
      {"INDICATION", " " + rtfEscape("Правильно - неправильно"_w)},
  };
  for (const auto& [name, value] : want) EXPECT_EQ(v.at(name), value) << name;
  // Twenty values come back; only the eighteen above are compared.
  EXPECT_EQ(v.size(), 20u);

  // With no questions the percentage is "   0.0", with no division by zero.
  run.questionCount = 0;
  run.right = 0;
  EXPECT_EQ(asMap(runValues(run, "", 0, {2014, 2, 5}, velmora::results::protocolWords61())).at("PERCENT"), "   0.0");
}

// NUMTEST is the position passed in (4), while NUMTHEME is q.num (7). Leading spaces of the text
// are trimmed, each CR LF becomes " \par " and braces are escaped. FACTANS is padded to 150
// characters: "1-3" plus 147 spaces. State 1 gives the escaped wrong-answer word with a trailing
// space. State 0 gives eight spaces.
TEST(ProtocolValues, QuestionValues) {
  QuestionRow q;
  q.num = 7;
  q.points = 12;
  q.state = 1;
  q.attempts = 2;
  q.given = "1-3";
  q.seconds = 45;
  q.text = "  First line\r\nsecond {x}\r\n";
  const auto v = asMap(questionValues(q, 4, velmora::results::protocolWords61()));
  EXPECT_EQ(v.at("NUMTEST"), "4");
  EXPECT_EQ(v.at("NUMTHEME"), "7");
  EXPECT_EQ(v.at("TEXTQUE"), "First line \\par second \\{x\\} \\par ");
  EXPECT_EQ(v.at("TYPEANS"), rtfEscape("Неверно "_w));
  EXPECT_EQ(v.at("COUNTATT"), "2");
  EXPECT_EQ(v.at("FACTANS"), "1-3" + std::string(147, ' '));
  EXPECT_EQ(v.at("TIMEQUE"), "45");
  EXPECT_EQ(v.at("BALLQ"), "  12");
  q.state = 0;
  EXPECT_EQ(asMap(questionValues(q, 1, velmora::results::protocolWords61())).at("TYPEANS"), std::string(8, ' '));
}

// Traced: the head is the text before the first marker, "H ". The foot starts after the second
// marker, "\par F". The "\par" straight after the first marker is dropped from the row, leaving "
// R  ". With fewer than two markers hasRow is false and the whole text is the head.
TEST(SplitTemplate, CutsHeadRowAndFoot) {
  TemplateParts p = splitTemplate("H TABLEA\\par R TABLEA\\par F");
  EXPECT_TRUE(p.hasRow);
  EXPECT_EQ(p.head, "H ");
  EXPECT_EQ(p.row, " R  ");
  EXPECT_EQ(p.foot, "\\par F");
  p = splitTemplate("no row part");
  EXPECT_FALSE(p.hasRow);
  EXPECT_EQ(p.head, "no row part");
}

TEST(PlainFileName, ReplacesForbiddenCharacters) {
  EXPECT_EQ(plainFileName("a\\b/c:d*e?f\"g<h>i|j\x01k"), "a_b_c_d_e_f_g_h_i_j_k");
  EXPECT_EQ(plainFileName("Иванов И.И."_w), "Иванов И.И."_w);
}

// The person's part of an individual protocol's name fits a file name of
// 255 bytes on disk with any number up to 99, cut at a whole character:
// one byte an ASCII letter, two a Cyrillic one, three "№".
TEST(PersonProtocolName, IsCutToFitAFileNameAtAWholeCharacterKeepingItsNumber) {
  // Lengths are counted in UTF-8 after conversion, and the suffix "_99.rtf" takes 7 of the 255
  // bytes. Traced: 248 ASCII + 7 = 255; 124 Cyrillic × 2 + 7 = 255. For "№": 82 × 3 + 7 = 253,
  // while 83 would make 256. For "A" plus 123 Cyrillic: 1 + 246 + 7 = 254; one letter more would
  // be 256, so the cut never splits a letter.
  const std::string zhe = "\xC6", numero = "\xB9";  // "Ж", "№"
  const auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    const char* what;
    std::string person;
    int number;
    std::string expected;
  } cases[] = {
      {"short", "Petrov", 1, "Petrov_1.rtf"},
      {"forbidden characters", "a/b:c", 7, "a_b_c_7.rtf"},
      {"ASCII at the limit", std::string(248, 'N'), 99, std::string(248, 'N') + "_99.rtf"},
      {"ASCII one past", std::string(249, 'N'), 99, std::string(248, 'N') + "_99.rtf"},
      {"ASCII of 300, number 1", std::string(300, 'N'), 1, std::string(248, 'N') + "_1.rtf"},
      {"Cyrillic at the limit", times(zhe, 124), 99, times(zhe, 124) + "_99.rtf"},
      {"Cyrillic one past", times(zhe, 125), 5, times(zhe, 124) + "_5.rtf"},
      {"Cyrillic of 300", times(zhe, 300), 12, times(zhe, 124) + "_12.rtf"},
      {"never half a letter", "A" + times(zhe, 300), 3, "A" + times(zhe, 123) + "_3.rtf"},
      {"three-byte signs", times(numero, 100), 2, times(numero, 82) + "_2.rtf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(personProtocolName(c.person, c.number), c.expected);
    // Every case is also checked with number 99, the widest suffix, so any allowed number fits.
    EXPECT_LE(text::toUtf8(personProtocolName(c.person, 99)).size(), kMostFileNameBytes);
  }
}

// tmp is declared before doc and place because members are initialised in order of declaration,
// and both use tmp.path.
class ProtocolFiles : public ::testing::Test {
 protected:
  TempFolder tmp;
  fs::path doc = tmp.path / "DOCUM";
  ProtocolPlace place{doc, {2014, 2, 5}};
  void SetUp() override { fs::create_directories(doc); }
  void writeTemplate(const std::string& name, const std::string& body) {
    std::ofstream(doc / name, std::ios::binary) << body;
  }
  std::vector<std::string> listed(const std::string& sub) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(doc / sub))
      if (e.path().filename() != ".protocols.lock") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Reads at most kMostProtocolBytes of the file.
  std::string read(const fs::path& p) { return velmora::testutil::diskFileBytes(p, kMostProtocolBytes); }
};

// An upper-case template name and a trailing \x1A byte are still accepted. The output ends at the
// closing brace and has one row for each of the three questions, with no fourth row. No brackets
// or TABLEA marks are left, the footer appears once and the charset is repaired to 204.
TEST_F(ProtocolFiles, IndividualProtocolHasARowPerQuestion) {
  writeTemplate("PRTI1.RTF", individualTemplate() + "\x1A");
  TestRun run = sampleRun(3);
  const ProtocolResult r = PROTOCOLSTD(place, run, "1", "Good", 9, velmora::results::protocolForm61());
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_EQ(r.file, doc / "STD" / text::toUtf8(std::string("Иванов И.И._1.rtf"_w)));
  const std::string out = read(r.file);
  EXPECT_EQ(out.find('['), std::string::npos);
  EXPECT_NE(out.find("Name: " + rtfEscape(run.person)), std::string::npos);
  EXPECT_NE(out.find("{\\f0\\fcharset204 Arial;}"), std::string::npos);
  for (int i = 1; i <= 3; ++i)
    EXPECT_NE(out.find("\\cell " + std::to_string(i) + "\\cell Q" + std::to_string(i) + " text"),
              std::string::npos) << i;
  EXPECT_EQ(out.find("\\cell 4\\cell"), std::string::npos);
  EXPECT_EQ(out.find("TABLEA"), std::string::npos);
  EXPECT_EQ(out.find("End of protocol"), out.rfind("End of protocol"));
  EXPECT_EQ(out.back(), '}');
}

// Values that hold placeholder names or brackets are written as they are. Even a result of
// "TABLEA" does not start a row part.
TEST_F(ProtocolFiles, ValuesHoldingPlaceholderNamesAreNotFilledAgain) {
  writeTemplate("prti1.rtf", "{\\rtf1 [SURNAME]/[GROUP]/[RESULT]}");
  TestRun run = sampleRun(1);
  run.person = "RESULT GROUP";
  run.group = "[SURNAME]";
  const ProtocolResult r = PROTOCOLSTD(place, run, "1", "TABLEA", 0, velmora::results::protocolForm61());
  ASSERT_TRUE(r.written);
  EXPECT_EQ(read(r.file), "{\\rtf1  RESULT GROUP/ [SURNAME]/ TABLEA}");
}

// Without a row part, question names such as NUMTEST stay as bare words. BALLT is right-aligned to
// width 5, so 7 becomes "    7" after the template's own space.
TEST_F(ProtocolFiles, TemplateWithoutRowPartGetsRunValuesOnly) {
  writeTemplate("prti2.rtf", "{\\rtf1 [SURNAME] [NUMTEST] [BALLT]}");
  const ProtocolResult r = PROTOCOLSTD(place, sampleRun(2), "2", "", 7, velmora::results::protocolForm61());
  ASSERT_TRUE(r.written);
  EXPECT_EQ(read(r.file), "{\\rtf1  " + rtfEscape(sampleRun(2).person) + " NUMTEST     7}");
}

// The unknown-tag message for the list names the tag after a \xA0 byte. A missing template number
// is refused too. Every message begins with the template's full path. listed() iterates with no
// error code, so it throws if STD or TST is missing; the test thus also expects both folders to
// exist after a refusal.
TEST_F(ProtocolFiles, FaultsAreShownAndNothingIsWritten) {
  writeTemplate("prti1.rtf", std::string("{\\rtf1 [SURNAME] [Подпись]}"_w));
  writeTemplate("prts1.rtf", "{\\rtf1 [SURNAME] [TABLEA] [BAD] [TABLEA]}");
  struct Case {
    std::string number;
    bool list;
    std::string expected;
  } cases[] = {
      {"1", false, std::string("Неизвестное обозначение"_w)},
      {"1", true, std::string("Неизвестное обозначение"_w) + " \xA0" "BAD"},
      {"5", false, std::string("Файл шаблона протокола не найден"_w)},
      {"5", true, std::string("Файл шаблона протокола не найден"_w)},
  };
  for (const Case& c : cases) {
    const ProtocolResult r = c.list ? PROTOCOLTST(place, sampleRun(1), c.number, "", 0)
                                    : PROTOCOLSTD(place, sampleRun(1), c.number, "", 0, velmora::results::protocolForm61());
    EXPECT_FALSE(r.written);
    EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
    EXPECT_EQ(r.message.find(text::fromUtf8((doc / ("prt" + std::string(c.list ? "s" : "i") +
                                                    c.number + ".rtf")).string())),
              0u) << r.message;
  }
  EXPECT_TRUE(listed("STD").empty());
  EXPECT_TRUE(listed("TST").empty());
}

// Existing names are compared without regard to letter case, so PETROV_1.rtf holds number 1 and
// the next file is _2. The lowest free number is used, so a removed _2 is taken again.
TEST_F(ProtocolFiles, NumbersRunToNinetyNineAndOverwriteTheLast) {
  writeTemplate("prti1.rtf", "{\\rtf1 [RESULT]}");
  TestRun run = sampleRun(1);
  run.person = "Petrov";
  fs::create_directories(doc / "STD");
  // an existing protocol in other letter case takes its number
  std::ofstream(doc / "STD" / "PETROV_1.rtf") << "old";
  EXPECT_EQ(PROTOCOLSTD(place, run, "1", "A", 0, velmora::results::protocolForm61()).file.filename(), "Petrov_2.rtf");
  EXPECT_EQ(PROTOCOLSTD(place, run, "1", "B", 0, velmora::results::protocolForm61()).file.filename(), "Petrov_3.rtf");
  fs::remove(doc / "STD" / "Petrov_2.rtf");
  EXPECT_EQ(PROTOCOLSTD(place, run, "1", "C", 0, velmora::results::protocolForm61()).file.filename(), "Petrov_2.rtf");

  // Read-only protocols lose the owner's write bit. access() still grants write to root only,
  // which is why the check compares with geteuid() == 0.
  run.settings.readOnlyProtocols = true;
  for (int k = 4; k <= 99; ++k)
    ASSERT_EQ(PROTOCOLSTD(place, run, "1", "D" + std::to_string(k), 0, velmora::results::protocolForm61()).file.filename(),
              "Petrov_" + std::to_string(k) + ".rtf");
  const fs::path last = doc / "STD" / "Petrov_99.rtf";
  EXPECT_EQ(access(last.c_str(), W_OK) == 0, geteuid() == 0);
  EXPECT_EQ(fs::status(last).permissions() & fs::perms::owner_write, fs::perms::none);

  // Once numbers 1 to 99 are all taken, the next protocol overwrites _99, even though it is
  // read-only. _98 keeps its text and the count stays at 99.
  const ProtocolResult r = PROTOCOLSTD(place, run, "1", "NEWEST", 0, velmora::results::protocolForm61());
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.file, last);
  EXPECT_EQ(read(last), "{\\rtf1  NEWEST}");
  EXPECT_EQ(read(doc / "STD" / "Petrov_98.rtf"), "{\\rtf1  D98}");
  EXPECT_EQ(listed("STD").size(), 99u);
}

// Traced: "..\..\C:/x" becomes ".._.._C__x" with "_1.rtf". There is no path separator left, so the
// file stays in STD.
TEST_F(ProtocolFiles, NameWithSeparatorsStaysInsideTheFolder) {
  writeTemplate("prti1.rtf", "{\\rtf1 [SURNAME]}");
  TestRun run = sampleRun(1);
  run.person = "..\\..\\C:/x";
  const ProtocolResult r = PROTOCOLSTD(place, run, "1", "", 0, velmora::results::protocolForm61());
  ASSERT_TRUE(r.written);
  EXPECT_EQ(listed("STD"), std::vector<std::string>{".._.._C__x_1.rtf"});
}

// A typed name of 300 characters: each protocol is written under the name
// cut to fit, numbered in turn, and holds the name whole.
TEST_F(ProtocolFiles, ALongNameKeepsItsProtocolUnderANameCutToFit) {
  // The angle brackets mark exactly where the name is put. STD is cleared for each letter, so
  // numbering starts again at 1, and the two runs take numbers 1 and 2.
  writeTemplate("prti1.rtf", "{\\rtf1 <[SURNAME]>}");
  for (const std::string letter : {std::string("N"), std::string("\xC6")}) {
    fs::remove_all(doc / "STD");
    TestRun run = sampleRun(1);
    for (int i = 0; i < 300; ++i) run.person += letter;
    for (int k = 1; k <= 2; ++k) {
      const ProtocolResult r = PROTOCOLSTD(place, run, "1", "G", 0, velmora::results::protocolForm61());
      ASSERT_TRUE(r.written) << text::toUtf8(r.message);
      EXPECT_TRUE(r.message.empty());
      EXPECT_EQ(r.file.filename().string(), text::toUtf8(personProtocolName(run.person, k)));
      EXPECT_LE(r.file.filename().string().size(), kMostFileNameBytes);
      EXPECT_EQ(read(r.file), "{\\rtf1 < " + rtfEscape(run.person) + ">}") << "the name whole inside";
    }
  }
}

// The head is filled from the first run only; the second run's title is never written. Rows follow
// in the order of the runs, and exactly one "%%%" stays, just before the foot, which comes after a
// CR LF.
TEST_F(ProtocolFiles, ListProtocolCollectsRowsBeforeTheLastMarker) {
  writeTemplate("prts3.rtf", listTemplate());
  TestRun first = sampleRun(2);
  TestRun second = sampleRun(2);
  second.person = "Second";
  second.title = "Other title";
  ProtocolResult r = PROTOCOLTST(place, first, "3", "G1", 1);
  ASSERT_TRUE(r.written) << r.message;
  EXPECT_EQ(r.file, doc / "TST" / "ALGEBRA_3.rtf");
  r = PROTOCOLTST(place, second, "3", "G2", 2);
  ASSERT_TRUE(r.written);
  const std::string out = read(r.file);
  const std::string head = "{\\rtf1 Test: " + rtfEscape(first.title) +
                           " date 05.02.2014 sections " + rtfEscape(" 1.Алгебра 2.Geometry "_w) +
                           " who SURNAME\\par ";
  EXPECT_EQ(out.substr(0, head.size()), head);
  const std::size_t row1 = out.find("| " + rtfEscape(first.person) + "| G1|");
  const std::size_t row2 = out.find("| Second| G2|");
  const std::size_t marker = out.find("%%%");
  ASSERT_NE(row1, std::string::npos);
  ASSERT_NE(row2, std::string::npos);
  EXPECT_LT(row1, row2);
  EXPECT_LT(row2, marker);
  EXPECT_EQ(marker, out.rfind("%%%"));
  EXPECT_EQ(out.substr(marker), "%%%\r\n\\par Foot SURNAME}");
}

// The row goes before the last marker only. An earlier "%%%" in the file, or one inside the
// person's name, is left alone. A read-only file still takes the row, stays read-only and is not
// renamed.
TEST_F(ProtocolFiles, ListRowGoesBeforeTheLastMarkerOnly) {
  writeTemplate("prts1.rtf", listTemplate());
  fs::create_directories(doc / "TST");
  const fs::path file = doc / "TST" / "ALGEBRA_1.rtf";
  const std::string before = "{\\rtf1 note %%% here\\par old row\\par ";
  std::ofstream(file, std::ios::binary) << before + "%%%\r\nfoot}";
  ASSERT_TRUE(velmora::sys::disk::setReadOnly(file, true));
  TestRun run = sampleRun(1);
  run.person = "New %%% person";
  run.settings.readOnlyProtocols = true;
  ASSERT_TRUE(PROTOCOLTST(place, run, "1", "G", 0).written);
  const std::string out = read(file);
  EXPECT_EQ(out, before + " | New %%% person| G|   1\\par  %%%\r\nfoot}");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_TRUE(listed("TST") == std::vector<std::string>{"ALGEBRA_1.rtf"});
}

// A list template with no row part writes nothing and returns an empty message, so no error is
// shown.
TEST_F(ProtocolFiles, ListTemplateWithoutRowPartWritesNothing) {
  writeTemplate("prts1.rtf", "{\\rtf1 [NAMETEST]}");
  const ProtocolResult r = PROTOCOLTST(place, sampleRun(1), "1", "", 0);
  EXPECT_FALSE(r.written);
  EXPECT_TRUE(r.message.empty());
  EXPECT_TRUE(listed("TST").empty());
}

}  // namespace

// The protocols' folder is made when missing; a folder that cannot be made
// carries the errno, and the path is given either way for the message.
TEST_F(ProtocolFiles, AFolderThatCannotBeMadeCarriesItsErrno) {
  // A plain file named TST stands where the folder should be. Making TST, or any folder under it,
  // fails with ENOTDIR, while missing parents such as none/DOCUM are made.
  std::ofstream(doc / "TST") << "a file where the folder should be";
  struct Case {
    fs::path docFolder;
    const char* name;
    int error;  // 0 when made
  } cases[] = {
      {doc, "STD", 0},
      {doc, "TST", ENOTDIR},
      {doc / "TST", "STD", ENOTDIR},
      {tmp.path / "none" / "DOCUM", "STD", 0},
  };
  for (const Case& c : cases) {
    fs::path folder;
    // The path is filled in even when making the folder fails, so the message can name it.
    const velmora::sys::Status made = protocolFolder(c.docFolder, c.name, folder);
    EXPECT_EQ(made.code, c.error ? static_cast<int>(velmora::sys::SysCode::Failed) : 0) << c.docFolder << c.name;
    EXPECT_EQ(made.error, c.error) << c.docFolder << c.name;
    EXPECT_EQ(folder, c.docFolder / c.name);
    EXPECT_EQ(fs::is_directory(folder), c.error == 0) << folder;
  }
}

// A template that is not there or not usable is refused with the message to
// show; a usable one comes back repaired.
TEST_F(ProtocolFiles, ATemplateLoadsOrIsRefusedWithItsMessage) {
  // A folder named prti3.rtf counts as not found, the same as the missing prti4. On a refusal the
  // text is cleared to "", and the message starts with the file's name and CR LF.
  writeTemplate("prti1.rtf", std::string("{\\rtf1 [SURNAME] [Подпись]}"_w));
  writeTemplate("prti2.rtf", "{\\rtf1 [SURNAME]}");
  fs::create_directory(doc / "prti3.rtf");
  struct Case {
    const char* number;
    int code;
    std::string message;  // after the file's name and CR LF
  } cases[] = {
      {"1", static_cast<int>(velmora::sys::SysCode::Refused), std::string("Неизвестное обозначение"_w)},
      {"3", static_cast<int>(velmora::sys::SysCode::Refused), std::string("Файл шаблона протокола не найден"_w)},
      {"4", static_cast<int>(velmora::sys::SysCode::Refused), std::string("Файл шаблона протокола не найден"_w)},
      {"2", 0, ""},
  };
  for (const Case& c : cases) {
    std::string text = "before";
    const velmora::sys::Status loaded = loadTemplate(doc, "prti", c.number, protocolForm61(), text);
    EXPECT_EQ(loaded.code, c.code) << c.number << ": " << loaded.text;
    if (c.code == 0) {
      EXPECT_EQ(text, "{\\rtf1 SURNAME}");
      continue;
    }
    EXPECT_EQ(text, "") << c.number;
    const std::string file = text::fromUtf8((doc / ("prti" + std::string(c.number) + ".rtf")).string());
    EXPECT_EQ(loaded.text.rfind(file + "\r\n" + c.message, 0), 0u) << c.number << ": " << loaded.text;
  }
}
