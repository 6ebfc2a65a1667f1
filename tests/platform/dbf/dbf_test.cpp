/*
 * Checks the dBASE table engine from the outside. It covers field kinds and their formatting, the
 * byte layout other readers depend on, deleted rows, locate, pack and temporary orders, memory
 * tables ("mem:") kept per engine, and failure codes and damaged headers. Record and table locks
 * are checked as other stations see them, and appended records are followed from being gathered in
 * memory to their single write into the file. Most tests build their table with `numbers`, whose
 * 10-byte records after a 97-byte header are the basis of the file-size sums. Tests that need
 * another process use Station, fork, a bounded child or another user. They check the file's bytes
 * afterwards.
 */
#include "platform/dbf/dbf.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "bounded_child.h"
#include "platform/dbf/failing_writes.h"
#include "platform/dbf/station.h"
#include "platform/sys/held_folder.h"
#include "platform/text/literal.h"
#include "station_user.h"

using namespace velmora::dbf;
using namespace velmora::text::literals;
using velmora::testing_support::Station;
using velmora::testing_support::TempFolder;
using velmora::testing_support::withFailingWrites;
using velmora::text::Date;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One field of each kind the engine accepts. BODY has the largest C width allowed; 1001 is refused
// in CreateRefusesBadDefinitions.
const std::vector<FieldDef> kAllKinds = {
    {"NAME", 'C', 10}, {"BODY", 'C', 1000}, {"SCORE", 'N', 8, 2}, {"DAY", 'D', 8}, {"OK", 'L', 1}};

// A table with one N field "K" holding the given keys, one row each.
Table* numbers(Engine& e, const std::string& file, const std::vector<double>& keys) {
  EXPECT_TRUE(e.create(file, {{"K", 'N', 5}, {"T", 'C', 4}}));
  Table* t = e.open(file);
  for (double k : keys) {
    EXPECT_TRUE(t->append());
    t->setNumber("K", k);
  }
  // An append leaves its new record locked, so the helper unlocks it for later locks and for other
  // stations.
  t->unlock();
  return t;
}

// Record numbers in the current order, with deleted rows skipped.
std::vector<uint32_t> visited(Table* t) {
  std::vector<uint32_t> out;
  for (t->top(); !t->eof(); t->skip()) out.push_back(t->recno());
  return out;
}

}  // namespace

TEST(Dbf, AllKindsRoundTripThroughTheFile) {
  TempFolder dir;
  // The name has no extension. `create` adds ".dbf", which is why the file is opened and read
  // below as file + ".dbf". The alias is the base name in capitals.
  std::string file = dir.file("people");
  std::string wide(1000, 'x');
  wide.replace(0, 6, "Иванов"_w);
  {
    Engine e;
    ASSERT_TRUE(e.create(file, kAllKinds)) << e.lastError();
    Table* t = e.open(file);
    ASSERT_NE(t, nullptr) << e.lastError();
    EXPECT_EQ(t->alias(), "PEOPLE");
    ASSERT_TRUE(t->append());
    // In windows-1251 each letter is one byte, so the ten-byte field keeps "Петров Пёт": six
    // letters, a space and three more.
    EXPECT_TRUE(t->set("name", "Петров Пётр"_w));  // cut to 10
    EXPECT_TRUE(t->set("BODY", wide));
    // Stored in N(8,2) as "   12.35", as the reads below show.
    EXPECT_TRUE(t->setNumber("SCORE", 12.345));
    EXPECT_TRUE(t->setDate("DAY", Date{2014, 2, 5}));
    EXPECT_TRUE(t->setLogical("OK", true));
    ASSERT_TRUE(t->append());
    EXPECT_TRUE(t->setNumber("SCORE", -3));
    EXPECT_TRUE(t->setLogical("OK", false));
  }
  Engine e;
  // Opened exclusively (shared false) and read-only, under the alias "P".
  Table* t = e.open(file + ".dbf", "P", false, true);
  ASSERT_NE(t, nullptr) << e.lastError();
  ASSERT_EQ(t->fields().size(), 5u);
  EXPECT_EQ(t->fields()[1].width, 1000);
  EXPECT_EQ(t->fields()[2].decimals, 2);
  EXPECT_EQ(t->recordCount(), 2u);
  t->top();
  EXPECT_EQ(t->get("NAME"), "Петров Пёт"_w);
  EXPECT_EQ(t->get("BODY"), wide);
  EXPECT_EQ(t->get("SCORE"), "   12.35");
  EXPECT_DOUBLE_EQ(t->getNumber("SCORE"), 12.35);
  EXPECT_EQ(t->getDate("DAY"), (Date{2014, 2, 5}));
  EXPECT_EQ(t->get("DAY"), "20140205");
  EXPECT_TRUE(t->getLogical("OK"));
  t->skip();
  // Fields never set on the second row read back as blanks.
  EXPECT_EQ(t->get("NAME"), std::string(10, ' '));
  EXPECT_EQ(t->get("SCORE"), "   -3.00");
  // A blank date gives an empty Date; an unset logical gives false.
  EXPECT_TRUE(t->getDate("DAY").empty());
  EXPECT_FALSE(t->getLogical("OK"));
  // Field index 4, counting from 0, is OK, and false is stored as "F".
  EXPECT_EQ(t->getAt(4), "F");
  t->skip();
  EXPECT_TRUE(t->eof());
  // Past the last record, field reads give blanks rather than failing.
  EXPECT_EQ(t->get("NAME"), std::string(10, ' '));
  EXPECT_FALSE(t->set("NAME", "x"));  // read-only

  // The bytes other readers rely on.
  std::string b = readAll(file + ".dbf");
  // The deletion flag plus the field widths: 1+10+1000+8+8+1 = 1028. The header is 32 bytes plus
  // 32 per field plus the 0x0D mark, which is 193.
  const int recLen = 1 + 10 + 1000 + 8 + 8 + 1;
  const int headLen = 32 + 5 * 32 + 1;
  // 193 + 2×1028 + the 0x1A end mark = 2250 bytes.
  ASSERT_EQ(b.size(), static_cast<size_t>(headLen + 2 * recLen + 1));
  // Byte 0 is the dBASE III version byte, byte 4 the low byte of the record count, bytes 8–9 the
  // header length and bytes 10–11 the record length, both little-endian.
  EXPECT_EQ(b[0], 0x03);
  EXPECT_EQ(b[4], 2);
  EXPECT_EQ(static_cast<uint8_t>(b[8]) | static_cast<uint8_t>(b[9]) << 8, headLen);
  EXPECT_EQ(static_cast<uint8_t>(b[10]) | static_cast<uint8_t>(b[11]) << 8, recLen);
  // The second field descriptor starts at 32+32 = 64; its width byte is at offset 16 inside it.
  EXPECT_EQ(b.substr(64, 4), std::string("BODY"));
  EXPECT_EQ(static_cast<uint8_t>(b[64 + 16]), 0xE8);  // 1000 = 0x03E8
  EXPECT_EQ(static_cast<uint8_t>(b[64 + 17]), 0x03);
  EXPECT_EQ(b[headLen - 1], 0x0D);
  // The first record begins with a blank deletion flag, so it is not deleted.
  EXPECT_EQ(b[headLen], ' ');
  EXPECT_EQ(b.back(), 0x1A);
}

