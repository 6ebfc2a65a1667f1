// Several stations appending to one table at once, a station killed in the
// middle of its work, and the tables read by another dBASE reader.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "clock_wait.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/station.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"

using namespace velmora::dbf;
using namespace velmora::text::literals;
using velmora::testing_support::Station;
using velmora::testing_support::TempFolder;

namespace {

// Rows per writer; eight writers should leave 4000 rows.
constexpr int kRows = 500;

// Appends `rows` rows of (own pid, sequence), retrying a refused append;
// `written` is called after each row with the rows written so far.
int writer(const std::string& file, int rows, const std::function<void(int)>& written = {}) {
  // Each writer opens the table through its own engine. Its return value is the station's exit
  // code: 1 means the open failed, 2 an append that was still refused when the wait bound ran out,
  // 3 a failed field write.
  Engine e;
  Table* t = e.open(file);
  if (!t) return 1;
  for (int seq = 0; seq < rows; ++seq) {
    // An append is refused while another station holds the table, so it is retried every
    // millisecond until `kWaitBound`.
    if (!velmora::testutil::pollUntil([&] { return t->append(); }, velmora::testutil::kWaitBound,
                                      std::chrono::milliseconds(1)))
      return 2;
    if (!t->setNumber("PID", ::getpid()) || !t->setNumber("SEQ", seq)) return 3;
    // The new record stays locked until it is unlocked here, after both fields are set; other
    // writers' appends wait on it.
    t->unlock();
    // The callback gets the rows written so far, so after the fiftieth row it gets 50.
    if (written) written(seq + 1);
  }
  return 0;
}

// Collects each writer's SEQ values in table order, keyed by PID. A row with a blank PID was
// appended but never filled, and is only counted in `blank`.
std::map<long, std::vector<long>> rowsByWriter(Table* t, int& blank) {
  std::map<long, std::vector<long>> out;
  blank = 0;
  t->evaluate([&](Table& r) {
    if (r.getTrim("PID").empty()) ++blank;
    else out[static_cast<long>(r.getNumber("PID"))].push_back(static_cast<long>(r.getNumber("SEQ")));
  });
  return out;
}

// A python3 that has the dbfread module, or "" when there is none.
std::string pythonWithDbfread() {
  // Tries the system interpreter first, then whatever python3 is on the PATH.
  for (const char* p : {"/usr/bin/python3", "python3"}) {
    std::string cmd = std::string(p) + " -c 'import dbfread' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) return p;
  }
  return "";
}

// Runs a python script over the table; its standard output.
std::string runPython(const std::string& python, const std::string& script, const std::string& file) {
  // The script goes inside double quotes, so it may only use single quotes. PYTHONIOENCODING makes
  // Cyrillic output come back as UTF-8.
  std::string cmd = "PYTHONIOENCODING=utf-8 " + python + " -c \"" + script + "\" '" + file + "'";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

void createLog(const std::string& file) {
  Engine e;
  ASSERT_TRUE(e.create(file, {{"PID", 'N', 10}, {"SEQ", 'N', 6}, {"NOTE", 'C', 20}}));
}

}  // namespace

TEST(DbfStations, EightWritersLoseAndDoubleNothing) {
  TempFolder dir;
  std::string file = dir.file("log.dbf");
  createLog(file);
  std::vector<std::unique_ptr<Station>> writers;
  for (int i = 0; i < 8; ++i)
    writers.push_back(std::make_unique<Station>([&](const auto&) { return writer(file, kRows); }));
  std::set<long> pids;
  for (auto& w : writers) {
    // Each PID is recorded before its join, so that the rows can be matched to a writer that
    // really ran.
    pids.insert(w->pid());
    EXPECT_EQ(w->join(), 0);
  }
  Engine e;
  Table* t = e.open(file);
  ASSERT_NE(t, nullptr);
  // 8 × 500 = 4000 records, none lost to a race on the record count.
  EXPECT_EQ(t->recordCount(), 8u * kRows);
  int blank = 0;
  auto rows = rowsByWriter(t, blank);
  EXPECT_EQ(blank, 0);
  ASSERT_EQ(rows.size(), 8u);
  for (auto& [pid, seqs] : rows) {
    EXPECT_TRUE(pids.count(pid)) << pid;
    // Each writer's SEQ values must be exactly 0..499 in order.
    std::vector<long> want(kRows);
    for (int i = 0; i < kRows; ++i) want[i] = i;
    EXPECT_EQ(seqs, want) << "writer " << pid;  // each in its own order, none lost or doubled
  }
}

TEST(DbfStations, AWriterKilledMidwayLeavesAReadableTable) {
  TempFolder dir;
  std::string file = dir.file("log.dbf");
  createLog(file);
  // The victim says through a pipe when it has written some rows, and goes
  // on appending: it is killed in the middle of its appends.
  int said[2];
  ASSERT_EQ(::pipe(said), 0);
  Station victim([&](const auto&) {
    ::close(said[0]);
    // A million rows keeps the victim appending long after it has signalled, so the kill lands in
    // the middle of an append.
    return writer(file, 1000000, [&](int n) {
      if (n == 50) (void)!::write(said[1], "w", 1);
    });
  });
  ::close(said[1]);
  std::vector<std::unique_ptr<Station>> writers;
  for (int i = 0; i < 7; ++i)
    writers.push_back(std::make_unique<Station>([&](const auto&) { return writer(file, kRows); }));
  char c = 0;
  ASSERT_EQ(::read(said[0], &c, 1), 1) << "the victim ended before writing 50 rows";
  ::close(said[0]);
  ::kill(victim.pid(), SIGKILL);
  // `join` reports a station killed by a signal as the negated signal number.
  EXPECT_EQ(victim.join(), -SIGKILL);
  for (auto& w : writers) EXPECT_EQ(w->join(), 0);

  Engine e;
  Table* t = e.open(file);
  ASSERT_NE(t, nullptr) << e.lastError();
  int blank = 0;
  auto rows = rowsByWriter(t, blank);
  EXPECT_LE(blank, 1) << "only the row being filled when the writer died";
  ASSERT_EQ(rows.size(), 8u);
  size_t total = blank;
  for (auto& [pid, seqs] : rows) {
    total += seqs.size();
    if (pid == victim.pid()) EXPECT_GE(seqs.size(), 50u);
    else EXPECT_EQ(seqs.size(), static_cast<size_t>(kRows));
    for (size_t i = 0; i < seqs.size(); ++i) {
      // the killed writer may have died between its two field writes
      if (pid == victim.pid() && i + 1 == seqs.size() && seqs[i] == 0 && i > 0) continue;
      ASSERT_EQ(seqs[i], static_cast<long>(i)) << "writer " << pid;
    }
  }
  // Blank rows plus every writer's rows must account for every record in the file.
  EXPECT_EQ(total, t->recordCount());
  // The dead station's locks do not outlive it, so the table still takes appends.
  ASSERT_TRUE(t->append()) << "the table takes new rows";

  std::string python = pythonWithDbfread();
  if (python.empty()) GTEST_SKIP() << "python3 with the dbfread module is missing";
  std::string n = runPython(python,
                            "import sys, dbfread\n"
                            "print(len(list(dbfread.DBF(sys.argv[1]))))",
                            file);
  // The other reader counts the same number of records as the engine.
  EXPECT_EQ(n, std::to_string(t->recordCount()) + "\n");
}

TEST(DbfStations, AnotherReaderSeesTheValuesWeWrite) {
  std::string python = pythonWithDbfread();
  if (python.empty()) GTEST_SKIP() << "python3 with the dbfread module is missing";
  TempFolder dir;
  std::string file = dir.file("roster.dbf");
  // 300 dashes plus five letters makes 305 characters, within the 1000-wide TEXT field.
  std::string wide = std::string(300, '-') + std::string("Конец"_w);
  {
    Engine e;
    ASSERT_TRUE(e.create(file, {{"NAME", 'C', 20}, {"TEXT", 'C', 1000}, {"BALL", 'N', 7, 2},
                                {"DAY", 'D', 8}, {"OK", 'L', 1}}));
    Table* t = e.open(file);
    ASSERT_TRUE(t->append());
    t->set("NAME", "Иванов Ёжик"_w);
    t->set("TEXT", wide);
    t->setNumber("BALL", 4.5);
    t->setDate("DAY", {2014, 2, 5});
    t->setLogical("OK", true);
    ASSERT_TRUE(t->append());
    t->set("NAME", "deleted");
    // The second row is deleted, so dbfread skips it. Only the first and third rows are printed,
    // and the third has only OK set.
    t->deleteCurrent();
    ASSERT_TRUE(t->append());
    t->setLogical("OK", false);
  }
  std::string out = runPython(python,
                              "import sys, dbfread\n"
                              "for r in dbfread.DBF(sys.argv[1], encoding='cp1251'):\n"
                              "  print(repr(r['NAME']), len(r['TEXT']), r['TEXT'][-5:], r['BALL'],"
                              " r['DAY'], r['OK'], sep='|')",
                              file);
  // Unset fields read back as an empty name, an empty text, and None for the number and the date.
  EXPECT_EQ(out, "'Иванов Ёжик'|305|Конец|4.5|2014-02-05|True\n"
                 "''|0||None|None|False\n");
}
