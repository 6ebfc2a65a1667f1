// The groups and persons roster on the real WRK tables, with a second
// process holding locks the way another station does.
#include "edition61/results/roster.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "edition61/frame/settings_record.h"
#include "edition61/frame/work_tables.h"
#include "platform/text/literal.h"
#include "edition61/results/other_station.h"

namespace fs = std::filesystem;
using namespace velmora;
using namespace velmora::edition61;
using namespace velmora::text::literals;

namespace {


class Roster : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the template has to be a writable char
    // array rather than a string literal; the new folder's path is kept in dir for the table paths
    // below.
    char tmpl[] = "/tmp/vrrosterXXXXXX";
    dir = mkdtemp(tmpl);
    const sys::Status laid = edition61::layOutProgramFolder(dir);
    ASSERT_TRUE(laid) << laid.text;
    // Both work tables are opened through the one engine under the aliases GRP and STD; a null
    // pointer means the open failed, and engine.lastError() then says why.
    grp = engine.open(grpFile(), "GRP", true);
    persons = engine.open(stdFile(), "STD", true);
    ASSERT_TRUE(grp && persons) << engine.lastError();
  }
  void TearDown() override {
    // Every table is closed before the folder is removed, so no file under it is still held open
    // by the engine when remove_all runs.
    engine.closeAll();
    fs::remove_all(dir);
  }
  std::string grpFile() const { return dir + "/WRK/GRP.dbf"; }
  std::string stdFile() const { return dir + "/WRK/STD.dbf"; }

  // Rows written straight into a table, as another station leaves them.
  uint32_t putGroup(const std::string& id, const std::string& name, bool deleted = false) {
    // Append, fill, commit and unlock leave the row written and nothing pending, as another
    // station would leave it; recno is read after the commit and names the new row for go() later.
    EXPECT_TRUE(grp->append());
    grp->set("ID_", id);
    grp->set("NAME_", name);
    // Deleting only marks the row: it keeps its record number and, as the first test shows, its
    // ID_ still counts when the next group number is chosen.
    if (deleted) grp->deleteCurrent();
    grp->commit();
    grp->unlock();
    return grp->recno();
  }
  uint32_t putPerson(const std::string& id, const std::string& group, const std::string& name,
                     bool deleted = false) {
    // The person row carries its own identifier in ID_STD, its group's number in ID_G and the name
    // in STD_; groupMembers and deleteGroup match on ID_G.
    EXPECT_TRUE(persons->append());
    persons->set("ID_STD", id);
    persons->set("ID_G", group);
    persons->set("STD_", name);
    if (deleted) persons->deleteCurrent();
    persons->commit();
    persons->unlock();
    return persons->recno();
  }

  std::string dir;
  dbf::Engine engine;
  dbf::Table* grp = nullptr;
  dbf::Table* persons = nullptr;
};

// A clock standing still at 10:00:00.0 on 5 Feb 2024 that moves only when
// the drawer waits.
struct StillClock {
  // 10 h × 3600 s × 1000 ms = 36,000,000 ms since midnight, which is 10:00:00.0.
  long long ms = 10 * 3600 * 1000;
  int waits = 0;
  // The IdClock gets three callables: a fixed date, the current time read from ms, and a wait that
  // adds the requested duration to ms and counts the call, so a drawn identifier can change only
  // after the code under test waits.
  common::IdClock clock() {
    return {[] { return text::Date{2024, 2, 5}; }, [this] { return std::chrono::milliseconds(ms); },
            [this](std::chrono::milliseconds d) {
              ms += d.count();
              ++waits;
            }};
  }
};

}  // namespace

TEST_F(Roster, NewGroupNumberIsOneAboveTheLargestOfEveryRowDeletedOnesIncluded) {
  struct Case {
    std::vector<std::pair<std::string, bool>> rows;  // ID_, deleted
    std::optional<std::string> next;
  };
  // Each case gives the rows to write and the expected number. For 0007 then 0003 the largest is
  // 7, so "0008" even though the last row holds 0003; once 9999 is present, even in a deleted row,
  // no number is left and nextGroupId returns nullopt.
  const std::vector<Case> cases = {
      {{}, "0001"},
      {{{"0001", false}, {"0002", false}}, "0003"},
      {{{"0001", false}, {"0002", true}}, "0003"},  // the last group deleted: its number stays used
      {{{"0007", false}, {"0003", false}}, "0008"},  // not the last row's number
      {{{"0005", true}}, "0006"},
      {{{"9998", false}}, "9999"},
      {{{"0001", false}, {"9999", true}}, std::nullopt},
  };
  for (const Case& c : cases) {
    // TearDown and SetUp give each case empty tables; without them the rows of earlier cases would
    // raise the largest number for later ones.
    TearDown();
    SetUp();
    for (const auto& [id, deleted] : c.rows) putGroup(id, "g", deleted);
    EXPECT_EQ(nextGroupId(*grp), c.next) << c.rows.size() << " rows";
  }
}