TEST(Dbf, WritesAreFormattedToTheField) {
  Engine e;
  // N(6,2) and N(3,0) show rounding and overflow; C(3) shows cutting and padding.
  ASSERT_TRUE(e.create("mem:fmt", {{"N", 'N', 6, 2}, {"I", 'N', 3}, {"C", 'C', 3}, {"L", 'L', 1}}));
  Table* t = e.open("mem:fmt");
  ASSERT_TRUE(t->append());
  struct Case { double value; const char* n; const char* i; };
  // 1.005 gives 1.00. Halves round away from zero: -12.5 becomes -13, and ±2.5 becomes ±3. -0.4 in
  // the integer field gives "  0", with no minus sign. 999.999 rounds to 1000.00, which is too
  // wide for six places, and 1000 is too wide for three, so both fill the field with stars.
  for (const Case& c : {Case{1.005, "  1.00", "  1"}, Case{-12.5, "-12.50", "-13"},
                        Case{999.999, "******", "***"}, Case{0, "  0.00", "  0"}, Case{-0.4, " -0.40", "  0"},
                        Case{2.5, "  2.50", "  3"}, Case{-2.5, " -2.50", " -3"}, Case{42, " 42.00", " 42"},
                        Case{1000, "******", "***"}}) {
    t->setNumber("N", c.value);
    t->setNumber("I", c.value);
    EXPECT_EQ(t->get("N"), c.n) << c.value;
    EXPECT_EQ(t->get("I"), c.i) << c.value;
  }
  t->set("C", "abcdef");
  EXPECT_EQ(t->get("C"), "abc");
  t->set("C", "a");
  EXPECT_EQ(t->get("C"), "a  ");
  EXPECT_EQ(t->getTrim("C"), "a");
  // An unknown field is refused on write and reads as "".
  EXPECT_FALSE(t->set("NOSUCH", "x"));
  EXPECT_EQ(t->get("NOSUCH"), "");
}

TEST(Dbf, CreateRefusesBadDefinitions) {
  Engine e;
  // The bad cases are: no fields at all; C wider than 1000; width 0; N wider than 20; the unknown
  // kind M; a name of 12 characters; and two names that differ only in case.
  const std::vector<std::vector<FieldDef>> bad = {
      {},
      {{"A", 'C', 1001}},
      {{"A", 'C', 0}},
      {{"A", 'N', 21}},
      {{"A", 'M', 10}},
      {{"TOOLONGNAME1", 'C', 1}},
      {{"A", 'C', 1}, {"a", 'C', 2}},
  };
  for (const auto& fields : bad) {
    EXPECT_FALSE(e.create("mem:bad", fields));
    EXPECT_TRUE(e.failed());
    EXPECT_FALSE(e.lastError().empty());
  }
}

TEST(Dbf, DeletedRowsAreHiddenFromEveryMoveAndSearch) {
  Engine e;
  Table* t = numbers(e, "mem:del", {1, 2, 3, 4, 5});
  // Rows 1, 2, 4 and 5 are deleted, then row 2 is recalled, so only rows 2 and 3 stay visible.
  for (uint32_t r : {1u, 2u, 4u, 5u}) {
    ASSERT_TRUE(t->go(r));
    ASSERT_TRUE(t->deleteCurrent());
  }
  ASSERT_TRUE(t->go(2));
  ASSERT_TRUE(t->recall());
  t->go(5);
  EXPECT_TRUE(t->isDeleted());
  EXPECT_EQ(visited(t), (std::vector<uint32_t>{2, 3}));
  t->bottom();
  EXPECT_EQ(t->recno(), 3u);
  t->skip(-1);
  EXPECT_EQ(t->recno(), 2u);
  // Stepping back before the first visible row sets bof and stays on row 2.
  t->skip(-1);
  EXPECT_TRUE(t->bof());
  EXPECT_EQ(t->recno(), 2u);
  // Row 4, the only row with K 4, is deleted, so locate finds nothing and ends at eof.
  EXPECT_FALSE(t->locate([](const Table& r) { return r.getNumber("K") == 4; }));
  EXPECT_TRUE(t->eof());
  int seen = 0;
  t->evaluate([&](Table&) { ++seen; });
  EXPECT_EQ(seen, 2);
  // recordCount still includes the three deleted rows; visibleCount does not.
  EXPECT_EQ(t->visibleCount(), 2u);
  EXPECT_EQ(t->recordCount(), 5u);

  for (uint32_t r : {2u, 3u}) {
    t->go(r);
    t->deleteCurrent();
  }
  // With every row deleted, top sets both eof and bof.
  t->top();
  EXPECT_TRUE(t->eof());
  EXPECT_TRUE(t->bof());
}

