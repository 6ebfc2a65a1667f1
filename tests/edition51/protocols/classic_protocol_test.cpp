// The classic edition's protocols written from templates: the values of
// the placeholders, the row part, the list protocol growing run by run,
// and the failures reported.
#include "edition51/protocols/protocol.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "edition51/protocols/classic_run.h"
#include "platform/rtf/lexer.h"
#include "platform/rtf/reader.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/results/rtf_template.h"

using namespace velmora;
using namespace velmora::edition51;
using namespace velmora::text::literals;
using velmora::results::ProtocolResult;

namespace {

const char* const kRunNames[] = {"DATETEST", "SURNAME",   "GROUP",   "NAMETEST", "SECTION",    "QUEALL",
                                 "TIMETEST", "TIMESTART", "TIMEEND", "QUETRUE",  "QUEFALSE",   "QUEMISSED",
                                 "PERCENT",  "BALLT",     "RESULT",  "MIXER",    "INDICATION", "TIMER",
                                 "ALLOWATT", "HINT"};
const char* const kRowNames[] = {"NUMTEST", "NUMTHEME", "TEXTQUE", "TYPEANS",
                                 "COUNTATT", "FACTANS", "TIMEQUE", "BALLQ"};

// Every placeholder between "<NAME=" and ">": run values in the head, row
// values in a row part that is one paragraph.
std::string everyPlaceholder() {
  std::string t = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1 Arial;}}\r\n";
  for (const char* n : kRunNames) t += std::string("<") + n + "=[" + n + "]>";
  t += "\\par [TABLEA]";
  for (const char* n : kRowNames) t += std::string("<") + n + "=[" + n + "]>";
  return t + "\\par [TABLEA] Foot}";
}

struct Station {
  TempFolder tmp;
  fs::path doc = tmp.path / "DOCUM";
  results::ProtocolPlace place{doc, {2014, 2, 5}};
  Station() { fs::create_directories(doc); }

  ProtocolResult write(const ClassicRun& r, ProtocolKind kind, std::string_view grade = "5", int points = 10) {
    return PROTOCOL(place, r.in(), "1", grade, points, kind);
  }
};

struct ValueCase {
  const char* what;
  const char* name;
  std::function<void(ClassicRun&)> change;
  std::string value;  // windows-1251, as shown; escaped before it is looked for
  bool isRtf = false;  // the value is RTF already
};

