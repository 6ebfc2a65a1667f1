// The classic results tables: their layout as another dBASE reader sees it,
// names and answers scrambled with the installation's key, rows written,
// overwritten, cut and bounded, and how writes behave while other stations
// hold the tables.
#include "edition51/results/results_tables.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "bounded_child.h"
#include "dbfread_reader.h"
#include "edition51/results/results_sink.h"
#include "core/frame/table_lock.h"
#include "platform/sys/temp_folder.h"
#include "platform/text/literal.h"

namespace velmora::edition51 {
namespace {

using namespace velmora::text::literals;
using testutil::TempFolder;

// The key every sink here scrambles with; the reader script XORs byte i with key[i % 3], so it
// relies on this key being exactly three bytes long.
constexpr char kKey[] = "q5T";

// Builds a clock whose date is always 2014-02-05 and whose time of day starts at the given
// milliseconds; the third callable adds a duration to the same shared counter, so both lambdas,
// and every copy of the clock, see the time it sets.
common::IdClock fixedClock(long long ms) {
  auto now = std::make_shared<long long>(ms);
  return {[] { return text::Date{2014, 2, 5}; }, [now] { return std::chrono::milliseconds(*now); },
          [now](std::chrono::milliseconds d) { *now += d.count(); }};
}

// Settings with recording on; the first five testing values, 2 3 1 1 4, come back as NST_MIX
// through NST_REP in the expected run row.
SettingsLine recording() {
  SettingsLine s;
  s.recordResults = 1;
  s.testing = {2, 3, 1, 1, 4, 0, 1, 0, 0};
  s.protocol = {1, 0, 1, 2, 0};
  return s;
}

// A run with two sections; each section's five values are joined with ':' and sections with '*',
// giving SECTION_ "1:Механика:10:5:20*2:Оптика:8:4:15". The start time "09:41:07" lands in the
// five-place TIME_START as "09:41", and questionCount 9 as QUE_SEL.
results::TestRun sampleRun(std::string person) {
  results::TestRun run;
  run.person = std::move(person);
  run.group = std::string("Группа 1"_w);
  run.title = std::string("Физика"_w);
  run.testFile = "PHYS.VRD";
  run.computer = "PC1_user";
  run.sections = {{1, std::string("Механика"_w), 10, 5, 20}, {2, std::string("Оптика"_w), 8, 4, 15}};
  run.questionCount = 9;
  run.minutes = 35;
  run.date = {2014, 2, 5};
  run.startTime = "09:41:07";
  run.endTime = "10:02:55";
  return run;
}

// An answer whose shown number is num plus 10, so answer(1) is stored with NOM_TEST 11; points
// become BALL_, state becomes OTVET_ (2 unless given), and the text is read back as RTF_QUE.
results::QuestionRow answer(int num, std::string given, int state = 2) {
  results::QuestionRow q;
  q.num = num;
  q.shownNumber = num + 10;
  q.section = 1;
  q.numInSection = num;
  q.points = 3;
  q.state = state;
  q.attempts = 1;
  q.given = std::move(given);
  q.seconds = 42;
  q.text = std::string("Вопрос "_w) + std::to_string(num);
  return q;
}

// One station: an engine with both tables open and a sink over them.
struct Station {
  // Member order matters: the session holds this engine's address, and the sink, built last, uses
  // the session and pushes its messages into told, so both must exist before it.
  dbf::Engine engine;
  results::ResultsSession session{&engine};
  std::vector<std::string> told;
  ClassicResultsSink sink;
  Station(const std::string& folder, SettingsLine settings = recording(),
          common::IdClock clock = common::stationClock())
      : sink(session, settings, kKey, std::string("Занята другим пользователем"_w),
             [this](const std::string& m) { told.push_back(m); }, std::move(clock)) {
    // The tables are opened only after the sink is built; an empty string from USESTD means both
    // opened.
    EXPECT_EQ(USESTD(engine, folder), "");
  }
};

// Waits without pausing, so that a lock another engine holds is given up
// at once; counts the pauses asked for and their total.
struct NoPauses {
  // Number of pauses the waits asked for.
  int pauses = 0;
  // Sum of the durations those pauses asked for.
  std::chrono::milliseconds asked{0};
  // The station's waits for its tables pause through this.
  void waitsOf(Station& st) {
    // Replaces the real pause, so a wait runs through all its tries at once while the count and
    // total show how it would have paced itself.
    st.session.locks.pause = [this](std::chrono::milliseconds d) {
      ++pauses;
      asked += d;
    };
  }
};

using testutil::pythonWithDbfread;
using testutil::runPython;
// Hex of raw bytes, for comparing with what the reader script prints.
std::string hex(std::string_view bytes) { return testutil::hexOf(bytes); }

TEST(ClassicResultsTables, AnotherReaderReadsBothTablesAndTheKeyUnscramblesNamesAndAnswers) {
  // An empty path means no python3 with dbfread was found, and the test is skipped rather than
  // failed.
  const std::string python = pythonWithDbfread();
  if (python.empty()) GTEST_SKIP() << "python3 with the dbfread module is missing";
  TempFolder dir;
  const std::string person = std::string("Иванов Иван"_w);
  {
    // The station lives in its own scope, so the reader opens the files only after this engine is
    // destroyed.
    Station st(dir.path(), recording(), fixedClock(35'000'000));
    // The blanks round the name do not reach FIO_: it unscrambles to the bare name below.
    st.sink.runStarted(sampleRun("  " + person + "  "));
    st.sink.questionAnswered(answer(1, std::string("Ответ-2"_w)));
    st.sink.questionAnswered(answer(2, "12.5", 1));
    results::TestRun run = sampleRun(person);
    run.open = 7;
    run.wrong = 1;
    run.right = 1;
    // TimeLimit is stored as TEST_END 1, open, wrong and right as OT_N 7, OT_F 1 and OT_T 1, and
    // the score 3 as BALL_.
    EXPECT_EQ(st.sink.runEnded(run, testing::EndKind::TimeLimit, 3, std::string("Хорошо"_w)), "");
    EXPECT_TRUE(st.told.empty());
  }
  // The reader takes every byte as latin-1 and unscrambles with the key
  // byte by byte (i mod 3); the texts come back as windows-1251 in hex.
  const std::string out = runPython(python, dir.path(), R"(
import sys, dbfread
key = sys.argv[2].encode('latin-1')
def plain(s):
    return bytes(c ^ key[i % 3] for i, c in enumerate(s.encode('latin-1'))).hex()
for name, scrambled in (('std.dvr', 'FIO_'), ('tst.dvr', 'OT_FAKT')):
    t = dbfread.DBF(sys.argv[1] + '/' + name, encoding='latin-1')
    print(len(t.fields), ' '.join('%s:%s%d' % (f.name, f.type, f.length) for f in t.fields))
    for r in t:
        print(' '.join('%s=%s' % (k, plain(v) if k == scrambled else v) for k, v in r.items()
                       if k not in ('SECTION_', 'RTF_QUE', 'GRUP_', 'TEST_NAME', 'REZULT_')))
)",
                                   "'" + dir.path() + "' " + kKey);
  // The STD table has 29 fields and TST 13. The fields the script skips are checked through the
  // engine further down. M_ and LEVEL_ print as None because dbfread returns None for a numeric
  // field left blank. Both answer rows carry the run's ID_STD.
  const std::string expected =
      "29 M_:N1 ID_STDGR:C12 COMP_:C50 DATE_:D8 GRUP_:C20 ID_STD:C12 FIO_:C40 TEST_NAME:C100 SECTION_:C512 "
      "TEST_FILE:C20 TEST_END:N1 QUE_ALL:N3 QUE_SEL:N3 TIME_START:C5 TIME_END:C5 TEST_TIME:N3 OT_F:N3 OT_T:N3 "
      "OT_N:N3 BALL_:N5 REZULT_:C40 NST_MIX:N1 NST_IND:N1 NST_SEL:N1 NST_TIM:N1 NST_REP:N1 NST_HINT:N1 "
      "NST_PRT:N2 NST_PRTS:N1\n"
      "M_=None ID_STDGR= COMP_=PC1_user DATE_=2014-02-05 ID_STD=\xc8\xe2" "4036350000 FIO_=" +
      hex(person) +
      " TEST_FILE=PHYS.VRD TEST_END=1 QUE_ALL=0 QUE_SEL=9 TIME_START=09:41 TIME_END=10:02 TEST_TIME=35 OT_F=1 "
      "OT_T=1 OT_N=7 BALL_=3 NST_MIX=2 NST_IND=3 NST_SEL=1 NST_TIM=1 NST_REP=4 NST_HINT=1 NST_PRT=1 NST_PRTS=0\n"
      "13 M_:N1 ID_STD:C12 NOM_TEST:N3 NOM_THEME:N3 NOM_SECT:N3 SECTION_:N3 RTF_QUE:C800 OTVET_:N1 ATTEMS_:N1 "
      "OT_FAKT:C30 TIME_SEC:N3 BALL_:N3 LEVEL_:N2\n"
      "M_=None ID_STD=\xc8\xe2" "4036350000 NOM_TEST=11 NOM_THEME=1 NOM_SECT=1 OTVET_=2 ATTEMS_=1 "
      "OT_FAKT=" + hex(std::string("Ответ-2"_w)) + " TIME_SEC=42 BALL_=3 LEVEL_=None\n"
      "M_=None ID_STD=\xc8\xe2" "4036350000 NOM_TEST=12 NOM_THEME=2 NOM_SECT=2 OTVET_=1 ATTEMS_=1 "
      "OT_FAKT=" + hex("12.5") + " TIME_SEC=42 BALL_=3 LEVEL_=None\n";
  // the reader printed latin-1 text as UTF-8: the identifier's two letters
  // come back as the windows-1251 bytes they stand for
  std::string printed = out;
  // Python decoded each byte as latin-1 and printed it as UTF-8, so a high byte became two bytes;
  // each such pair is mapped back to the single byte, and only the two that occur in the
  // identifier need it.
  for (const auto& [utf8, byte] : {std::pair<std::string, std::string>{"\xc3\x88", "\xc8"}, {"\xc3\xa2", "\xe2"}})
    for (std::size_t at; (at = printed.find(utf8)) != std::string::npos;) printed.replace(at, utf8.size(), byte);
  EXPECT_EQ(printed, expected);