TEST(Dbf, LocateUsesThePrefixRuleAndContinues) {
  Engine e;
  ASSERT_TRUE(e.create("mem:loc", {{"NAME", 'C', 12}}));
  Table* t = e.open("mem:loc");
  for (auto n : {"Иванов"_w, "Ив"_w, "Петров"_w, "Иванова"_w}) {
    t->append();
    t->set("NAME", n);
  }
  // fieldMatches is true when the field starts with the value. It matches "Иванов" (row 1) and
  // "Иванова" (row 4), but not "Ив".
  auto prefix = [](const Table& r) { return r.fieldMatches("NAME", "Иванов"_w); };
  ASSERT_TRUE(t->locate(prefix));
  EXPECT_EQ(t->recno(), 1u);
  ASSERT_TRUE(t->continueLocate());
  EXPECT_EQ(t->recno(), 4u);
  // Past the last match, continueLocate fails, clears found and leaves eof.
  EXPECT_FALSE(t->continueLocate());
  EXPECT_FALSE(t->found());
  EXPECT_TRUE(t->eof());

  // fieldEquals matches row 2's "Ив" exactly, ignoring the trailing blanks, and passes over the
  // longer names.
  ASSERT_TRUE(t->locate([](const Table& r) { return r.fieldEquals("NAME", "Ив"_w); }));
  EXPECT_EQ(t->recno(), 2u);
  // An empty prefix matches every row, so locate stops on the first.
  ASSERT_TRUE(t->locate([](const Table& r) { return r.fieldMatches("NAME", ""); }));
  EXPECT_EQ(t->recno(), 1u);

  int changed = 0;
  // With a filter, evaluate changes only rows 1 and 4.
  t->evaluate([&](Table& r) { r.set("NAME", "X"); ++changed; }, prefix);
  EXPECT_EQ(changed, 2);
  t->go(4);
  EXPECT_EQ(t->getTrim("NAME"), "X");
  t->go(3);
  EXPECT_EQ(t->getTrim("NAME"), "Петров"_w);
}

TEST(Dbf, PackNeedsExclusiveUseAndRenumbers) {
  TempFolder dir;
  std::string file = dir.file("pk.dbf");
  {
    Engine e;
    Table* t = numbers(e, file, {10, 20, 30, 40});
    t->go(1);
    t->deleteCurrent();
    t->go(3);
    t->deleteCurrent();
    // Pack is refused while the table is open shared.
    EXPECT_FALSE(t->pack());  // shared
  }
  Engine e;
  // The third argument false asks for exclusive use, which pack needs.
  Table* t = e.open(file, "", false);
  ASSERT_NE(t, nullptr) << e.lastError();
  ASSERT_TRUE(t->pack());
  EXPECT_EQ(t->recordCount(), 2u);
  t->top();
  EXPECT_EQ(t->getNumber("K"), 20);
  t->skip();
  EXPECT_EQ(t->getNumber("K"), 40);
  // No temporary file is left beside the table.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1)
      << "no temporary file is left";
  // 97 header bytes + 2 remaining records × 10 + the end mark = 118.
  EXPECT_EQ(readAll(file).size(), 32u + 2 * 32 + 1 + 2 * 10 + 1);

  // The packed file is still held exclusively by this work area.
  Station other([&](const auto&) {
    Engine o;
    return o.open(file) == nullptr && o.failed() ? 0 : 1;
  });
  EXPECT_EQ(other.join(), 0);
}

// A station's user who may write a table but not make a file in its folder
// (a pupil with the per-day table): the pack cuts the deleted rows at the
// end in place and keeps the rest, marked, where a visible row follows.
TEST(Dbf, PackWhereNoNewFileMayBeMadeCutsTheDeletedTailInPlace) {
  // An unprivileged user used when the test runs as root.
  const velmora::testutil::StationUser user{4241, 4242};
  struct Case {
    const char* what;
    std::vector<uint32_t> deleted;
    bool packed;
    uint32_t records;
    std::vector<double> visible;
  };
  // Only deleted rows at the end can be cut in place, and then pack reports success. "Rows 1 and
  // 3" keeps all 4 records, because row 4 is visible. "Rows 2 and 4" cuts only row 4 and keeps row
  // 2, still marked, so 3 records remain. In both cases pack reports failure.
  const Case cases[] = {
      {"every row deleted", {1, 2, 3, 4}, true, 0, {}},
      {"the last rows deleted", {3, 4}, true, 2, {10, 20}},
      {"nothing deleted", {}, true, 4, {10, 20, 30, 40}},
      {"deleted rows before visible ones", {1, 3}, false, 4, {20, 40}},
      {"a deleted row in the middle and at the end", {2, 4}, false, 3, {10, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string file = dir.file("day.dbf");
    {
      Engine e;
      Table* t = numbers(e, file, {10, 20, 30, 40});
      for (uint32_t r : c.deleted) {
        t->go(r);
        t->deleteCurrent();
      }
    }
    // Folder permissions do not stop root, so as root the pack runs as another user in a 0755
    // folder it does not own. Otherwise the folder is made 0555.
    const bool asRoot = velmora::testutil::runningAsRoot();
    // The table itself is writable by anyone, so the other user can open it for writing.
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.path.c_str(), asRoot ? 0755 : 0555), 0);
    // Returns "" on success, or a description that the EXPECT prints.
    const auto pack = [&]() -> std::string {
      Engine e;
      Table* t = e.open(file, "", false);
      if (!t) return "not opened: " + e.lastError();
      if (t->pack() != c.packed) return c.packed ? "not packed" : "told packed";
      if (t->recordCount() != c.records) return "holds " + std::to_string(t->recordCount()) + " records";
      return "";
    };
    EXPECT_EQ(asRoot ? velmora::testutil::runAsUser(user, pack) : pack(), "");
    ::chmod(dir.path.c_str(), 0755);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1) << "only the table is there";
    // For example, "the last rows deleted" leaves 97 + 2×10 + 1 = 118 bytes.
    EXPECT_EQ(readAll(file).size(), 97u + c.records * 10 + 1) << "the file ends after its last record";
    Engine e;
    Table* t = e.open(file);
    ASSERT_NE(t, nullptr);
    std::vector<double> visible;
    for (t->top(); !t->eof(); t->skip()) visible.push_back(t->getNumber("K"));
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(t->recordCount(), c.records);
  }
}

TEST(Dbf, MemoryTablesLiveUntilDropped) {
  Engine e;
  Table* t = numbers(e, "mem:Quest", {3});
  EXPECT_EQ(t->alias(), "QUEST");
  // Names are matched without regard to case, and the alias comes back in capitals.
  EXPECT_EQ(e.select("quest"), t);
  // A second work area on the same memory table, opened with another spelling, sees its rows.
  Table* again = e.open("MEM:quest", "Q2");  // a second work area of the same engine
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getNumber("K"), 3);
  e.close("Q2");
  // After drop the table is gone from the engine, and no file of that name was ever made.
  e.drop("mem:quest");
  EXPECT_EQ(e.select("QUEST"), nullptr);
  EXPECT_EQ(e.open("mem:quest"), nullptr);
  EXPECT_TRUE(e.failed());
  EXPECT_FALSE(std::filesystem::exists("mem:quest.dbf"));
}