TEST(ClassicProtocol, PlaceholderValues) {
  const auto blank = [](std::string_view s) { return " " + std::string(s); };
  const std::vector<ValueCase> cases = {
      {"order 1", "MIXER", [](ClassicRun& r) { r.settings.testing[0] = 1; }, blank("По номерам в тесте"_w)},
      {"order 2", "MIXER", [](ClassicRun& r) { r.settings.testing[0] = 2; },
       blank("Перемешано с нумерацией по порядку"_w)},
      {"marking 3", "INDICATION", [](ClassicRun& r) { r.settings.testing[1] = 3; },
       blank("Правильно - неправильно"_w)},
      {"time limit on", "TIMER", [](ClassicRun& r) { r.settings.testing[3] = 1; }, blank("Включено"_w)},
      {"time limit off", "TIMER", [](ClassicRun& r) { r.settings.testing[3] = 0; }, blank("Отключено"_w)},
      {"attempts 2 wide", "ALLOWATT", [](ClassicRun& r) { r.settings.testing[4] = 5; }, "  5"},
      {"hints on", "HINT", [](ClassicRun& r) { r.settings.testing[6] = 1; }, blank("Включено"_w)},
      {"the language's words", "TIMER",
       [](ClassicRun& r) { r.texts.tables[static_cast<int>(TextTable::Protocol)][7] = "Enabled"; }, " Enabled"},
      {"row number 4 wide", "NUMTEST", [](ClassicRun&) {}, "   1"},
      {"question number 4 wide", "NUMTHEME", [](ClassicRun& r) { r.run.questions[0].num = 21; }, "  21"},
      {"open answer", "TYPEANS", [](ClassicRun& r) { r.run.questions[0].state = 0; }, std::string("Есть еще попытки"_w)},
      {"wrong answer", "TYPEANS", [](ClassicRun& r) { r.run.questions[0].state = 1; }, std::string("Неверно "_w)},
      {"right answer", "TYPEANS", [](ClassicRun& r) { r.run.questions[0].state = 2; }, std::string("Верно   "_w)},
      {"attempts 1 wide", "COUNTATT", [](ClassicRun& r) { r.run.questions[0].attempts = 3; }, "3"},
      {"attempts too wide", "COUNTATT", [](ClassicRun& r) { r.run.questions[0].attempts = 12; }, "*"},
      {"answers padded to 30", "FACTANS", [](ClassicRun& r) { r.run.questions[0].given = "1-2"; },
       "1-2" + std::string(27, ' ')},
      {"answers cut at 30", "FACTANS", [](ClassicRun& r) { r.run.questions[0].given = std::string(40, '7'); },
       std::string(30, '7')},
      {"seconds 4 wide", "TIMEQUE", [](ClassicRun& r) { r.run.questions[0].seconds = 75; }, "  75"},
      {"points 4 wide", "BALLQ", [](ClassicRun& r) { r.run.questions[0].points = 12; }, "  12"},
      {"question page", "TEXTQUE",
       [](ClassicRun& r) {
         r.run.questions[0].num = 7;
         r.content = "[QUE7] <span class=\"fnt3\">Is {x} &sup3; 2?</span><div>hint</div> [QUE7]";
       },
       "Is \\{x\\} \\f111\\'b3\\f1  2?", true},
      {"test of another program", "TEXTQUE", [](ClassicRun& r) { r.foreign = true; }, ""},
      {"grade text", "RESULT", [](ClassicRun&) {}, " 5"},
      {"date", "DATETEST", [](ClassicRun&) {}, "05.02.2014"},
      {"person", "SURNAME", [](ClassicRun& r) { r.run.person = "A {B}"; }, " A {B}"},
  };
  for (const ValueCase& c : cases) {
    Station s;
    writeFile(s.doc / "prti1.rtf", everyPlaceholder());
    ClassicRun r;
    r.run.questions.resize(1);
    c.change(r);
    const ProtocolResult w = s.write(r, ProtocolKind::Individual);
    ASSERT_TRUE(w.written) << c.what << ": " << w.message;
    const std::string out = readFile(w.file);
    const std::string cell = "<" + std::string(c.name) + "=" + (c.isRtf ? c.value : results::rtfEscape(c.value)) + ">";
    EXPECT_NE(out.find(cell), std::string::npos) << c.what << ": " << cell << "\n" << out;
  }
}

// Values are put in once: a value that holds a placeholder or the row
// marker is not filled or expanded again.
TEST(ClassicProtocol, ValuesAreNotSearchedAgain) {
  Station s;
  writeFile(s.doc / "prti1.rtf", everyPlaceholder());
  ClassicRun r;
  r.run.person = "[GROUP] !!";
  const ProtocolResult w = s.write(r, ProtocolKind::Individual, "[TABLEA] !!");
  ASSERT_TRUE(w.written);
  const std::string out = readFile(w.file);
  EXPECT_NE(out.find("<SURNAME= [GROUP] !!>"), std::string::npos) << out;
  EXPECT_NE(out.find("<RESULT= [TABLEA] !!>"), std::string::npos) << out;
}

TEST(ClassicProtocol, IndividualRowsOnePerQuestionEachAParagraph) {
  Station s;
  writeFile(s.doc / "prti1.rtf", everyPlaceholder());
  ClassicRun r;
  const ProtocolResult w = s.write(r, ProtocolKind::Individual);
  ASSERT_TRUE(w.written) << w.message;
  const std::string plain = rtf::plainText(rtf::read(readFile(w.file)));
  std::vector<std::string> rows;
  for (const std::string& line : text::splitPlain(plain, "\r\n"))
    if (line.find("<NUMTEST=") != std::string::npos) rows.push_back(text::trim(line));
  ASSERT_EQ(rows.size(), 3u) << plain;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(rows[i - 1].find("<NUMTEST=   " + std::to_string(i) + ">"), 0u) << rows[i - 1];
    EXPECT_EQ(rows[i - 1].find("<NUMTEST=", 1), std::string::npos) << rows[i - 1];
  }
  EXPECT_NE(plain.find("Foot"), std::string::npos);
}

