// A table of two names given one name of its own again: only while no
// station is changing it, with every byte a station wrote before, and never
// where any user may link any file (the file may then be another's).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "file_bytes.h"
#include "one_name.h"
#include "platform/dbf/dbf.h"
#include "platform/sys/paths.h"
#include "platform/sys/temp_folder.h"

namespace {

using namespace velmora;

struct TwoNames {
  testutil::TempFolder dir;
  std::string table = dir / "test1.dbf", other = dir / "other";
  sys::HeldFolder folder;
  // The second name now or, for a station that opens the table first (a
  // file of several names is not opened for writing), later by link().
  explicit TwoNames(bool linked = true) {
    dbf::Engine e;
    EXPECT_TRUE(e.create(table, {{"K", 'N', 5}, {"T", 'C', 20}}));
    dbf::Table* t = e.open(table, "T", true);
    EXPECT_TRUE(t && t->appendRecord([](dbf::Table& r) { return r.set("T", "first"); }) && t->commit());
    e.closeAll();
    if (linked) link();
    sys::Status opened;
    folder = sys::HeldFolder::openDisk(dir.path(), "", &opened);
  }
  void link() const { EXPECT_EQ(::link(table.c_str(), other.c_str()), 0); }
  nlink_t names() const {
    struct stat st {};
    return ::stat(table.c_str(), &st) == 0 ? st.st_nlink : 0;
  }
};

TEST(OneName, WhereAnyoneMayLinkAnythingTheFileIsLeftAsItIsAndNamed) {
  TwoNames t;
  const std::string bytes = testutil::diskFileBytes(t.table);
  bool copied = true;
  const sys::Status s = layout::giveOneName(t.folder, "test1.dbf", /*linksNeedAccess=*/false, &copied);
  EXPECT_FALSE(s);
  EXPECT_FALSE(copied);
  EXPECT_NE(s.text.find(t.table), std::string::npos) << s.text;
  EXPECT_EQ(s.text.find("remove it and"), std::string::npos) << s.text;
  EXPECT_EQ(t.names(), 2u);
  EXPECT_EQ(testutil::diskFileBytes(t.table), bytes);
}

// A station holds a row locked and changes it: the copy waits for it, and
// holds what it wrote.
TEST(OneName, TheCopyWaitsForAStationsWriteAndKeepsIt) {
  TwoNames t(/*linked=*/false);
  dbf::Engine station;
  dbf::Table* row = station.open(t.table, "T", true);
  ASSERT_TRUE(row);
  t.link();
  row->top();
  ASSERT_TRUE(row->lockCurrent());
  bool copied = false;
  std::future<sys::Status> given = std::async(std::launch::async, [&] {
    return layout::giveOneName(t.folder, "test1.dbf", /*linksNeedAccess=*/true, &copied);
  });
  EXPECT_EQ(given.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
  ASSERT_TRUE(row->set("T", "the station's"));
  ASSERT_TRUE(row->commit());
  row->unlock();
  ASSERT_EQ(given.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const sys::Status s = given.get();
  EXPECT_TRUE(s) << s.text;
  EXPECT_TRUE(copied);
  station.closeAll();
  EXPECT_EQ(t.names(), 1u);
  EXPECT_EQ(testutil::diskFileBytes(t.table), testutil::diskFileBytes(t.other));
  dbf::Engine reader;
  dbf::Table* r = reader.open(t.table, "R", true, true);
  ASSERT_TRUE(r);
  r->top();
  EXPECT_EQ(r->getTrim("T"), "the station's");
}

}  // namespace