// Room made ahead for fewer, as many or more rows than come changes nothing
// a reader sees: rows appended both ways, changed and deleted read back
// alike in a memory table and in a file.
TEST(Dbf, RoomMadeAheadChangesNoRow) {
  TempFolder dir;
  // Room for 0, 3 (fewer), 6 (as many) and 100 (more) rows than the six appended.
  for (const uint32_t room : {0u, 3u, 6u, 100u}) {
    SCOPED_TRACE("room for " + std::to_string(room));
    Engine e;
    const std::string file = (dir.path / ("room" + std::to_string(room))).string();
    // The same steps run on a memory table and on a file, under different aliases.
    for (const std::string& name : {std::string("mem:room"), file}) {
      ASSERT_TRUE(e.create(name, {{"K", 'N', 5}, {"T", 'C', 300}}));
      Table* t = e.open(name, name == file ? "ONDISK" : "INMEM");
      ASSERT_NE(t, nullptr);
      t->reserve(room);
      for (int k = 1; k <= 6; ++k) {
        // k×40 copies of the letter 'a'+k; for example, k=6 gives 240 'g's, which fits T's width
        // of 300.
        const std::string text(static_cast<std::size_t>(k * 40), static_cast<char>('a' + k));
        // Odd rows are added with append and set, even rows with appendRecord.
        if (k % 2) {
          ASSERT_TRUE(t->append());
          t->setNumber("K", k);
          t->set("T", text);
        } else {
          ASSERT_TRUE(t->appendRecord([&](Table& r) { return r.setNumber("K", k) && r.set("T", text); }));
        }
      }
      ASSERT_TRUE(t->go(2));
      t->set("T", "changed");
      ASSERT_TRUE(t->go(5));
      t->deleteCurrent();
      t->unlock();
      EXPECT_EQ(t->recordCount(), 6u) << name;
      EXPECT_EQ(visited(t), (std::vector<uint32_t>{1, 2, 3, 4, 6})) << name;
      for (const uint32_t r : {1u, 2u, 3u, 6u}) {
        ASSERT_TRUE(t->go(r));
        EXPECT_EQ(t->getNumber("K"), r) << name;
        // Row 2 holds "changed"; the other rows keep their k×40 letters.
        const std::string text = r == 2 ? "changed" : std::string(r * 40, static_cast<char>('a' + r));
        EXPECT_EQ(t->getTrim("T"), text) << name << " row " << r;
      }
    }
  }
}

TEST(Dbf, EachEngineKeepsItsOwnMemoryTables) {
  // Two runs in one process each make the question table under one name.
  Engine first, second;
  // The same memory name in two engines gives two separate tables.
  Table* mine = numbers(first, "mem:test.dbf", {1, 2, 3});
  EXPECT_EQ(second.open("mem:test.dbf", "PEEK"), nullptr) << "another engine's table is not seen";
  Table* theirs = numbers(second, "mem:test.dbf", {7});
  ASSERT_EQ(mine->recordCount(), 3u) << "the other engine's create wiped this engine's rows";
  mine->go(3);
  EXPECT_EQ(mine->getNumber("K"), 3);
  EXPECT_EQ(theirs->recordCount(), 1u);
  // Dropping the second engine's table leaves the first engine's table whole and still openable.
  second.drop("mem:test.dbf");
  EXPECT_EQ(mine->recordCount(), 3u) << "the other engine's drop leaves this table";
  EXPECT_NE(first.open("mem:test.dbf", "AGAIN"), nullptr);
}

TEST(Dbf, TemporaryOrderFollowsNumericKeys) {
  Engine e;
  // Keys 5, 1, 3, 1, 4 go into rows 1–5, and row 5 is deleted. Ordered by K this gives 1 (row 2),
  // 1 (row 4), 3 (row 3), 5 (row 1); equal keys keep record order.
  Table* t = numbers(e, "mem:ord", {5, 1, 3, 1, 4});
  t->go(5);
  t->deleteCurrent();
  t->setOrder("K");
  EXPECT_EQ(visited(t), (std::vector<uint32_t>{2, 4, 3, 1}));
  t->bottom();
  EXPECT_EQ(t->recno(), 1u);
  // From the bottom (row 1), two steps back pass row 3 and land on row 4.
  t->skip(-2);
  EXPECT_EQ(t->recno(), 4u);
  t->go(3);
  // Changing the key moves the row within the active order straight away.
  t->setNumber("K", 9);  // moves to the end of the order
  EXPECT_EQ(visited(t), (std::vector<uint32_t>{2, 4, 1, 3}));
  t->append();           // blank key comes first
  EXPECT_EQ(visited(t), (std::vector<uint32_t>{6, 2, 4, 1, 3}));
  // locate searches in key order, so K>1 first holds at row 1 (key 5), after the blank row 6 and
  // the 1s.
  ASSERT_TRUE(t->locate([](const Table& r) { return r.getNumber("K") > 1; }));
  EXPECT_EQ(t->recno(), 1u);
  // An empty order name returns to record order.
  t->setOrder("");
  EXPECT_EQ(visited(t), (std::vector<uint32_t>{1, 2, 3, 4, 6}));
}

TEST(Dbf, OpenFailuresAreReportedNotThrown) {
  TempFolder dir;
  Engine e;
  EXPECT_EQ(e.open(dir.file("missing")), nullptr);
  EXPECT_TRUE(e.failed());
  EXPECT_NE(e.lastError().find("not found"), std::string::npos);

  std::string file = dir.file("twice");
  ASSERT_TRUE(e.create(file, {{"A", 'C', 1}}));
  ASSERT_NE(e.open(file), nullptr);
  EXPECT_FALSE(e.failed());
  // The second open would take the same default alias, so it is refused; with a different alias it
  // opens.
  EXPECT_EQ(e.open(file), nullptr) << "the alias is taken";
  EXPECT_NE(e.open(file, "OTHER"), nullptr);
}