// A row part whose stretch holds two paragraph marks: each row ends before
// the last of them, so the rows follow one another with no empty paragraph
// between them; a paragraph's format word in the row stays.
TEST(ClassicProtocol, ARowEndsBeforeTheLastParagraphMarkOfItsStretch) {
  Station s;
  writeFile(s.doc / "prti1.rtf",
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Head\\par [TABLEA]\\par \\pard\\ql No [NUMTEST]\\par [TABLEA] "
            "Foot\\par}");
  ClassicRun r;
  const ProtocolResult w = s.write(r, ProtocolKind::Individual);
  ASSERT_TRUE(w.written) << w.message;
  const std::string out = readFile(w.file);
  EXPECT_EQ(text::splitPlain(rtf::plainText(rtf::read(out)), "\r\n"),
            (std::vector<std::string>{"Head", "No    1 ", "No    2 ", "No    3 ", "Foot", ""}))
      << out;
  EXPECT_NE(out.find("\\pard\\ql No    1 \\par"), std::string::npos) << out;
}

// What an RTF document shows, line by line: the text outside hidden
// groups ("\v") and the font table, a paragraph mark or a table row's end
// ending a line; and whether its braces balance.
struct Shown {
  std::vector<std::string> lines{""};
  bool balanced = true;
};
Shown shownLines(std::string_view doc) {
  Shown s;
  std::vector<bool> hidden{false};
  rtf::Lexer lex(doc);
  for (rtf::Token t = lex.next(); t.type != rtf::Token::Type::End; t = lex.next()) {
    using T = rtf::Token::Type;
    if (t.type == T::Open) {
      hidden.push_back(hidden.back());
    } else if (t.type == T::Close) {
      if (hidden.size() == 1) s.balanced = false;
      else hidden.pop_back();
    } else if (t.isWord("v")) {
      hidden.back() = !t.hasParam || t.param != 0;
    } else if (t.isWord("fonttbl")) {
      hidden.back() = true;
    } else if ((t.isWord("par") || t.isWord("row")) && !hidden.back()) {
      s.lines.emplace_back();
    } else if ((t.type == T::Char || t.type == T::Hex) && !hidden.back() && t.ch != '\r' && t.ch != '\n') {
      s.lines.back() += static_cast<char>(t.ch);
    }
  }
  s.balanced = s.balanced && hidden.size() == 1;
  for (std::string& line : s.lines) line = text::trim(line);
  return s;
}

// The lines of a document as unrtf shows them (nullopt when it is not
// installed or fails): after its header, each trimmed, blank runs as one.
std::optional<std::vector<std::string>> unrtfLines(const fs::path& file) {
  static const bool installed = std::system("command -v unrtf >/dev/null 2>&1") == 0;
  if (!installed) return std::nullopt;
  const fs::path out = file.string() + ".txt";
  const std::string cmd = "timeout 60 unrtf --text '" + file.string() + "' > '" + out.string() + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return std::nullopt;
  std::vector<std::string> lines;
  bool header = true;
  for (const std::string& line : text::splitPlain(readFile(out), "\n")) {
    if (header) {
      header = line.rfind("-----", 0) != 0;
      continue;
    }
    std::string collapsed;
    for (char c : text::trim(line))
      if (c != ' ' || collapsed.empty() || collapsed.back() != ' ') collapsed += c;
    lines.push_back(collapsed);
  }
  return lines;
}

