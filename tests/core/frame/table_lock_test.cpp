/*
 * Checks locking several tables together and waiting for one whole-table lock against a second
 * holder of the same files. The fixture makes three two-record tables, records each stop message
 * as title and text, and counts the pauses, checking their length and running a hook inside each.
 * Holders in a second engine or another station take or probe the locks the code under test must
 * respect.
 */
#include "core/frame/table_lock.h"

#include <gtest/gtest.h>

#include "platform/dbf/station.h"
#include "platform/text/literal.h"

using namespace velmora;
using namespace velmora::text::literals;
using testing_support::Station;
using testing_support::TempFolder;

namespace {

class LockTable : public ::testing::Test {
 protected:
  // Each table gets two records so that record locks 1 and 2 exist; unlock leaves every table free
  // before a test starts.
  void SetUp() override {
    for (const char* name : {"test1", "test2", "test3"}) {
      std::string f = dir_.file(name);
      ASSERT_TRUE(engine_.create(f, {{"ID", 'C', 12}}));
      ASSERT_NE(engine_.open(f), nullptr);
      ASSERT_TRUE(engine_.select(name)->append());
      ASSERT_TRUE(engine_.select(name)->append());
      engine_.select(name)->unlock();
    }
    services_.stop = [this](std::string_view text, std::string_view title) {
      messages_.push_back(std::string(title) + ": " + std::string(text));
    };
    // pauses_ is raised before the hook runs, so a hook comparing it sees the pause's own number,
    // counting from 1.
    services_.pause = [this](std::chrono::milliseconds d) {
      EXPECT_EQ(d.count(), expectedPause_);
      ++pauses_;
      if (onPause_) onPause_();
    };
  }

  // Whether another holder (a second open of the file) could lock it now.
  bool othersCanLockTable(const char* name) {
    // A separate engine opens the file anew, so its lock attempt competes with whatever engine_
    // holds.
    dbf::Engine other;
    dbf::Table* t = other.open(dir_.file(name));
    return t && t->lockTable();
  }
  bool othersCanLockRecord(const char* name, uint32_t recno) {
    dbf::Engine other;
    dbf::Table* t = other.open(dir_.file(name));
    return t && t->lockRecord(recno);
  }

  TempFolder dir_;
  dbf::Engine engine_;
  frame::LockTableServices services_;
  std::vector<std::string> messages_;
  int pauses_ = 0;
  int expectedPause_ = 100;
  std::function<void()> onPause_;
};

}  // namespace