  // A fresh engine reads the fields the script left out, through the program's own table code.
  dbf::Engine e;
  ASSERT_EQ(USESTD(e, dir.path()), "");
  dbf::Table& runs = *e.select("STD");
  runs.top();
  EXPECT_EQ(runs.getTrim("SECTION_"), std::string("1:Механика:10:5:20*2:Оптика:8:4:15"_w));
  EXPECT_EQ(runs.getTrim("GRUP_"), std::string("Группа 1"_w));
  EXPECT_EQ(runs.getTrim("REZULT_"), std::string("Хорошо"_w));
  // FIO_ must differ from the plain name as stored, proving it is scrambled on disk.
  EXPECT_NE(runs.getTrim("FIO_"), person) << "the name is not stored plain";
  EXPECT_EQ(e.select("TST")->getTrim("RTF_QUE"), std::string("Вопрос 1"_w));
}

TEST(ClassicResultsTables, IdentifierHasThePrefixOrAnUnderscoreAndABlank) {
  const common::IdClock clock = fixedClock(3'723'456);  // 01:02:03.456
  // A name gives its first two letters as the identifier's prefix, followed by digits taken from
  // the clock.
  EXPECT_EQ(edition51::CREATEID(std::string("Ив"_w), clock), std::string("Ив4036037234"_w));
  // With no name the prefix is an underscore and a blank; the digits are the same for the same
  // clock.
  EXPECT_EQ(edition51::CREATEID("", clock), "_ 4036037234");
}

TEST(ClassicResultsTables, TablesAreMadeOnlyWhenMissing) {
  TempFolder dir;
  {
    // The first station makes both tables and writes one run row and one answer row.
    Station st(dir.path());
    st.sink.runStarted(sampleRun(std::string("Петров"_w)));
    st.sink.questionAnswered(answer(1, "1"));
  }
  // Only the answer table is removed; opening again must make it anew and keep the existing run
  // table with its row.
  std::filesystem::remove(dir / "tst.dvr");
  Station again(dir.path());
  EXPECT_TRUE(std::filesystem::exists(dir / "tst.dvr"));
  EXPECT_EQ(again.engine.select("STD")->visibleCount(), 1u) << "the run rows remain";
  EXPECT_EQ(again.engine.select("TST")->visibleCount(), 0u);
}

// What stands at a table's name in place of a table (a link) stops the
// tables with the program's words, and the entry and what it is named after
// them, never a bare number.
TEST(ClassicResultsTables, ALinkAtATablesNameIsToldInWords) {
  // Each table in turn is replaced by a link to the moved file, with a fresh folder each time.
  for (const char* table : {"std.dvr", "tst.dvr"}) {
    SCOPED_TRACE(table);
    TempFolder dir;
    {
      dbf::Engine made;
      // The tables are first made through the opener itself, then closed with this engine's scope.
      ASSERT_EQ(openClassicResultsTables(made, dir.path()), "");
    }
    std::filesystem::rename(dir / table, dir / "elsewhere");
    std::filesystem::create_symlink(dir / "elsewhere", dir / table);
    dbf::Engine e;
    const std::string told = openClassicResultsTables(e, dir.path());
    const std::string stop = std::string(table) == "std.dvr" ? "STD-database is locked" : "TST-database is locked";
    // The stop message names the table, then CRLF, then the symbolic-link message and the link's
    // path.
    EXPECT_EQ(told, stop + "\r\n" + std::string("Недопустимая символическая ссылка: "_w) + (dir / table));
  }
}

TEST(ClassicResultsTables, ValuesAreCutOrBoundedToTheirFields) {
  TempFolder dir;
  Station st(dir.path());
  std::string longName;
  // Five copies of a long word, well past the forty places of FIO_.
  for (int i = 0; i < 5; ++i) longName += std::string("Константинопольский "_w);
  st.sink.runStarted(sampleRun(longName));
  results::QuestionRow q = answer(1, std::string(45, '7'));
  q.seconds = 1500;  // more than the three places of TIME_SEC
  q.points = 12345;
  st.sink.questionAnswered(q);

  dbf::Table& runs = *st.engine.select("STD");
  runs.top();
  // The field is read untrimmed and fills all forty places; scrambling with the same key undoes
  // the scrambling, so the result is the name's first forty bytes.
  EXPECT_EQ(scrambleResult(runs.get("FIO_"), kKey), longName.substr(0, 40));
  dbf::Table& answers = *st.engine.select("TST");
  answers.top();
  // 45 digits are cut to the 30 places of OT_FAKT.
  EXPECT_EQ(scrambleResult(answers.get("OT_FAKT"), kKey), std::string(30, '7'));
  // Numbers too large for their field are held at the largest value that fits: 1500 seconds and
  // 12345 points both become 999.
  EXPECT_EQ(answers.getNumber("TIME_SEC"), 999);
  EXPECT_EQ(answers.getNumber("BALL_"), 999);
}

TEST(ClassicResultsTables, ALaterAttemptOverwritesTheAnswerRow) {
  TempFolder dir;
  Station st(dir.path());
  st.sink.runStarted(sampleRun(std::string("Сидоров"_w)));
  st.sink.questionAnswered(answer(4, "1", 1));
  results::QuestionRow again = answer(4, "1-3", 2);
  again.attempts = 2;
  // Same question number 4 within the same run, so this must replace the first row, not add one.
  st.sink.questionAnswered(again);
  st.sink.questionAnswered(answer(5, "2"));

  dbf::Table& answers = *st.engine.select("TST");
  // Two rows: question 4's, overwritten, and question 5's.
  ASSERT_EQ(answers.visibleCount(), 2u);
  // The first row holds the second attempt of question 4: attempts 2, state 2, answer "1-3".
  answers.top();
  EXPECT_EQ(answers.getNumber("NOM_THEME"), 4);
  EXPECT_EQ(answers.getNumber("ATTEMS_"), 2);
  EXPECT_EQ(answers.getNumber("OTVET_"), 2);
  EXPECT_EQ(scrambleResult(answers.getTrim("OT_FAKT"), kKey), "1-3");
}

TEST(ClassicResultsTables, EndCodesAreThoseOfTheClassicTables) {
  const struct {
    testing::EndKind kind;
    int stored;
  } cases[] = {{testing::EndKind::Stopped, 0}, {testing::EndKind::TimeLimit, 1}, {testing::EndKind::AllAnswered, 2}};
  TempFolder dir;
  Station st(dir.path());
  for (const auto& c : cases) {
    st.sink.runStarted(sampleRun(std::string("Орлов"_w)));
    EXPECT_EQ(st.sink.runEnded(sampleRun(std::string("Орлов"_w)), c.kind, 1, std::string("Отлично"_w)), "");
    dbf::Table& runs = *st.engine.select("STD");
    // runRecord points to the row of the latest run, so each pass checks its own row.
    runs.go(st.session.runRecord);
    EXPECT_EQ(runs.getTrim("TEST_END"), std::to_string(c.stored));
  }
}

TEST(ClassicResultsTables, RecordingOffWritesNothing) {
  TempFolder dir;
  SettingsLine off = recording();
  off.recordResults = 0;
  // recordResults 0: no row is written and nothing is told, and runEnded returns an empty message.
  Station st(dir.path(), off);
  st.sink.runStarted(sampleRun(std::string("Орлов"_w)));
  st.sink.questionAnswered(answer(1, "1"));
  EXPECT_EQ(st.sink.runEnded(sampleRun(std::string("Орлов"_w)), testing::EndKind::Stopped, 0, ""), "");
  EXPECT_EQ(st.engine.select("STD")->visibleCount(), 0u);
  EXPECT_EQ(st.engine.select("TST")->visibleCount(), 0u);
  EXPECT_TRUE(st.told.empty());
}

// The message of an end not written for a run that has no row to name.
std::string unrecordedRun() {
  return std::string("Итоги тестирования не записаны в таблицу результатов. Сообщите администратору."_w);
}

// Recording on, tables not open: nothing is written, and the run ends
// telling that it was not recorded.
TEST(ClassicResultsTables, ARunIntoTablesThatAreNotOpenWritesNothingAndIsToldAtItsEnd) {
  // This engine never has tables opened, so every write has nowhere to go.
  dbf::Engine engine;
  results::ResultsSession session{&engine};
  std::vector<std::string> told;
  ClassicResultsSink sink(session, recording(), kKey, "busy", [&](const std::string& m) { told.push_back(m); });
  sink.runStarted(sampleRun(std::string("Орлов"_w)));
  sink.questionAnswered(answer(1, "1"));
  // Nothing is told while the run goes on; the only sign is what runEnded returns.
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(sink.runEnded(sampleRun(std::string("Орлов"_w)), testing::EndKind::Stopped, 0, ""), unrecordedRun());
}

// A file that is not a readable table is told as damaged, naming it; a
// table another station keeps open for itself alone, as locked.
TEST(ClassicResultsTables, ATableThatIsNoTableIsToldDamagedNamingItAndAHeldOneLocked) {
  enum How { Empty, OtherBytes, Held };
  struct Case {
    const char* file;
    How how;
    const char* locked;  // the stop box's text when held
  } cases[] = {
      {"std.dvr", Empty, nullptr},  {"tst.dvr", Empty, nullptr},
      {"std.dvr", OtherBytes, nullptr}, {"std.dvr", Held, "STD-database is locked"},
      {"tst.dvr", Held, "TST-database is locked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.how));
    TempFolder dir;
    { Station make(dir.path()); }
    const std::string file = dir.path() + "/" + c.file;
    dbf::Engine other;
    // Truncates the table to zero bytes.
    if (c.how == Empty) std::ofstream(file, std::ios::binary | std::ios::trunc);
    if (c.how == OtherBytes) std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a table at all";
    // The other engine opens the table unshared; it is declared before the engine under test, so
    // it keeps holding it while USESTD runs.
    if (c.how == Held) ASSERT_TRUE(other.open(file, "", /*shared=*/false));
    dbf::Engine engine;
    // A held table is told only as locked; a spoiled one as not opened, its path, CRLF, then the
    // damaged-file text.
    const std::string told = USESTD(engine, dir.path());
    if (c.locked) {
      EXPECT_EQ(told, c.locked);
    } else {
      EXPECT_EQ(told, std::string("Таблица не открыта: "_w) + file + "\r\n" +
                          std::string("Файл поврежден"_w));
    }
    // The opener does not remake or overwrite a damaged table.
    if (c.how == Empty) EXPECT_EQ(std::filesystem::file_size(file), 0u) << "the damaged file is left as it is";
  }
}

// Tables that could not be opened are tried again at the start of each
// run, until they open; a run started meanwhile records nothing and ends
// telling so, and the first run after they open is recorded whole.
TEST(ClassicResultsTables, TablesThatDidNotOpenAreTriedAgainAtEachStart) {
  TempFolder dir;
  { Station make(dir.path()); }
  auto holder = std::make_unique<dbf::Engine>();
  // Another engine holds the run table unshared, so the first try to open must fail.
  ASSERT_TRUE(holder->open(dir.path() + "/std.dvr", "", /*shared=*/false));
  dbf::Engine engine;
  results::ResultsSession session{&engine};
  std::vector<std::string> told;
  ClassicResultsSink sink(session, recording(), kKey, "busy", [&](const std::string& m) { told.push_back(m); });
  std::vector<std::string> opens;  // what each try of the opener said
  // Each try is recorded, and it counts as a success only when USESTD says nothing.
  sink.setTablesOpener([&] {
    opens.push_back(USESTD(engine, dir.path()));
    return opens.back().empty();
  });
  const results::TestRun run = sampleRun(std::string("Орлов"_w));
  sink.runStarted(run);
  sink.questionAnswered(answer(1, "1"));
  // The first run starts while the table is held: the opener is tried once, fails, and the run
  // ends unrecorded.
  EXPECT_EQ(sink.runEnded(run, testing::EndKind::AllAnswered, 3, "G"), unrecordedRun());
  EXPECT_EQ(opens, std::vector<std::string>{"STD-database is locked"});
  holder.reset();  // the other station lets go
  // After the holder lets go, the next start opens the tables; the start after that must not try
  // again.
  for (int r = 1; r <= 2; ++r) {
    sink.runStarted(run);
    EXPECT_FALSE(session.runId.empty());
    sink.questionAnswered(answer(1, "1"));
    EXPECT_EQ(sink.runEnded(run, testing::EndKind::AllAnswered, 3, "G"), "");
  }
  // Two tries in all: the failed one and the one that opened.
  EXPECT_EQ(opens, (std::vector<std::string>{"STD-database is locked", ""})) << "not tried once open";
  EXPECT_TRUE(told.empty());
  dbf::Table& runs = *engine.select("STD");
  // Only the two runs after the tables opened have rows, each with its one answer.
  EXPECT_EQ(runs.visibleCount(), 2u);
  EXPECT_EQ(engine.select("TST")->visibleCount(), 2u);
  runs.go(session.runRecord);
  EXPECT_EQ(runs.getTrim("REZULT_"), "G");
}

TEST(ClassicResultsTables, NoAnswerRowIsWrittenWithoutARunRow) {
  TempFolder dir;
  NoPauses fast;
  Station other(dir.path());
  // Another station locks the whole run table, so this station's start cannot write its run row.
  ASSERT_TRUE(other.engine.select("STD")->lockTable());
  Station st(dir.path());
  fast.waitsOf(st);
  st.sink.runStarted(sampleRun(std::string("Орлов"_w)));
  // The busy text given to the sink is told once, when the wait for the run table ends.
  EXPECT_EQ(st.told, std::vector<std::string>{std::string("Занята другим пользователем"_w)});
  EXPECT_TRUE(st.session.runId.empty());
  // With no run identifier the answer is dropped without another message, as the single told entry
  // below shows.
  st.sink.questionAnswered(answer(1, "1"));
  // The run ends telling that it was not recorded.
  EXPECT_EQ(st.sink.runEnded(sampleRun(std::string("Орлов"_w)), testing::EndKind::Stopped, 0, ""), unrecordedRun());
  EXPECT_EQ(st.engine.select("TST")->visibleCount(), 0u);
  EXPECT_EQ(st.told.size(), 1u);
}

TEST(ClassicResultsTables, ABusyTableIsWaitedForWithPausesForSeconds) {
  TempFolder dir;
  NoPauses counted;
  Station other(dir.path());
  // Only the answer table is locked, so the start writes its run row and the answer must wait.
  ASSERT_TRUE(other.engine.select("TST")->lockTable());
  Station st(dir.path());
  counted.waitsOf(st);
  st.sink.runStarted(sampleRun(std::string("Орлов"_w)));
  // Pauses spent during the start are left out of the count.
  const int before = counted.pauses;
  counted.asked = {};
  st.sink.questionAnswered(answer(1, "1"));
  EXPECT_EQ(st.told, std::vector<std::string>{std::string("Занята другим пользователем"_w)});
  // a pause between tries, never a busy loop, and a wait that ends
  EXPECT_GT(counted.pauses - before, 100);
  EXPECT_GE(counted.asked, std::chrono::milliseconds(2000));
  EXPECT_LE(counted.asked, std::chrono::milliseconds(10000));
}

TEST(ClassicResultsTables, ALockHeldForAMomentByAnotherStationIsWaitedOut) {
  TempFolder dir;
  { Station make(dir.path()); }
  // The pipe tells the parent when the child holds both locks.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    dbf::Engine e;
    // The child exits 0 only if it opened the tables and locked both.
    int code = USESTD(e, dir.path()).empty() && e.select("STD")->lockTable() && e.select("TST")->lockTable() ? 0 : 1;
    (void)!::write(ready[1], "x", 1);
    ::usleep(500'000);
    ::_exit(code);
  }
  char c;
  // Blocks until the child has both locks, so the writes below begin while they are held.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  // This station uses real pauses; the child's locks go when it exits half a second later, and
  // both writes must get through.
  Station st(dir.path());
  st.sink.runStarted(sampleRun(std::string("Орлов"_w)));
  st.sink.questionAnswered(answer(1, "1"));
  int status = 0;
  ::waitpid(holder, &status, 0);
  // Shows the child really held both locks.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(st.told.empty());
  EXPECT_EQ(st.engine.select("STD")->visibleCount(), 1u);
  EXPECT_EQ(st.engine.select("TST")->visibleCount(), 1u);
}

TEST(ClassicResultsTables, ARefusedEndLockIsReportedWithTheRun) {
  TempFolder dir;
  NoPauses fast;
  Station st(dir.path());
  fast.waitsOf(st);
  st.sink.runStarted(sampleRun(std::string("Орлов"_w)));
  ASSERT_FALSE(st.session.runId.empty());
  Station other(dir.path());
  // Another station locks the run's row, so runEnded cannot lock it to write the end.
  ASSERT_TRUE(other.engine.select("STD")->lockRecord(st.session.runRecord));
  const std::string message = st.sink.runEnded(sampleRun(std::string("Орлов"_w)), testing::EndKind::AllAnswered, 5, std::string("Хорошо"_w));
  // The returned message names the run's identifier, so the unrecorded run can be found.
  EXPECT_NE(message.find(st.session.runId), std::string::npos) << message;
  dbf::Table& runs = *st.engine.select("STD");
  runs.go(st.session.runRecord);
  // The end was not written: REZULT_ stays blank.
  EXPECT_EQ(runs.getTrim("REZULT_"), "");
}

TEST(ClassicResultsTables, AnIdentifierTakenBetweenTheDrawAndTheLockIsDrawnAgain) {
  TempFolder dir;
  Station other(dir.path());
  // The other station appends a run with the very identifier this station
  // draws, just after the draw and before this station locks the table.
  auto now = std::make_shared<long long>(35'000'000);
  bool interfered = false;
  // On the first read of the time, the other station appends a run row with the identifier this
  // draw yields, so the identifier is taken between the draw and the lock.
  common::IdClock clock{[] { return text::Date{2014, 2, 5}; },
                        [&, now] {
                          if (!interfered) {
                            interfered = true;
                            other.engine.select("STD")->appendRecord(
                                [](dbf::Table& r) { return r.set("ID_STD", std::string("Ор4036350000"_w)); });
                          }
                          return std::chrono::milliseconds(*now);
                        },
                        [now](std::chrono::milliseconds d) { *now += d.count(); }};
  Station st(dir.path(), recording(), clock);
  st.sink.runStarted(sampleRun(std::string("Орлов"_w)));
  ASSERT_TRUE(interfered);
  // The redrawn identifier differs from the taken one in its last digit.
  EXPECT_EQ(st.session.runId, std::string("Ор4036350001"_w));
  dbf::Table& runs = *st.engine.select("STD");
  // The other station's row and this station's row.
  EXPECT_EQ(runs.visibleCount(), 2u);
}

TEST(ClassicResultsTables, StationsMakingMissingTablesAtOnceEndWithOnePairHoldingEveryRow) {
  constexpr int kStations = 8;
  // Five rounds, to give the race between stations more chances to show.
  for (int round = 0; round < 5; ++round) {
    TempFolder dir;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> pids;
    for (int s = 0; s < kStations; ++s) {
      const pid_t p = ::fork();
      if (p == 0) {
        ::close(go[1]);
        char c;
        (void)!::read(go[0], &c, 1);  // all start together when the pipe closes
        Station st(dir.path());
        // Every station finds no tables and makes them at the same moment as the others.
        st.sink.runStarted(sampleRun("Ст" + std::to_string(s)));
        st.sink.questionAnswered(answer(1, "1"));
        ::_exit(st.session.runId.empty() || !st.told.empty() ? 1 : 0);
      }
      pids.push_back(p);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t p : pids) {
      int status = 0;
      ::waitpid(p, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Station check(dir.path());
    // One pair of tables holds all eight run rows and all eight answer rows, so no station's
    // tables replaced another's.
    EXPECT_EQ(check.engine.select("STD")->visibleCount(), static_cast<uint32_t>(kStations)) << "round " << round;
    EXPECT_EQ(check.engine.select("TST")->visibleCount(), static_cast<uint32_t>(kStations)) << "round " << round;
    std::size_t files = 0;
    // Only the two table files remain as regular files in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u) << "no temporary file is left behind";
  }
}

}  // namespace
}  // namespace velmora::edition51