TEST(Dbf, EachFailureCarriesItsCodeAndASuccessClearsIt) {
  TempFolder dir;
  const std::string file = dir.file("coded");
  const std::string damaged = dir.file("damaged.dbf");
  // Text long enough to cover a header, but not a dBASE header.
  writeAll(damaged, "not a table at all, but long enough to hold a header of one");
  struct Case {
    const char* what;
    std::function<bool(Engine&)> fails;  // true when the call failed
    DbfCode code;
    int error = 0;  // the errno of the system call that failed
  };
  std::filesystem::create_directory(dir.file("folder.dbf"));
  ASSERT_EQ(::mkfifo(dir.file("fifo.dbf").c_str(), 0600), 0);
  // `error` is the errno of the failing system call, and 0 where no system call failed: memory
  // tables, bad fields, a taken alias, a damaged header. The folder and FIFO cases come first so
  // their codes cannot be ones left by an earlier call.
  const std::vector<Case> cases = {
      // What is no regular file: its own errno, not one an earlier call left.
      {"a folder read-only", [&](Engine& e) { return e.open(dir.file("folder.dbf"), "RO", true, true) == nullptr; },
       DbfCode::NotOpened, EISDIR},
      {"a FIFO read-only", [&](Engine& e) { return e.open(dir.file("fifo.dbf"), "FIFO", true, true) == nullptr; },
       DbfCode::NotOpened, EINVAL},
      {"bad field list", [](Engine& e) { return !e.create("mem:x", {{"A", 'C', 0}}); }, DbfCode::BadFields},
      {"kept existing file", [&](Engine& e) { return !e.create(file, {{"A", 'C', 1}}, false); }, DbfCode::NotCreated,
       EEXIST},
      {"file in a missing folder", [&](Engine& e) { return !e.create(dir.file("none/t"), {{"A", 'C', 1}}); },
       DbfCode::NotCreated, ENOENT},
      {"missing file", [&](Engine& e) { return e.open(dir.file("none")) == nullptr; }, DbfCode::NotFound, ENOENT},
      {"a folder", [&](Engine& e) { return e.open(dir.file("folder.dbf")) == nullptr; }, DbfCode::NotOpened,
       EISDIR},
      {"missing memory table", [](Engine& e) { return e.open("mem:none") == nullptr; }, DbfCode::NotFound},
      {"alias taken", [&](Engine& e) { return e.open(file, "FIRST") == nullptr; }, DbfCode::AliasInUse},
      {"damaged header", [&](Engine& e) { return e.open(damaged) == nullptr; }, DbfCode::Damaged},
  };
  Engine e;
  ASSERT_TRUE(e.create(file, {{"A", 'C', 1}}));
  // Holding "FIRST" makes the "alias taken" case fail.
  ASSERT_NE(e.open(file, "FIRST"), nullptr);
  for (const Case& c : cases) {
    EXPECT_TRUE(c.fails(e)) << c.what;
    EXPECT_EQ(e.status().code, static_cast<int>(c.code)) << c.what << ": " << e.lastError();
    EXPECT_EQ(e.status().error, c.error) << c.what << ": " << e.lastError();
    EXPECT_TRUE(e.failed()) << c.what;
    EXPECT_EQ(e.status().text, e.lastError()) << c.what;
    EXPECT_FALSE(e.lastError().empty()) << c.what;
    // Each case opens a fresh alias (OK0, OK1, …) taken from its index, so the succeeding open
    // never clashes with an earlier one.
    ASSERT_NE(e.open(file, std::string("OK") + std::to_string(&c - cases.data())), nullptr) << c.what;
    EXPECT_TRUE(e.status().ok()) << "a success after " << c.what << " clears the failure";
    EXPECT_TRUE(e.lastError().empty());
  }
}

TEST(Dbf, FindsATableWhateverTheCaseOfItsName) {
  TempFolder dir;
  Engine e;
  // Created as "Groups.DBF" and opened as "GROUPS.dbf": the file is found whatever the case, and
  // the alias drops the extension.
  ASSERT_TRUE(e.create(dir.file("Groups.DBF"), {{"A", 'C', 1}}));
  Table* t = e.open(dir.file("GROUPS.dbf"));
  ASSERT_NE(t, nullptr) << e.lastError();
  EXPECT_EQ(t->alias(), "GROUPS");
}

TEST(Dbf, DamagedHeadersGiveAnErrorNotACrash) {
  TempFolder dir;
  std::string good = dir.file("good.dbf");
  {
    Engine e;
    Table* t = numbers(e, good, {1, 2});
    (void)t;
  }
  // 97 + 2×10 + 1 = 118 bytes.
  const std::string base = readAll(good);  // header 32+64+1 = 97, records of 10
  // Copies the good file with bytes overwritten from offset `at`.
  auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    std::string s = base;
    for (uint8_t b : bytes) s[at++] = static_cast<char>(b);
    return s;
  };
  struct Case { const char* what; std::string bytes; };
  // The cases are: version byte 0x02; a header length of 40 (below the 97 needed) or 0x7FFF (past
  // the end); a record length of 11 or 0 against the fields' 10; the 0x0D at 96 overwritten; a
  // 0x0D at the first descriptor, so there are no fields; kind byte M; width 0; and the file cut
  // at 60, inside the descriptors.
  const std::vector<Case> cases = {
      {"empty file", ""},
      {"shorter than a header", base.substr(0, 20)},
      {"not dBASE III", with(0, {0x02})},
      {"header length too small", with(8, {40, 0})},
      {"header length beyond the file", with(8, {0xFF, 0x7F})},
      {"record length does not match", with(10, {11, 0})},
      {"record length zero", with(10, {0, 0})},
      {"no end of field list", with(96, {'X'})},
      {"no fields", with(32, {0x0D})},
      {"unknown kind", with(32 + 11, {'M'})},
      {"width zero", with(32 + 16, {0})},
      {"cut inside the descriptors", base.substr(0, 60)},
  };
  for (const auto& c : cases) {
    std::string f = dir.file("bad.dbf");
    writeAll(f, c.bytes);
    Engine e;
    EXPECT_EQ(e.open(f), nullptr) << c.what;
    EXPECT_TRUE(e.failed()) << c.what;
    EXPECT_NE(e.lastError().find("damaged"), std::string::npos) << c.what << ": " << e.lastError();
  }
}

TEST(Dbf, CountAheadOfTheDataIsCutToWhatTheFileHolds) {
  TempFolder dir;
  std::string file = dir.file("cut.dbf");
  {
    Engine e;
    numbers(e, file, {1, 2, 3});
  }
  std::string b = readAll(file);
  // The header claims 9 records, but the file holds 97 + 2×10 + 4 bytes: two records and part of a
  // third.
  b[4] = 9;                        // a writer said 9 records ...
  writeAll(file, b.substr(0, 97 + 2 * 10 + 4));  // ... and the file holds 2 and a piece
  Engine e;
  Table* t = e.open(file);
  ASSERT_NE(t, nullptr) << e.lastError();
  EXPECT_EQ(t->recordCount(), 2u);
  EXPECT_EQ(visited(t), (std::vector<uint32_t>{1, 2}));
  // The append takes place 3, straight after the whole records, and the file ends at 97 + 3×10 + 1
  // with its end mark.
  ASSERT_TRUE(t->append());
  EXPECT_EQ(t->recno(), 3u);
  EXPECT_EQ(t->recordCount(), 3u);
  EXPECT_EQ(readAll(file).size(), 97u + 3 * 10 + 1);
}