TEST_F(LockTable, LocksEveryListedTableAtOnce) {
  // Upper-case names reach the lower-case files; with everything free neither a pause nor a
  // message occurs.
  EXPECT_TRUE(frame::lockTables(engine_, {"TEST1", "test2"}, services_, 10));
  EXPECT_TRUE(engine_.select("TEST1")->tableLocked());
  EXPECT_TRUE(engine_.select("TEST2")->tableLocked());
  EXPECT_FALSE(othersCanLockTable("test1"));
  EXPECT_FALSE(othersCanLockRecord("test2", 1));
  EXPECT_EQ(pauses_, 0);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(LockTable, ASecondTableHeldElsewhereLeavesNoLockAndOneMessage) {
  std::string second = dir_.file("test2");
  Station holder([&](const auto& ready) {
    dbf::Engine o;
    dbf::Table* t = o.open(second);
    if (!t || !t->lockTable()) return 1;
    ready();
    return 0;
  });
  ASSERT_TRUE(holder.waitReady());
  int firstFree = 0;
  // Runs inside each pause, so it sees whether test1 is free between attempts.
  onPause_ = [&] { firstFree += othersCanLockTable("test1"); };

  EXPECT_FALSE(frame::lockTables(engine_, {"TEST1", "TEST2"}, services_));
  EXPECT_EQ(pauses_, 5) << "five attempts when none are asked, each ending with its wait";
  EXPECT_EQ(firstFree, 5) << "the first table is freed again in every attempt";
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Stop: " + std::string("Операция заблокирована другим пользователем. Повторите!"_w));
  // After the failure nothing this call took is held.
  EXPECT_FALSE(engine_.select("TEST1")->tableLocked());
  EXPECT_TRUE(othersCanLockTable("test1"));
  EXPECT_EQ(holder.join(), 0);
  EXPECT_TRUE(othersCanLockTable("test2"));
}

TEST_F(LockTable, LocksHeldBeforeTheCallStayHeld) {
  // Only what this call took is given back: a record lock and a whole-table
  // lock the station held before survive the failure.
  ASSERT_TRUE(engine_.select("TEST1")->lockRecord(2));
  ASSERT_TRUE(engine_.select("TEST3")->lockTable());
  std::string second = dir_.file("test2");
  Station holder([&](const auto& ready) {
    dbf::Engine o;
    dbf::Table* t = o.open(second);
    if (!t || !t->lockRecord(1)) return 1;
    ready();
    return 0;
  });
  ASSERT_TRUE(holder.waitReady());

  // Three attempts here; TEST2 fails because its record 1 is held elsewhere.
  EXPECT_FALSE(frame::lockTables(engine_, {"TEST3", "TEST1", "TEST2"}, services_, 3));
  EXPECT_EQ(pauses_, 3);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_FALSE(engine_.select("TEST1")->tableLocked());
  // Of TEST1, the table lock the call took is gone, while the record 2 lock held before the call
  // is kept.
  EXPECT_TRUE(othersCanLockRecord("test1", 1));
  EXPECT_FALSE(othersCanLockRecord("test1", 2));
  EXPECT_TRUE(engine_.select("TEST3")->tableLocked());
  EXPECT_FALSE(othersCanLockRecord("test3", 1));
  EXPECT_EQ(holder.join(), 0);
}

// The one wait for a whole-table lock every results writer uses: another
// work area holds the table for `heldPauses` pauses (-1: throughout).
TEST_F(LockTable, AWholeTableLockIsWaitedForThenReported) {
  struct Case {
    const char* what;
    int heldPauses;
    bool locked;
    int pauses;
  };
  const Case cases[] = {
      {"free at once", 0, true, 0},
      {"held, then freed between tries", 2, true, 2},
      {"held past the last try", -1, false, 4},
  };
  // Pauses here must last kLockPoll rather than the fixture's 100 ms.
  expectedPause_ = static_cast<int>(frame::kLockPoll.count());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.clear();
    pauses_ = 0;
    dbf::Engine other;
    dbf::Table* holder = other.open(dir_.file("test1"));
    ASSERT_NE(holder, nullptr);
    // A fresh holder for each case; with heldPauses 0 it never locks.
    if (c.heldPauses != 0) ASSERT_TRUE(holder->lockTable());
    // Traced for heldPauses 2: try 1 fails, pause 1, try 2 fails, pause 2 frees the table, try 3
    // locks; with -1 no pause matches and all four tries fail, each followed by a pause.
    onPause_ = [&] {
      if (pauses_ == c.heldPauses) holder->unlock();
    };
    dbf::Table& mine = *engine_.select("TEST1");
    // On failure exactly one stop message carrying tableBusyText is expected.
    EXPECT_EQ(frame::waitForTableLock(mine, 4, services_), c.locked);
    EXPECT_EQ(pauses_, c.pauses);
    EXPECT_EQ(mine.tableLocked(), c.locked);
    if (c.locked) EXPECT_TRUE(messages_.empty());
    else EXPECT_EQ(messages_, std::vector<std::string>{"Stop: " + std::string(frame::tableBusyText())});
    // Freed so the next case starts unlocked; the holder's engine ends with the iteration.
    mine.unlock();
  }
  EXPECT_EQ(frame::tableBusyText(), std::string_view("Операция заблокирована другим пользователем. Повторите!"_w));
}