// Whatever the row part (its markers plain or hidden in groups of their
// own, with or without paragraph marks of its own, a row of two lines), each
// question of an individual protocol and each run of a list protocol gets
// its row with its fields, between the head and the foot, and the braces
// balance: read back by our reader, by the token walk above and by unrtf.
TEST(ClassicProtocol, EveryRowShowsItsFieldsAndTheBracesBalanceWhateverTheRowPart) {
  const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Head\\par ";
  const struct {
    const char* what;
    std::string rowPart;  // "<F>" stands for the row's field
    std::vector<std::string> lineEnds;  // each line of a row: the field, then this
  } templates[] = {
      {"paragraph rows, hidden marks", "{\\v [TABLEA]}\\par <F> x\\par {\\v [TABLEA]}", {" x"}},
      {"table rows, hidden marks", "{\\v [TABLEA]}\\trowd\\cellx2000 <F> x\\cell\\row {\\v [TABLEA]}", {" x"}},
      {"paragraph rows, hidden marks with formatting", "{\\v\\b [TABLEA]}\\par {\\i <F>} x\\par {\\v\\b [TABLEA]}",
       {" x"}},
      {"paragraph rows, plain marks", "[TABLEA]\\par <F> x\\par [TABLEA]", {" x"}},
      {"no paragraph end of its own, plain marks", "[TABLEA]\\par <F> x[TABLEA]", {" x"}},
      {"no paragraph end of its own, hidden marks", "{\\v [TABLEA]}\\par <F> x{\\v [TABLEA]}", {" x"}},
      {"no paragraph end of its own, field in a group", "{\\v\\b [TABLEA]}\\par {\\b <F>} x{\\v\\b [TABLEA]}",
       {" x"}},
      {"no paragraph mark at all", "[TABLEA]<F> x[TABLEA]", {" x"}},
      {"a paragraph end and no start of its own", "[TABLEA]<F> x\\par [TABLEA]", {" x"}},
      {"two lines, no paragraph end of its own", "[TABLEA]\\par <F> x\\par <F> xx[TABLEA]", {" x", " xx"}},
      {"two lines, no paragraph start of its own", "{\\v [TABLEA]}<F> x\\par <F> xx\\par {\\v [TABLEA]}",
       {" x", " xx"}},
      {"format words and bookmarks after its paragraph end",
       "[TABLEA]\\par <F> x\\par \\pard\\plain {\\*\\bkmkstart r}{\\*\\bkmkend r}[TABLEA]", {" x"}},
  };
  // The lines of the row part, the head and the foot, a table's cells (which
  // plain text ends with a tab) each taken as a line; the list protocol's
  // title block and empty lines are left out.
  const auto ours = [](const std::string& line) {
    return line == "Head" || line == "Foot" || (!line.empty() && line.back() == 'x');
  };
  const auto kept = [&ours](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
      for (const std::string& cell : text::splitPlain(line, "\t"))
        if (ours(text::trim(cell))) out.push_back(text::trim(cell));
    return out;
  };
  for (const auto& tpl : templates) {
    for (ProtocolKind kind : {ProtocolKind::Individual, ProtocolKind::List}) {
      const bool individual = kind == ProtocolKind::Individual;
      const std::string rowPart = text::replaceAll(tpl.rowPart, "<F>", individual ? "[NUMTEST]" : "[SURNAME]");
      for (std::size_t rows = 1; rows <= 3; ++rows) {
        SCOPED_TRACE(std::string(tpl.what) + (individual ? ", individual" : ", list") + ", rows: " +
                     std::to_string(rows));
        Station s;
        writeFile(s.doc / (individual ? "prti1.rtf" : "prts1.rtf"), head + rowPart + " Foot\\par}");
        ProtocolResult w;
        std::vector<std::string> expected;
        const auto addRow = [&](const std::string& field) {
          for (const std::string& end : tpl.lineEnds) expected.push_back(field + end);
        };
        if (individual) {
          ClassicRun r;
          r.run.questions.resize(rows);
          w = s.write(r, kind);
          expected.push_back("Head");
          for (std::size_t i = 1; i <= rows; ++i) addRow(std::to_string(i));
          expected.push_back("Foot");
        } else {
          // Each run adds the whole template: head, its row, foot.
          for (std::size_t i = 1; i <= rows; ++i) {
            ClassicRun r;
            r.run.person = "P" + std::to_string(i);
            w = s.write(r, kind);
            ASSERT_TRUE(w.written) << w.message;
            expected.push_back("Head");
            addRow(r.run.person);
            expected.push_back("Foot");
          }
        }
        ASSERT_TRUE(w.written) << w.message;
        const std::string out = readFile(w.file);
        const Shown shown = shownLines(out);
        EXPECT_TRUE(shown.balanced) << out;
        EXPECT_EQ(kept(shown.lines), expected) << out;
        // Our reader keeps a table as the RTF it read, with no plain text.
        if (rowPart.find("\\trowd") == std::string::npos)
          EXPECT_EQ(kept(text::splitPlain(rtf::plainText(rtf::read(out)), "\r\n")), expected) << out;
        const std::optional<std::vector<std::string>> other = unrtfLines(w.file);
        if (other) EXPECT_EQ(kept(*other), expected) << "unrtf\n" << out;
      }
    }
  }
}