// ---- stations: the locks are seen by other processes -----------------------

TEST(DbfLocks, RecordAndTableLocksConflictAcrossStations) {
  TempFolder dir;
  std::string file = dir.file("res.dbf");
  Engine e;
  Table* t = numbers(e, file, {1, 2, 3});

  // Another process locks record 2 and says ready; its lock ends when it exits, as the later
  // lockRecord(2) shows.
  Station recordHolder([&](const auto& ready) {
    Engine o;
    Table* mine = o.open(file);
    if (!mine || !mine->lockRecord(2)) return 1;
    ready();
    return 0;
  });
  ASSERT_TRUE(recordHolder.waitReady());
  EXPECT_FALSE(t->lockRecord(2));
  EXPECT_TRUE(t->lockRecord(1));
  // The table lock is refused while another station holds any record.
  EXPECT_FALSE(t->lockTable());
  t->go(2);
  EXPECT_EQ(t->getNumber("K"), 2) << "reading is not stopped by a lock";
  EXPECT_EQ(recordHolder.join(), 0);
  EXPECT_TRUE(t->lockRecord(2));
  EXPECT_TRUE(t->lockTable());

  Station tableTaker([&](const auto& ready) {
    Engine o;
    Table* mine = o.open(file);
    if (!mine) return 1;
    // This process holds the table lock, so the other station's table lock, record lock and append
    // must all be refused.
    bool blocked = !mine->lockTable() && !mine->lockRecord(3) && !mine->append();
    ready();
    return blocked ? 0 : 2;
  });
  ASSERT_TRUE(tableTaker.waitReady());
  EXPECT_EQ(tableTaker.join(), 0);
  t->unlock();
  // unlock drops the table lock as well as the record locks.
  EXPECT_FALSE(t->tableLocked());

  Station afterUnlock([&](const auto&) {
    Engine o;
    Table* mine = o.open(file);
    return mine && mine->lockTable() ? 0 : 1;
  });
  EXPECT_EQ(afterUnlock.join(), 0);
}

TEST(DbfLocks, ExclusiveOpenConflictsWithEveryOtherHolder) {
  TempFolder dir;
  std::string file = dir.file("ex.dbf");
  {
    Engine e;
    ASSERT_TRUE(e.create(file, {{"A", 'C', 1}}));
  }
  struct Case { bool holderShared, openerShared, opens; };
  // Only shared against shared opens; exclusive on either side is refused.
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                        Case{false, false, false}}) {
    Station holder([&](const auto& ready) {
      Engine o;
      if (!o.open(file, "", c.holderShared)) return 1;
      ready();
      return 0;
    });
    ASSERT_TRUE(holder.waitReady());
    Engine e;
    Table* t = e.open(file, "", c.openerShared);
    EXPECT_EQ(t != nullptr, c.opens) << c.holderShared << c.openerShared;
    EXPECT_EQ(e.failed(), !c.opens);
    e.closeAll();
    EXPECT_EQ(holder.join(), 0);
  }
}

TEST(DbfLocks, AppendKeepsOnlyTheNewRecordLocked) {
  TempFolder dir;
  std::string file = dir.file("ap.dbf");
  Engine e;
  Table* t = numbers(e, file, {1});
  // The lock on record 1 is taken before the append, and the append lets it go.
  ASSERT_TRUE(t->lockRecord(1));
  ASSERT_TRUE(t->append());
  ASSERT_EQ(t->recno(), 2u);
  Station other([&](const auto&) {
    Engine o;
    Table* mine = o.open(file);
    if (!mine) return 1;
    // 0 means record 1 could be locked and record 2 could not; 2 marks a refused lock on record 1,
    // and 4 a lock that was wrongly granted on record 2.
    return (mine->lockRecord(1) ? 0 : 2) + (mine->lockRecord(2) ? 4 : 0);
  });
  EXPECT_EQ(other.join(), 0);
}

TEST(Dbf, ValuesOfAnAppendedRecordAreSeenBeforeItIsUnlocked) {
  TempFolder dir;
  std::string file = dir.file("rows");
  Engine e;
  ASSERT_TRUE(e.create(file, {{"K", 'N', 5}, {"T", 'C', 4}}));
  Table* mine = e.open(file, "MINE");
  Table* other = e.open(file, "OTHER");
  ASSERT_TRUE(mine && other);
  ASSERT_TRUE(mine->append());
  ASSERT_TRUE(mine->setNumber("K", 7));
  ASSERT_TRUE(mine->set("T", "ab"));
  mine->deleteCurrent();
  // The owner reads its own gathered values before any of them reach the file.
  EXPECT_EQ(mine->getTrim("T"), "ab");  // this work area reads its own values
  EXPECT_TRUE(mine->isDeleted());
  mine->recall();
  // another work area of this process reads them from the file
  EXPECT_EQ(other->recordCount(), 1u);
  ASSERT_TRUE(other->go(1));
  EXPECT_EQ(other->getNumber("K"), 7);
  EXPECT_FALSE(other->isDeleted());
  // The lock on the new record holds even against another work area of the same engine.
  EXPECT_FALSE(other->lockRecord(1)) << "the appended record stays locked";
  // a write after the other work area's read reaches the file as well
  ASSERT_TRUE(mine->setNumber("K", 8));
  ASSERT_TRUE(mine->append());
  ASSERT_TRUE(mine->set("T", "cd"));
  // `close` writes what was gathered: T on record 2, and K=8 on record 1.
  e.close("MINE");  // closing writes what was gathered
  ASSERT_TRUE(other->go(2));
  EXPECT_EQ(other->getTrim("T"), "cd");
  ASSERT_TRUE(other->go(1));
  EXPECT_EQ(other->getNumber("K"), 8);
}