TEST_F(Roster, AddGroupWritesTheNumberAndNameAndIsRefusedBeyond9999) {
  // On an empty table the first group gets "0001", one above no rows at all.
  RosterChange first = addGroup(*grp, "Группа 1"_s);
  ASSERT_TRUE(first.done);
  EXPECT_EQ(first.id, "0001");
  ASSERT_TRUE(grp->go(first.recno));
  EXPECT_EQ(grp->getTrim("ID_"), "0001");
  EXPECT_EQ(grp->getTrim("NAME_"), "Группа 1"_s);
  // The table lock taken for the addition has been released once the row is written.
  EXPECT_FALSE(grp->tableLocked());

  // With 9999 in the table no number remains, so addGroup has to refuse before it appends
  // anything.
  putGroup("9999", "last");
  const uint32_t rows = grp->recordCount();
  RosterChange refused = addGroup(*grp, "more");
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.message, tooManyGroupsMessage());
  EXPECT_EQ(grp->recordCount(), rows) << "no row appended";
  EXPECT_FALSE(grp->tableLocked()) << "the lock is freed on refusal too";
}

TEST_F(Roster, ChangesAreRefusedWhileAnotherStationHoldsTheLock) {
  const uint32_t g1 = putGroup("0001", "one");
  const uint32_t g2 = putGroup("0002", "two");
  const uint32_t p1 = putPerson("AB4036000001", "0001", "Ab");
  // Copied into a std::string so each RosterChange::message below can be compared with it.
  const std::string locked(edition61::lockRefusedMessage());
  const PersonData someone{"Cd", {2024, 1, 1}, ""};

  {
    // While this object is in scope another process holds its lock on GRP; holding() confirms that
    // the lock was really taken before the commands are tried.
    OtherStation other(grpFile());
    ASSERT_TRUE(other.holding());
    EXPECT_EQ(addGroup(*grp, "x").message, locked);
    EXPECT_EQ(renameGroup(*grp, g1, "x").message, locked);
    EXPECT_EQ(grp->recordCount(), 2u);
  }
  {
    OtherStation other(stdFile());
    ASSERT_TRUE(other.holding());
    EXPECT_EQ(addPerson(*grp, g1, *persons, someone).message, locked);
    EXPECT_EQ(editPerson(*persons, "AB4036000001", someone).message, locked);
    // deleteGroup needs the STD lock to count the group's members, so a lock held on STD refuses
    // it even though GRP itself is free.
    EXPECT_EQ(deleteGroup(*grp, *persons, g2).message, locked) << "members are counted under the STD lock";
    EXPECT_EQ(persons->recordCount(), 1u);
  }
  {
    // Here only row g2 is held; deleteGroup must still give back the STD lock it had already taken
    // before it met the held row.
    OtherStation other(grpFile(), g2);
    ASSERT_TRUE(other.holding());
    EXPECT_EQ(deleteGroup(*grp, *persons, g2).message, locked);
    EXPECT_FALSE(persons->tableLocked()) << "the STD lock is given back";
  }
  {
    OtherStation other(stdFile(), p1);
    ASSERT_TRUE(other.holding());
    EXPECT_EQ(deletePerson(*persons, "AB4036000001").message, locked);
  }
  // Nothing changed on the way.
  grp->go(g2);
  EXPECT_FALSE(grp->isDeleted());
  persons->go(p1);
  EXPECT_FALSE(persons->isDeleted());
  EXPECT_EQ(persons->getTrim("STD_"), "Ab");
  // And with the locks gone the same commands go through.
  EXPECT_TRUE(renameGroup(*grp, g1, "uno").done);
  EXPECT_TRUE(deleteGroup(*grp, *persons, g2).done);
  EXPECT_TRUE(deletePerson(*persons, "AB4036000001").done);
}

TEST_F(Roster, GroupDeletionCountsMembersInTheTableNotInAList) {
  const uint32_t g1 = putGroup("0001", "one");
  const uint32_t g2 = putGroup("0002", "two");
  // A member added by another station after this one filled its list.
  {
    // A second engine stands for another station and writes a member straight into STD, so
    // deleteGroup can only find it by reading the table itself.
    dbf::Engine other;
    dbf::Table* t = other.open(stdFile(), "STD", true);
    ASSERT_TRUE(t && t->append());
    t->set("ID_STD", "XY4036000001");
    t->set("ID_G", "0001");
    t->commit();
    t->unlock();
  }
  // g1 has one live member, so the deletion is refused with a message and the group row stays
  // unmarked.
  RosterChange refused = deleteGroup(*grp, *persons, g1);
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.message, "Группа содержит фамилии. Удалять нельзя"_s);
  grp->go(g1);
  EXPECT_FALSE(grp->isDeleted());

  // A deleted person no longer keeps the group.
  putPerson("QQ4036000001", "0002", "gone", true);
  ASSERT_TRUE(deleteGroup(*grp, *persons, g2).done);
  grp->go(g2);
  EXPECT_TRUE(grp->isDeleted());
  EXPECT_FALSE(grp->tableLocked());
  EXPECT_FALSE(persons->tableLocked());
}

