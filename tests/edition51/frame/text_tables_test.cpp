/*
 * Exercises the eleven interface text tables: their built-in texts, lookup by table and 1-based
 * index or by a named TextId, and the language file. That file writes every table as numbered
 * entries under a bracketed section, after a CHARSETRTF line. parseLanguageFile refuses a file
 * with LanguageFileCode::Unfit and a reason that names a missing entry or the offending line.
 * loadInterfaceTexts falls back to the built-in texts, with builtIn set, when the file is missing
 * or refused.
 */
#include "edition51/frame/text_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text/literal.h"

namespace velmora::edition51 {
namespace {

using namespace velmora::text::literals;
namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened gives the empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TextTables, BuiltInTablesHaveTheirSizes) {
  const InterfaceTexts texts = builtInTexts();
  // Sizes in table order; they add up to the 230 entries checked below.
  const std::size_t sizes[] = {13, 19, 11, 40, 18, 13, 10, 20, 17, 26, 43};
  std::size_t total = 0;
  // Each table's built-in size must agree with the size its table info declares.
  for (std::size_t t = 0; t < kTextTableCount; ++t) {
    EXPECT_EQ(texts.tables[t].size(), sizes[t]) << textTableInfo(TextTable(t)).name;
    EXPECT_EQ(textTableInfo(TextTable(t)).size, sizes[t]);
    total += texts.tables[t].size();
  }
  EXPECT_EQ(total, 230u);
  EXPECT_TRUE(texts.builtIn);
  EXPECT_EQ(texts.charsetRtf, "fcharset204");
}

TEST(TextTables, TextsKeepTheirBlanksLineEndsAndQuotes) {
  const InterfaceTexts texts = builtInTexts();
  struct Case {
    TextTable table;
    std::size_t index;
    std::string_view text;
  };
  // Indexes count from 1. Editor 43 is that table's last entry, and Buttons 0 and 14 fall outside
  // its 13 entries, so both give the empty text.
  const Case cases[] = {
      {TextTable::Buttons, 5, "Сохранить "_w},
      {TextTable::Start, 1, "Универсальная программа\r\nпроверки знаний"_w},
      {TextTable::Settings, 28, "Установить на протокол атрибут \"только для чтения\" "_w},
      {TextTable::Testing, 8, "Верно   "_w},
      {TextTable::Testing, 14, "О т в е т   г о т о в"_w},
      {TextTable::Nouns, 3, "Вопрос"_w},
      {TextTable::Nouns, 10, "Подсказка"_w},
      {TextTable::Settings, 33, "Подтверждение пароля"_w},
      {TextTable::Settings, 29, ""},
      {TextTable::Editor, 43, texts.tables[10].back()},
      // Outside a table: the empty text.
      {TextTable::Buttons, 0, ""},
      {TextTable::Buttons, 14, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(texts.at(c.table, c.index), c.text) << int(c.table) << "/" << c.index;
  // Start entries 5 and 6 are separate texts that make one sentence when joined by a blank.
  EXPECT_EQ(texts.at(TextTable::Start, 5) + " " + texts.at(TextTable::Start, 6),
            "Отсутствует файл настройки Работа прекращена"_w);
}

// Each named id must give the section name and entry number of its line. The marked copy replaces
// those entries with "entry N", so reading them back after a write and a parse shows that each
// name reaches its own line. A text that merely matches the built-in one would not show this.
TEST(TextTables, NamedEntriesAreTheNumberedLinesOfALanguageFile) {
  struct Case {
    TextId id;
    std::string_view section;
    std::size_t number;
    std::string_view text;
  };
  const Case cases[] = {
      {ButtonText::Cancel, "ALANGBUT", 4, "Отмена"_w},
      {ButtonText::Wrap, "ALANGBUT", 13, "Перенос"_w},
      {NounText::Hint, "ALANGO", 10, "Подсказка"_w},
      {NounText::Size, "ALANGO", 19, "Размер"_w},
      {StartText::AccessDenied, "ALANGSTART", 11, "Доступ запрещен "_w},
      {SettingsText::ScopeNote, "ALANGNASTR", 40,
       "Настройки действуют на процесс тестирования при работе данного экземпляра программы"_w},
      {TestingText::AttemptsLeft, "ALANGTEST", 17, "Есть еще попытки"_w},
      {TestingText::EnterAnswer, "ALANGTEST", 18, "Ввод ответа"_w},
      {TestingMsg::TableBusy, "ALANGTESTMSG", 12, "Занята другим пользователем"_w},
      {TestingMsg::PlanTooWide, "ALANGTESTMSG", 13, ""},
      {ProtocolText::NotAProtocol, "ALANGTESTPROT", 10, "Это не формат протокола"_w},
      {GeneratorText::SectionCount, "ALANGGEN", 20, "Количество разделов"_w},
      {GeneratorMsg::QuestionShape, "ALANGGENMSG", 16, "Вопрос должен иметь вид"_w},
      {EditorMenuText::SymbolCentre, "ALANGEDITMENU", 26, "Символ центр"_w},
      {EditorText::Centre, "ALANGEDIT", 43, "Центр"_w},
  };
  const InterfaceTexts builtIn = builtInTexts();
  InterfaceTexts marked = builtIn;
  for (const auto& c : cases) {
    EXPECT_EQ(textTableInfo(c.id.table).name, c.section) << c.text;
    EXPECT_EQ(c.id.index, c.number) << c.section;
    EXPECT_EQ(builtIn.at(c.id), c.text) << c.section << " " << c.number;
    // The tables are indexed from 0, while entry numbers and at() count from 1.
    marked.tables[static_cast<std::size_t>(c.id.table)][c.number - 1] = "entry " + std::to_string(c.number);
  }
  // A language file's line `number="..."` of the section is the text a name gives.
  InterfaceTexts read;
  const sys::Status parsed = parseLanguageFile(formatLanguageFile(marked), read);
  ASSERT_TRUE(parsed.ok()) << parsed.text;
  for (const auto& c : cases) EXPECT_EQ(read.at(c.id), "entry " + std::to_string(c.number)) << c.section;
}

TEST(TextTables, ShippedSampleLanguageFileHoldsTheBuiltInTexts) {
  // The sample file is found relative to the VELMORA_TEST_DATA folder.
  const auto texts = parseLanguageFile(readFile(fs::path(VELMORA_TEST_DATA) / "../../dist/lang/Velmora.lng"));
  ASSERT_TRUE(texts);
  // A parsed file is not marked built-in, even when its texts equal the built-in ones.
  EXPECT_EQ(texts->tables, builtInTexts().tables);
  EXPECT_FALSE(texts->builtIn);
  // What the writer makes reads back the same.
  EXPECT_EQ(parseLanguageFile(formatLanguageFile(*texts))->tables, texts->tables);
}

TEST(TextTables, DamagedLanguageFilesAreRefusedWithTheReason) {
  const std::string good = formatLanguageFile(builtInTexts());
  // Removes the first occurrence of one line from the good file.
  auto without = [&](std::string_view line) {
    std::string s = good;
    s.erase(s.find(line), line.size());
    return s;
  };
  struct Case {
    std::string bytes;
    std::string_view reason;
  };
  // An empty file reports entry 1 of ALANGBUT, the first table. The cases that append to the good
  // file report only the appended fault. "\t" is not an accepted backslash sequence, while "\r"
  // and "\n" are, as the question-word case below shows.
  const Case cases[] = {
      {without("5=\"Сохранить \"\r\n"_w), "ALANGBUT lacks entry 5"},
      {without("[ALANGEDIT]\r\n"), "ALANGEDIT lacks entry 1"},  // its entries land in the table before
      {good + "[ALANGNEW]\r\n", "an unknown table"},
      {good + std::string("[ALANGBUT]\r\n3=Продолжить\r\n"_w), "a text not in double quotes"},
      {good + "x=\"a\"\r\n", "an entry without its number"},
      {good + "1=\"a\\t\"\r\n", "an unknown \\ sequence"},
      {good + "99999999999=\"a\"\r\n", "an entry number out of range"},
      {"", "ALANGBUT lacks entry 1"},
  };
  for (const auto& c : cases) {
    InterfaceTexts texts;
    const sys::Status parsed = parseLanguageFile(c.bytes, texts);
    EXPECT_TRUE(parsed.is(LanguageFileCode::Unfit)) << c.reason;
    EXPECT_NE(parsed.text.find(c.reason), std::string::npos) << parsed.text;
  }
}

// Each value is checked against what it is used for: the charset word
// replaces every "fcharset0" of a project, and the texts are repeated for
// every question of lists and build logs or read back as data.
TEST(TextTables, ValuesThatDoNotFitTheirUseAreRefusedWithTheirLine) {
  const std::string good = formatLanguageFile(builtInTexts());
  // Replaces the file's first line with a CHARSETRTF line of the given value and keeps all the
  // texts.
  const auto withCharset = [&](std::string_view value) {
    return "CHARSETRTF=" + std::string(value) + good.substr(good.find("\r\n"));
  };
  // An entry added at the end of the file, on the line `lines` + 2.
  const std::size_t lines = static_cast<std::size_t>(std::count(good.begin(), good.end(), '\n'));
  // Appends a repeated section holding one entry. Since good ends with a line end, the header
  // lands on line lines + 1 and the entry on line lines + 2.
  const auto withEntry = [&](std::string_view table, std::string_view entry) {
    return good + "[" + std::string(table) + "]\r\n" + std::string(entry) + "\r\n";
  };
  const std::string last = "line " + std::to_string(lines + 2) + ": ";
  struct Case {
    std::string bytes;
    std::string reason;  // empty: the file is taken
  };
  const std::string charsetReason = "line 1: CHARSETRTF is not";
  const Case cases[] = {
      {withCharset("fcharset204" + std::string(1 << 19, '4')), charsetReason},
      {withCharset("fcharset256"), charsetReason},
      {withCharset("fcharset2040"), charsetReason},
      {withCharset("fcharset"), charsetReason},
      {withCharset("fcharset-1"), charsetReason},
      {withCharset("fcharset+1"), charsetReason},
      {withCharset("fcharset 204"), charsetReason},
      {withCharset("\\fcharset204"), charsetReason},
      {withCharset("charset204"), charsetReason},
      {withCharset(""), charsetReason},
      {withCharset("fcharset0"), ""},
      {withCharset("fcharset2"), ""},
      {withCharset("fcharset255"), ""},
      {withEntry("ALANGBUT", "1=\"" + std::string(1001, 'a') + "\""), last + "a text longer than 1000 bytes"},
      {withEntry("ALANGBUT", "1=\"" + std::string(1000, 'a') + "\""), ""},
      {withEntry("ALANGO", "3=\"Вопрос N\""_w), last + "the question word (ALANGO 3) is not one word"},
      {withEntry("ALANGO", "3=\"Вопрос\\r\\n\""_w), last + "the question word (ALANGO 3) is not one word"},
      {withEntry("ALANGO", "3=\"\""), last + "the question word (ALANGO 3) is not one word"},
      {withEntry("ALANGO", "3=\"Question\""), ""},
      {withEntry("ALANGO", "10=\"\""), last + "the hint word (ALANGO 10) is empty"},
      {withEntry("ALANGO", "10=\"Hint\""), ""},
      {withEntry("ALANGSTART", "4=\"\""), ""},  // other texts may be empty
  };
  for (const Case& c : cases) {
    InterfaceTexts texts;
    const sys::Status parsed = parseLanguageFile(c.bytes, texts);
    if (c.reason.empty()) {
      EXPECT_TRUE(parsed.ok()) << parsed.text;
    } else {
      EXPECT_TRUE(parsed.is(LanguageFileCode::Unfit)) << c.reason;
      // Only the start of the reason is compared, and at most 200 characters are printed, so a
      // failing case stays short.
      EXPECT_EQ(parsed.text.substr(0, c.reason.size()), c.reason) << parsed.text.substr(0, 200);
    }
  }
}

class LanguageFolder : public ::testing::Test {
 protected:
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("lang_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
};

// Every table and the charset word come from the file, and INITLANG on the same folder gives the
// same tables as loadInterfaceTexts.
TEST_F(LanguageFolder, LanguageFileReplacesEveryTable) {
  InterfaceTexts english = builtInTexts();
  english.tables[0][0] = "Yes";
  english.tables[1][9] = "Hint";  // tests built under another language lose their hint button
  english.charsetRtf = "fcharset0";
  std::ofstream(dir / "Velmora.lng", std::ios::binary) << formatLanguageFile(english);
  InterfaceTexts texts;
  EXPECT_TRUE(loadInterfaceTexts(dir.string(), texts).ok());
  EXPECT_FALSE(texts.builtIn);
  EXPECT_EQ(INITLANG(dir.string()).tables, texts.tables);
  EXPECT_EQ(texts.at(TextTable::Buttons, 1), "Yes");
  EXPECT_EQ(texts.at(TextTable::Nouns, 10), "Hint");
  EXPECT_EQ(texts.charsetRtf, "fcharset0");
}

TEST_F(LanguageFolder, HugeCharsetWordGivesTheBuiltInTextsAndItsLine) {
  InterfaceTexts english = builtInTexts();
  english.charsetRtf = "fcharset204" + std::string(500000, '0');
  std::ofstream(dir / "Velmora.lng", std::ios::binary) << formatLanguageFile(english);
  InterfaceTexts texts;
  const sys::Status loaded = loadInterfaceTexts(dir.string(), texts);
  EXPECT_TRUE(texts.builtIn);
  EXPECT_EQ(texts.charsetRtf, "fcharset204");
  EXPECT_EQ(loaded.text.substr(0, 26), "line 1: CHARSETRTF is not ");
}

// A missing file loads fine as the built-in texts. A file of a single entry is Unfit for the
// entries it lacks, and a link to a device is Unfit too. Each refusal leaves the texts built-in.
TEST_F(LanguageFolder, MissingOrUnusableFileGivesTheBuiltInTexts) {
  InterfaceTexts texts;
  EXPECT_TRUE(loadInterfaceTexts(dir.string(), texts).ok());
  EXPECT_TRUE(texts.builtIn);
  EXPECT_TRUE(INITLANG(dir.string()).builtIn);
  std::ofstream(dir / "Velmora.lng") << "[ALANGBUT]\r\n1=\"Yes\"\r\n";
  EXPECT_TRUE(loadInterfaceTexts(dir.string(), texts).is(LanguageFileCode::Unfit));
  EXPECT_TRUE(texts.builtIn);
  EXPECT_TRUE(INITLANG(dir.string()).builtIn);
  fs::remove(dir / "Velmora.lng");
  fs::create_symlink("/dev/zero", dir / "Velmora.lng");
  EXPECT_TRUE(loadInterfaceTexts(dir.string(), texts).is(LanguageFileCode::Unfit));
  EXPECT_TRUE(texts.builtIn);
}

}  // namespace
}  // namespace velmora::edition51