TEST(Dbf, AGatheredRecordIsWrittenByItsOwnEngineOnly) {
  // Two engines of one process on one table, as two windows of a program
  // each with its own work areas: reads through the other engine leave the
  // appended record as the file holds it (blank, locked), and each way of
  // the owning engine writes it out.
  const std::pair<const char*, std::function<void(Engine&, Table&)>> ways[] = {
      {"move", [](Engine&, Table& mine) { mine.top(); }},
      {"commit", [](Engine&, Table& mine) { mine.commit(); }},
      {"unlock", [](Engine&, Table& mine) { mine.unlock(); }},
      {"append", [](Engine&, Table& mine) { mine.append(); }},
      {"close", [](Engine& e, Table&) { e.close("MINE"); }},
      {"another work area's read", [](Engine& e, Table&) { e.select("SAME")->go(1); }},
  };
  for (const auto& [name, flush] : ways) {
    TempFolder dir;
    std::string file = dir.file("rows");
    Engine e, o;
    ASSERT_TRUE(e.create(file, {{"K", 'N', 5}, {"T", 'C', 4}}));
    Table* mine = e.open(file, "MINE");
    Table* other = o.open(file, "OTHER");
    // SAME is a third work area of the owning engine, used for the "another work area's read"
    // case.
    ASSERT_TRUE(mine && other && e.open(file, "SAME"));
    ASSERT_TRUE(mine->append());
    ASSERT_TRUE(mine->setNumber("K", 7));
    ASSERT_TRUE(mine->set("T", "ab"));
    // the other engine's reads, moves and searches see the record blank
    EXPECT_EQ(other->recordCount(), 1u) << name;
    ASSERT_TRUE(other->go(1));
    // Until the owner writes, the other engine sees the record as the file holds it: blank, and
    // still locked.
    EXPECT_EQ(other->getTrim("T"), "") << name;
    other->top();
    EXPECT_EQ(other->get("K"), "     ") << name;
    EXPECT_FALSE(other->locate([](const Table& t) { return t.fieldEquals("T", "ab"); })) << name;
    EXPECT_FALSE(other->lockRecord(1)) << name << ": the appended record stays locked";
    EXPECT_EQ(mine->getTrim("T"), "ab") << name << ": the owner reads its own values";
    // After each way of writing out, the other engine reads the owner's values.
    flush(e, *mine);
    ASSERT_TRUE(other->go(1));
    EXPECT_EQ(other->getTrim("T"), "ab") << name;
    EXPECT_EQ(other->getNumber("K"), 7) << name;
  }
}

TEST(Dbf, AGatheredRecordThatFailsToReachTheFileFailsTheCommit) {
  // The record's fields are written at once by whatever comes next: each way
  // must leave the failure for commit() to report, and only once.
  const std::pair<const char*, std::function<void(Table&, Table&)>> ways[] = {
      {"commit", [](Table&, Table&) {}},
      {"unlock", [](Table& mine, Table&) { mine.unlock(); }},
      {"move", [](Table& mine, Table&) { mine.top(); }},
      {"another work area's read", [](Table&, Table& other) { other.go(1); }},
  };
  for (const auto& [name, flush] : ways) {
    TempFolder dir;
    std::string file = dir.file("rows");
    Engine e;
    ASSERT_TRUE(e.create(file, {{"K", 'N', 5}, {"T", 'C', 4}}));  // records of 10 bytes
    // The block runs with writes of one 10-byte record made to fail. The numbers it returns tell
    // which step went wrong: 3 means the commit hid the failure, and 4 means it was reported more
    // than once.
    const int code = withFailingWrites(10, [&, &flush = flush] {
      Table* mine = e.open(file, "MINE");
      Table* other = e.open(file, "OTHER");
      if (!mine || !other || !mine->append() || !mine->set("T", "ab")) return 1;
      flush(*mine, *other);
      if (mine->commit()) return 3;
      // Once reported, the failure is cleared, and a second commit succeeds.
      if (mine->writeFailed() || !mine->commit()) return 4;  // reported once
      // a write in place of a stored record is not gathered and succeeds
      if (!mine->go(1) || !mine->lockCurrent() || !mine->set("T", "cd") || !mine->commit()) return 5;
      return 0;
    });
    EXPECT_EQ(code, 0) << name;
  }
}

TEST(Dbf, AStationKilledAtAnyWriteOfAnAppendLeavesTheWholeRowOrNone) {
  // Records of 10 bytes: the record with its end mark is one write of 11,
  // the date and count one of 7; a record written apart from its count
  // would be one of 10.
  for (uint32_t size : {11u, 7u, 10u}) {
    TempFolder dir;
    std::string file = dir.file("rows.dbf");
    {
      Engine e;
      numbers(e, file, {1});
    }
    int code = 0;
    // When the child is not killed, `code` holds its return.
    const bool killed = velmora::testing_support::killedAtWrite(size, [&] {
      Engine e;
      Table* t = e.open(file);
      if (!t || !t->appendRecord([](Table& r) { return r.setNumber("K", 7) && r.set("T", "ab"); }))
        return 1;
      return t->commit() ? 0 : 2;
    }, code);
    EXPECT_TRUE(killed || code == 0) << size << ": " << code;
    Engine e;
    Table* t = e.open(file);
    ASSERT_NE(t, nullptr) << e.lastError();
    // The file holds either the old single row or both rows whole; never a counted record without
    // its values.
    ASSERT_TRUE(t->recordCount() == 1 || t->recordCount() == 2) << size;
    if (t->recordCount() == 2) {
      ASSERT_TRUE(t->go(2));
      EXPECT_EQ(t->getNumber("K"), 7) << size;
      EXPECT_EQ(t->getTrim("T"), "ab") << size;
    }
    // the next append takes the next place, whole as well
    ASSERT_TRUE(t->appendRecord([](Table& r) { return r.setNumber("K", 8); }));
    const uint32_t last = t->recno();
    // The next append lands at the end of the records the count names, and the file still ends in
    // 0x1A.
    EXPECT_EQ(last, t->recordCount());
    ASSERT_TRUE(t->go(last));
    EXPECT_EQ(t->getNumber("K"), 8);
    const std::string bytes = readAll(file);
    EXPECT_EQ(bytes.back(), '\x1A');
  }
}