TEST_F(Roster, NewPersonGetsAnIdentifierNoRowHoldsDrawnUnderTheLock) {
  const uint32_t g = putGroup("0003", "three");
  // An identifier here is the first two letters of the name followed by digits taken from the
  // clock; the first two draws match rows already present, one live and one deleted, so only the
  // third draw is free.
  StillClock still;
  // The clock's first two draws are held already, one by a deleted row.
  putPerson("Ив"_s + "4036360000", "0001", "a");
  putPerson("Ив"_s + "4036360001", "0001", "b", true);

  RosterChange added = addPerson(*grp, g, *persons, {"  Иванов И.И. "_s, {2024, 2, 1}, "extra"}, still.clock());
  ASSERT_TRUE(added.done) << added.message;
  EXPECT_EQ(added.id, "Ив"_s + "4036360002");
  // There is one wait after each of the two draws that collided, and each wait moves the clock so
  // the next draw gives different digits.
  EXPECT_EQ(still.waits, 2);
  ASSERT_TRUE(persons->go(added.recno));
  EXPECT_EQ(persons->getTrim("ID_STD"), added.id);
  EXPECT_EQ(persons->getTrim("ID_G"), "0003");
  // The name is stored with both its leading and trailing spaces trimmed.
  EXPECT_EQ(persons->getTrim("STD_"), "Иванов И.И."_s);
  EXPECT_EQ(persons->getDate("DATE_BEG"), (text::Date{2024, 2, 1}));
  EXPECT_EQ(persons->getTrim("DOP_"), "extra");
  EXPECT_FALSE(persons->tableLocked());
}

TEST_F(Roster, PersonIsNotAddedToAGroupDeletedMeanwhile) {
  const uint32_t g = putGroup("0001", "one");
  // The group row is only marked deleted, so its recno still exists; addPerson must see the
  // deleted flag, return groupGoneMessage and append nothing.
  ASSERT_TRUE(deleteGroup(*grp, *persons, g).done);
  RosterChange r = addPerson(*grp, g, *persons, {"Ab", {2024, 1, 1}, ""});
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.message, groupGoneMessage());
  EXPECT_EQ(persons->recordCount(), 0u);
}

TEST_F(Roster, MembersFollowTableOrderAndTheGroupPrefix) {
  putPerson("P1", "0001", "Яковлев"_s);
  putPerson("P2", "0002", "Other");
  putPerson("P3", "0001", "Deleted", true);
  putPerson("P4", "0001", "Антонов"_s);
  // These setters act on P4, the row the last putPerson left current, and the commit writes them
  // to the table.
  persons->set("DOP_", "  note ");
  persons->setDate("DATE_BEG", {2023, 9, 1});
  persons->commit();

  // Only live rows with ID_G 0001 are returned, in record order: P1, then P4. P3 is skipped as
  // deleted and P2 belongs to another group, and the numbers 1 and 2 are counted after that
  // filtering.
  std::vector<RosterMember> m = groupMembers(*persons, "0001");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].id, "P1");
  EXPECT_EQ(m[0].number, 1);
  EXPECT_EQ(m[0].name, "Яковлев"_s);
  EXPECT_EQ(m[1].id, "P4");
  EXPECT_EQ(m[1].number, 2);
  // The date is shown as dd.mm.yyyy and the extra text trimmed of its spaces.
  EXPECT_EQ(m[1].date, "01.09.2023");
  EXPECT_EQ(m[1].extra, "note");
  // A group with no rows gives an empty vector rather than an error.
  EXPECT_TRUE(groupMembers(*persons, "0009").empty());
}

TEST_F(Roster, PersonEditAndDeletionFindTheRowByItsIdentifier) {
  putPerson("AB4036000001", "0001", "Ab");
  const uint32_t p2 = putPerson("AB4036000002", "0001", "Ab two");

  // The row is found by its ID_STD, not by its position, and the result reports the record number
  // that was changed.
  RosterChange edited = editPerson(*persons, "AB4036000002", {" New name ", {2020, 5, 6}, "d"});
  ASSERT_TRUE(edited.done);
  EXPECT_EQ(edited.recno, p2);
  persons->go(p2);
  EXPECT_EQ(persons->getTrim("STD_"), "New name");
  EXPECT_EQ(persons->getDate("DATE_BEG"), (text::Date{2020, 5, 6}));

  ASSERT_TRUE(deletePerson(*persons, "AB4036000002").done);
  persons->go(p2);
  EXPECT_TRUE(persons->isDeleted());

  // A row another station deleted: nothing is found and nothing written.
  RosterChange gone = editPerson(*persons, "AB4036000002", {"again", {}, ""});
  EXPECT_TRUE(gone.done);
  EXPECT_EQ(gone.recno, 0u);
  EXPECT_EQ(deletePerson(*persons, "AB4036000002").recno, 0u);
  EXPECT_EQ(deletePerson(*persons, "").recno, 0u) << "an empty identifier matches no row";
  // The first row still holds "Ab", so the edit that found nothing did not write into some other
  // row.
  persons->top();
  EXPECT_EQ(persons->getTrim("STD_"), "Ab");
}