// A row or a foot that begins with a Latin letter or a digit follows the
// paragraph mark that ends the row before it as text of its own, not as
// part of that word or its number.
TEST(ClassicProtocol, RowsAndFootBeginningWithALetterOrDigitStayText) {
  Station s;
  writeFile(s.doc / "prti1.rtf",
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Head\\par [TABLEA]\\par 7. Q[NUMTEST]\\par [TABLEA]End\\par}");
  ClassicRun r;
  r.run.questions.resize(2);
  const ProtocolResult w = s.write(r, ProtocolKind::Individual);
  ASSERT_TRUE(w.written) << w.message;
  const std::string out = readFile(w.file);
  std::vector<std::string> lines;
  for (const std::string& line : shownLines(out).lines)
    if (!line.empty()) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"Head", "7. Q   1", "7. Q   2", "End"})) << out;
}

TEST(ClassicProtocol, SymbolOfAQuestionShowsInTheSymbolFont) {
  Station s;
  writeFile(s.doc / "prti1.rtf", everyPlaceholder());
  ClassicRun r;
  r.run.questions.resize(1);
  r.content = "[QUE21]a &sup3; b[QUE21]";
  const ProtocolResult w = s.write(r, ProtocolKind::Individual);
  ASSERT_TRUE(w.written);
  const rtf::Document doc = rtf::read(readFile(w.file));
  bool found = false;
  for (const rtf::Piece& p : doc.pieces)
    if (p.text == "\xB3") found = doc.isSymbolFont(p.chars.font) && doc.font(p.chars.font)->name == "Symbol";
  EXPECT_TRUE(found);
}

TEST(ClassicProtocol, TemplateWithoutRowPart) {
  Station s;
  const std::string tpl = "{\\rtf1{\\fonttbl{\\f0 Arial;}}Who:[SURNAME] Q:[NUMTEST]\\par}";
  writeFile(s.doc / "prti1.rtf", tpl);
  writeFile(s.doc / "prts1.rtf", tpl);
  ClassicRun r;
  const ProtocolResult ind = s.write(r, ProtocolKind::Individual);
  ASSERT_TRUE(ind.written);
  EXPECT_NE(readFile(ind.file).find("Who: " + results::rtfEscape(r.run.person) + " Q:[NUMTEST]"),
            std::string::npos);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(s.write(r, ProtocolKind::List).written);
  const std::string plain = rtf::plainText(rtf::read(readFile(s.doc / "TST" / "ALGEBRA_1.rtf")));
  const std::string who = "Who: " + r.run.person;
  ASSERT_NE(plain.find(who), std::string::npos) << plain;
  EXPECT_NE(plain.find(who, plain.find(who) + 1), std::string::npos) << "each run adds its template";
}