TEST(Dbf, AppendedRecordsAreWrittenWithTheirValuesAndStayCurrent) {
  TempFolder dir;
  std::string file = dir.file("rows.dbf");
  Engine e;
  Table* mine = numbers(e, file, {1, 2});
  Table* other = e.open(file, "OTHER");
  // Record 1 is locked before appendRecord, to show that the append keeps earlier locks and does
  // not leave its own.
  ASSERT_TRUE(mine->lockRecord(1));
  ASSERT_TRUE(mine->appendRecord([&](Table& r) {
    // fill sees the new record as current and its own values
    return r.recno() == 3 && r.setNumber("K", 3) && r.set("T", "new") && r.getTrim("T") == "new";
  }));
  EXPECT_EQ(mine->recno(), 3u);
  EXPECT_EQ(mine->getTrim("T"), "new");
  ASSERT_TRUE(other->go(3));
  EXPECT_EQ(other->getNumber("K"), 3);
  EXPECT_TRUE(other->lockRecord(3)) << "the new record is not left locked";
  EXPECT_FALSE(other->lockRecord(1)) << "record locks taken before stay";
  // a fill that fails adds nothing
  EXPECT_FALSE(mine->appendRecord([](Table& r) { return r.set("T", "no") && false; }));
  EXPECT_EQ(other->recordCount(), 3u);
  EXPECT_TRUE(mine->eof());
  // in key order the new record takes its key's place
  mine->setOrder("K");
  // Key 0 sorts before 1, 2 and 3, so the new record 4 comes first in the order.
  ASSERT_TRUE(mine->appendRecord([](Table& r) { return r.setNumber("K", 0); }));
  EXPECT_EQ(visited(mine), (std::vector<uint32_t>{4, 1, 2, 3}));
}

TEST(Dbf, AFailedAppendLeavesTheFileAsLongAsItsHeaderSays) {
  // A size limit lets part of the record in before the write fails, as a
  // disk filling up does; other readers then must not see an extra row.
  const std::pair<const char*, std::function<bool(Table&)>> ways[] = {
      {"append", [](Table& t) { return t.append() && t.commit(); }},
      {"appendRecord",
       [](Table& t) { return t.appendRecord([](Table& r) { return r.set("T", "abcd"); }); }},
  };
  for (const auto& [name, add] : ways) {
    TempFolder dir;
    std::string file = dir.file("rows.dbf");
    {
      Engine e;
      numbers(e, file, {1});
    }
    const std::string before = readAll(file);
    ASSERT_EQ(before.back(), '\x1A');
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      // Five bytes of the 10-byte record fit under the limit before the write fails.
      rlimit limit{before.size() + 5, before.size() + 5};
      // Exit code 99 marks a child that could not set the limit.
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(99);
      Engine e;
      Table* t = e.open(file);
      ::_exit(!t ? 1 : add(*t) ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << name << ": the append must fail";
    // The file must be byte for byte what it was, without the five stray bytes.
    EXPECT_EQ(readAll(file), before) << name;
    Engine e;
    Table* t = e.open(file);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->recordCount(), 1u);
  }
}

// Anyone can drop a pipe or a link to a device where a shared table is
// looked for: opening it is refused at once instead of waiting forever.
TEST(Dbf, APipeOrADeviceInPlaceOfATableIsNoTable) {
  // A folder under the test temp folder, named by the process id.
  const std::string dir = ::testing::TempDir() + "dbf_special_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir + "/pipe.dbf").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", dir + "/zero.dbf");
  for (const char* name : {"/pipe.dbf", "/zero.dbf"}) {
    // The open runs in a bounded child, so a hang shows as a child that never exited.
    const auto end = velmora::testutil::runBounded([&] {
      Engine e;
      // Both the writable shared open and the read-only open must be refused.
      return e.open(dir + name, "T") == nullptr && e.open(dir + name, "U", true, true) == nullptr ? 0 : 1;
    });
    EXPECT_TRUE(end.exited) << name << " held the program";
    EXPECT_EQ(end.code, 0) << name << " opened as a table";
  }
  std::filesystem::remove_all(dir);
}

// A table's name in a shared folder that another user made a link to a
// table elsewhere, or a second name of it: opening the name for writing, and
// making a table there, is refused, naming the entry; the table it leads to
// keeps its bytes. A second name is opened for writing only where the
// system lets a user link only what he may write himself; reading always
// takes it.
TEST(Dbf, ALinkOrASecondNameAtATablesNameIsRefusedNamingIt) {
  TempFolder dir;
  const std::string elsewhere = dir.file("elsewhere.dbf");
  {
    Engine e;
    ASSERT_TRUE(e.create(elsewhere, {{"A", 'C', 1}}));
  }
  const std::string before = readAll(elsewhere);
  const std::string linked = dir.file("linked.dbf"), second = dir.file("second.dbf");
  // `linked` is a symbolic link to the table, and `second` a hard link to the same file.
  std::filesystem::create_symlink(elsewhere, linked);
  std::filesystem::create_hard_link(elsewhere, second);
  struct Case {
    const char* what;
    const std::string& name;
    std::function<bool(Engine&)> refused;
    // EntryKind::None means the call is expected to succeed.
    velmora::sys::EntryKind kind;  // None: taken
  };
  using velmora::sys::EntryKind;
  const Case cases[] = {
      {"a shared open of a link", linked, [&](Engine& e) { return e.open(linked, "T") == nullptr; }, EntryKind::Link},
      {"an exclusive open of a link", linked, [&](Engine& e) { return e.open(linked, "T", false) == nullptr; },
       EntryKind::Link},
      {"a read-only open of a link", linked, [&](Engine& e) { return e.open(linked, "T", true, true) == nullptr; },
       EntryKind::Link},
      {"a table made over a link", linked, [&](Engine& e) { return !e.create(linked, {{"B", 'C', 2}}); },
       EntryKind::Link},
      {"a shared open of a second name", second, [&](Engine& e) { return e.open(second, "T") == nullptr; },
       velmora::sys::hardLinksProtected() ? EntryKind::None : EntryKind::HardLinked},
      {"a read-only open of a second name", second,
       [&](Engine& e) { return e.open(second, "T", true, true) == nullptr; }, EntryKind::None},
  };
  for (const Case& c : cases) {
    Engine e;
    EXPECT_EQ(c.refused(e), c.kind != EntryKind::None) << c.what;
    // The status names the kind of entry and the path exactly as it was given.
    EXPECT_EQ(e.status().entryKind, c.kind) << c.what;
    if (c.kind != EntryKind::None) {
      EXPECT_EQ(e.status().entry, c.name) << c.what;
    }
    // No case, not even the create over the link, may change the target's bytes.
    EXPECT_EQ(readAll(elsewhere), before) << c.what;
  }
}