TEST(ClassicProtocol, ListProtocolTitleOnceThenEachRunInTurn) {
  Station s;
  writeFile(s.doc / "prts1.rtf",
            "{\\rtf1{\\fonttbl{\\f0 Arial;}}Head [NAMETEST]\\par [TABLEA]Row [SURNAME] [BALLT]\\par [TABLEA]"
            "Foot\\par}");
  ClassicRun first, second;
  second.run.person = "Second";
  ASSERT_TRUE(s.write(first, ProtocolKind::List, "5", 10).written);
  const ProtocolResult w = s.write(second, ProtocolKind::List, "4", 7);
  ASSERT_TRUE(w.written) << w.message;
  EXPECT_EQ(w.file, s.doc / "TST" / "ALGEBRA_1.rtf");
  const std::string plain = rtf::plainText(rtf::read(readFile(w.file)));
  const std::string title = std::string("Тест"_w) + " : " + first.run.title;
  EXPECT_EQ(plain.find(title), 0u) << plain;
  EXPECT_EQ(plain.find(title, 1), std::string::npos);
  EXPECT_NE(plain.find(std::string("Раздел"_w) + ": 1." + std::string("Алгебра"_w) + " 2.Geometry"),
            std::string::npos) << plain;
  EXPECT_NE(plain.find(std::string("Дата"_w) + ": 05.02.2014"), std::string::npos);
  // A row that shows only run values is the run's row: once per run.
  // "Row", a blank, the name and the points with their leading blank.
  const std::size_t one = plain.find("Row  " + first.run.person + "    10");
  const std::size_t two = plain.find("Row  Second     7");
  ASSERT_NE(one, std::string::npos) << plain;
  ASSERT_NE(two, std::string::npos) << plain;
  EXPECT_LT(one, two);
  EXPECT_EQ(plain.find("Row  " + first.run.person, one + 1), std::string::npos) << plain;
}

TEST(ClassicProtocol, MissingTemplateWritesNothingAndSaysWhich) {
  Station s;
  ClassicRun r;
  for (ProtocolKind kind : {ProtocolKind::Individual, ProtocolKind::List}) {
    const ProtocolResult w = s.write(r, kind);
    EXPECT_FALSE(w.written);
    const std::string name = kind == ProtocolKind::Individual ? "prti1.rtf" : "prts1.rtf";
    EXPECT_EQ(w.message, text::fromUtf8((s.doc / name).string()) + "\r\n" +
                             std::string("Файл шаблона протокола не найден"_w));
  }
  EXPECT_TRUE(fs::is_directory(s.doc / "STD"));
  EXPECT_TRUE(fs::is_directory(s.doc / "TST"));
  EXPECT_TRUE(fs::is_empty(s.doc / "STD"));
  EXPECT_TRUE(fs::is_empty(s.doc / "TST"));
}

TEST(ClassicProtocol, MissingTemplateIsToldInTheLanguagesWords) {
  Station s;
  ClassicRun r;
  r.texts.tables[static_cast<int>(TextTable::Protocol)][6] = "No template";
  const ProtocolResult w = s.write(r, ProtocolKind::Individual);
  EXPECT_FALSE(w.written);
  EXPECT_EQ(w.message, text::fromUtf8((s.doc / "prti1.rtf").string()) + "\r\nNo template");
}

// A name of 300 characters typed in the name box: the individual protocol
// is written under the name cut to fit a file name, with its number, and
// shows the name whole.
TEST(ClassicProtocol, ALongTypedNameKeepsItsIndividualProtocol) {
  Station s;
  writeFile(s.doc / "prti1.rtf", "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}} <FIO=[SURNAME]>}");
  ClassicRun r;
  r.run.person.clear();
  for (int i = 0; i < 150; ++i) r.run.person += std::string("Жn"_w);
  for (int k = 1; k <= 2; ++k) {
    const ProtocolResult w = s.write(r, ProtocolKind::Individual);
    ASSERT_TRUE(w.written) << text::toUtf8(w.message);
    EXPECT_TRUE(w.message.empty());
    EXPECT_EQ(w.file, s.doc / "STD" / text::toUtf8(results::personProtocolName(r.run.person, k)));
    EXPECT_LE(w.file.filename().string().size(), results::kMostFileNameBytes);
    EXPECT_NE(readFile(w.file).find("<FIO= " + results::rtfEscape(r.run.person) + ">"), std::string::npos)
        << readFile(w.file);
  }
}

TEST(ClassicProtocol, ReadOnlyBySetting) {
  for (long readOnly : {0L, 1L}) {
    Station s;
    writeFile(s.doc / "prti1.rtf", everyPlaceholder());
    writeFile(s.doc / "prts1.rtf", everyPlaceholder());
    ClassicRun r;
    r.settings.protocol[4] = readOnly;
    for (ProtocolKind kind : {ProtocolKind::Individual, ProtocolKind::List, ProtocolKind::List}) {
      const ProtocolResult w = s.write(r, kind);
      ASSERT_TRUE(w.written) << w.message;
      const bool writable = (fs::status(w.file).permissions() & fs::perms::owner_write) != fs::perms::none;
      EXPECT_EQ(writable, readOnly == 0) << w.file;
    }
  }
}

TEST(ClassicProtocol, UnreadableListProtocolIsReportedAndKept) {
  Station s;
  writeFile(s.doc / "prts1.rtf", everyPlaceholder());
  fs::create_directories(s.doc / "TST");
  ASSERT_EQ(::mkfifo((s.doc / "TST" / "ALGEBRA_1.rtf").c_str(), 0600), 0);
  ClassicRun r;
  const ProtocolResult w = s.write(r, ProtocolKind::List);
  EXPECT_FALSE(w.written);
  // What is no file is refused, naming it.
  EXPECT_NE(w.message.find(std::string("Протокол не записан: Недопустимый именованный канал: "_w) +
                           (s.doc / "TST" / "ALGEBRA_1.rtf").string()),
            std::string::npos)
      << w.message;
  EXPECT_TRUE(fs::is_fifo(s.doc / "TST" / "ALGEBRA_1.rtf"));
}

// A protocol folder that can't be made (a file holds its name): the
// failure is reported, the file is left as it was.
TEST(ClassicProtocol, FolderThatCannotBeMadeIsReported) {
  for (ProtocolKind kind : {ProtocolKind::Individual, ProtocolKind::List}) {
    Station s;
    writeFile(s.doc / "prti1.rtf", everyPlaceholder());
    writeFile(s.doc / "prts1.rtf", everyPlaceholder());
    const char* folder = kind == ProtocolKind::Individual ? "STD" : "TST";
    writeFile(s.doc / folder, "kept");
    const ProtocolResult w = s.write(ClassicRun(), kind);
    EXPECT_FALSE(w.written) << folder;
    EXPECT_NE(w.message.find("Протокол не записан"_w), std::string::npos) << folder;
    EXPECT_EQ(readFile(s.doc / folder), "kept");
  }
}

TEST(ClassicProtocol, ProtocolsAtEndFollowTheSettings) {
  Station s;
  writeFile(s.doc / "prti2.rtf", everyPlaceholder());
  writeFile(s.doc / "prts3.rtf", everyPlaceholder());
  ClassicRun r;
  r.settings.protocol = {1, 1, 2, 3, 0};
  std::vector<ProtocolResult> w = protocolsAtEnd(s.place, r.in(), "5", 10);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].file, s.doc / "STD" / (text::toUtf8(r.run.person) + "_1.rtf"));
  EXPECT_EQ(w[1].file, s.doc / "TST" / "ALGEBRA_3.rtf");
  r.settings.protocol = {0, 1, 2, 3, 0};
  w = protocolsAtEnd(s.place, r.in(), "5", 10);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].file, s.doc / "TST" / "ALGEBRA_3.rtf");
}

// Stations (processes) ending runs of one test at once: every run reaches
// the list protocol.
TEST(ClassicProtocol, StationsAddingToOneListProtocolLoseNoRun) {
  Station s;
  writeFile(s.doc / "prts1.rtf",
            "{\\rtf1{\\fonttbl{\\f0 Arial;}}Head\\par [TABLEA]Run [SURNAME];\\par [TABLEA]}");
  constexpr int kStations = 6, kRuns = 5;
  std::vector<pid_t> children;
  for (int st = 0; st < kStations; ++st) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failed = 0;
      for (int i = 0; i < kRuns; ++i) {
        ClassicRun r;
        r.run.person = "S" + std::to_string(st) + "R" + std::to_string(i);
        failed += !s.write(r, ProtocolKind::List).written;
      }
      ::_exit(failed);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string plain = rtf::plainText(rtf::read(readFile(s.doc / "TST" / "ALGEBRA_1.rtf")));
  for (int st = 0; st < kStations; ++st)
    for (int i = 0; i < kRuns; ++i) {
      const std::string run = "Run  S" + std::to_string(st) + "R" + std::to_string(i) + ";";
      EXPECT_NE(plain.find(run), std::string::npos) << run;
    }
}

}  // namespace
