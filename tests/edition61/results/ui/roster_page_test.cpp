// The roster page offscreen: groups and persons added, edited and deleted
// through the context menus, with the forms and messages answered, and with
// another station holding the locks.
#include "edition61/results/other_station.h"
#include "settings_fixture.h"

using namespace velmora;
using namespace velmora::text::literals;

namespace {

// One row as read back from disk, deleted flag included, because rowsOf visits every record.
struct Row {
  std::string id, group, name;
  bool deleted;
};

std::vector<Row> rowsOf(const std::string& file, const std::string& idField, const std::string& groupField,
                        const std::string& nameField) {
  // A fresh engine reads what is on disk, apart from the dialog's own engine and whatever it still
  // holds.
  dbf::Engine e;
  dbf::Table* t = e.open(file, "T", true);
  std::vector<Row> out;
  // A table that cannot be opened gives an empty vector, so the size assertions fail instead of
  // the test crashing.
  if (!t) return out;
  // Record numbers start at 1; visiting each one with go() includes the deleted rows that a plain
  // walk might skip.
  for (uint32_t r = 1; r <= t->recordCount(); ++r) {
    t->go(r);
    out.push_back({t->getTrim(idField), groupField.empty() ? "" : t->getTrim(groupField),
                   t->getTrim(nameField), t->isDeleted()});
  }
  return out;
}

}  // namespace

class RosterPage : public SettingsDialog {
 protected:
  // GRP rows have no group field, and the empty name makes rowsOf leave that column blank.
  std::vector<Row> groups() { return rowsOf(wrk("GRP"), "ID_", "", "NAME_"); }
  std::vector<Row> persons() { return rowsOf(wrk("STD"), "ID_STD", "ID_G", "STD_"); }
  // A row written straight into a table, as another station leaves it.
  void putRow(const std::string& table, const std::vector<std::pair<std::string, std::string>>& fields,
              bool deleted = false) {
    dbf::Engine e;
    dbf::Table* t = e.open(wrk(table), table, true);
    ASSERT_TRUE(t && t->append());
    for (const auto& [name, value] : fields) t->set(name, value);
    if (deleted) t->deleteCurrent();
    t->commit();
  }
  bool menu(const std::string& item) { return d.chooseMenu("WinParam", item); }
  std::vector<std::string> gridRow(int row) {
    std::vector<std::string> cells;
    // Columns 2–5 of Grid2 hold the number, name, date and extra text, in the order the
    // expectations below use.
    for (int c = 2; c <= 5; ++c) cells.push_back(gui::findControl("WinParam", "Grid2")->cell(row, c));
    return cells;
  }
};

TEST_F(RosterPage, GroupsAndPersonsAreAddedEditedAndDeleted) {
  const std::string today = text::formatDate(text::today());
  runDialog([&] {
    // answerForm and answerMessage queue replies for the next form or message box, so each one is
    // set up before the command that shows it; index 2 of Tab_1 is the roster page.
    ASSERT_TRUE(d.choose("WinParam", "Tab_1", 2));
    answerForm({"Группа А"_s});
    ASSERT_TRUE(menu("mnuGrpAdd"));
    answerForm({"B"});
    ASSERT_TRUE(menu("mnuGrpAdd"));
    EXPECT_EQ(read("Grid1", "rowcount"), "2");
    // Reading Grid1 with no property gives its current row, so the group just added is the one
    // selected.
    EXPECT_EQ(read("Grid1"), "2") << "the new group is selected";
    EXPECT_EQ(text::trimRight(read("lblGr", "caption")), "Состав группы B"_s);

    ASSERT_TRUE(d.choose("WinParam", "Grid1", 1));
    EXPECT_EQ(text::trimRight(read("lblGr", "caption")), "Состав группы Группа А"_s);
    // The date is left empty, and the grid row below shows today's date for it.
    answerForm({" Петров П.П. "_s, "", "first"});
    ASSERT_TRUE(menu("mnuStdAdd"));
    answerForm({"Сидоров"_s, "01.09.2023", ""});
    ASSERT_TRUE(menu("mnuStdAdd"));
    ASSERT_EQ(read("Grid2", "rowcount"), "2");
    // The grid shows the name as it was typed, spaces included, while the table keeps it trimmed,
    // as the check on p[0] shows.
    EXPECT_EQ(gridRow(1), (std::vector<std::string>{"1", " Петров П.П. "_s, today, "first"}));
    EXPECT_EQ(gridRow(2), (std::vector<std::string>{"2", "Сидоров"_s, "01.09.2023", ""}));

    // Edit the second person, delete the first: the numbers keep their gap.
    ASSERT_TRUE(d.choose("WinParam", "Grid2", 2));
    answerForm({"Сидоров С."_s, "02.09.2023", "moved"});
    ASSERT_TRUE(menu("mnuStdEdit"));
    EXPECT_EQ(gridRow(2), (std::vector<std::string>{"2", "Сидоров С."_s, "02.09.2023", "moved"}));
    ASSERT_TRUE(d.choose("WinParam", "Grid2", 1));
    ASSERT_TRUE(menu("mnuStdDel"));
    ASSERT_EQ(read("Grid2", "rowcount"), "1");
    // The remaining person keeps number 2; the grid is not renumbered after the deletion.
    EXPECT_EQ(gridRow(1)[0], "2");

    // A group with a member stays; a group without members goes at once.
    answerMessage();
    ASSERT_TRUE(menu("mnuGrpDel"));
    // Group 2 is renamed and then deleted at once, because it has no members.
    ASSERT_TRUE(d.choose("WinParam", "Grid1", 2));
    answerForm({"Bee"});
    ASSERT_TRUE(menu("mnuGrpEdit"));
    ASSERT_TRUE(menu("mnuGrpDel"));
    EXPECT_EQ(read("Grid1", "rowcount"), "1");

    // A cancelled form changes nothing.
    answerForm({"ignored"}, true);
    ASSERT_TRUE(menu("mnuGrpAdd"));
    EXPECT_EQ(read("Grid1", "rowcount"), "1");
  });
  // Across the whole run the only message shown was the refusal to delete a group that has
  // members.
  EXPECT_EQ(messages, std::vector<std::string>{"Группа содержит фамилии. Удалять нельзя"_s});
  std::vector<Row> g = groups();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].id, "0001");
  EXPECT_EQ(g[0].name, "Группа А"_s);
  EXPECT_FALSE(g[0].deleted);
  EXPECT_EQ(g[1].id, "0002");
  EXPECT_EQ(g[1].name, "Bee");
  EXPECT_TRUE(g[1].deleted);

  std::vector<Row> p = persons();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].name, "Петров П.П."_s) << "stored trimmed";
  // The identifier starts with the first two letters of the trimmed name and is 12 characters
  // long.
  EXPECT_EQ(p[0].id.substr(0, 2), "Пе"_s);
  EXPECT_EQ(p[0].id.size(), 12u);
  EXPECT_TRUE(p[0].deleted);
  EXPECT_EQ(p[1].name, "Сидоров С."_s);
  EXPECT_EQ(p[1].group, "0001");
  EXPECT_NE(p[0].id, p[1].id);
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(RosterPage, AfterTheLastGroupIsDeletedItsNumberIsNotGivenAgain) {
  runDialog([&] {
    // The group is deleted right after it is added; its row stays marked, so 0001 is still used
    // and the next group gets 0002.
    answerForm({"one"});
    ASSERT_TRUE(menu("mnuGrpAdd"));
    ASSERT_TRUE(menu("mnuGrpDel"));
    answerForm({"two"});
    ASSERT_TRUE(menu("mnuGrpAdd"));
  });
  std::vector<Row> g = groups();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[1].id, "0002");
  EXPECT_EQ(g[1].name, "two");
}

TEST_F(RosterPage, EveryWriteIsRefusedWhileAnotherStationHoldsItsLock) {
  putRow("GRP", {{"ID_", "0001"}, {"NAME_", "one"}});
  putRow("STD", {{"ID_STD", "AB4036000001"}, {"ID_G", "0001"}, {"STD_", "Ab"}});
  runDialog([&] {
    ASSERT_TRUE(d.choose("WinParam", "Tab_1", 2));
    ASSERT_EQ(read("Grid2", "rowcount"), "1");
    ASSERT_TRUE(d.choose("WinParam", "Grid2", 1));
    {
      // Each refused command shows one message, so one answerMessage is queued for every menu
      // command.
      OtherStation other(wrk("GRP"));
      ASSERT_TRUE(other.holding());
      answerForm({"two"});
      answerMessage();
      ASSERT_TRUE(menu("mnuGrpAdd"));
      answerForm({"renamed"});
      answerMessage();
      ASSERT_TRUE(menu("mnuGrpEdit"));
    }
    {
      OtherStation other(wrk("STD"));
      ASSERT_TRUE(other.holding());
      answerForm({"Cd", "", ""});
      answerMessage();
      ASSERT_TRUE(menu("mnuStdAdd"));
      answerForm({"Ab two", "", ""});
      answerMessage();
      ASSERT_TRUE(menu("mnuStdEdit"));
    }
    {
      // Only STD record 1, the one person, is held, so deleting that person is refused.
      OtherStation other(wrk("STD"), 1);
      ASSERT_TRUE(other.holding());
      answerMessage();
      ASSERT_TRUE(menu("mnuStdDel"));
    }
    EXPECT_EQ(read("Grid2", "rowcount"), "1");
    EXPECT_EQ(gui::findControl("WinParam", "Grid2")->cell(1, 3), "Ab");
    EXPECT_EQ(read("Grid1", "rowcount"), "1");
  });
  // Five commands were tried and five identical refusals were shown; the tables read back
  // afterwards are unchanged.
  EXPECT_EQ(messages, std::vector<std::string>(5, "Операция заблокирована. Повторите"_s));
  EXPECT_EQ(groups().size(), 1u);
  EXPECT_EQ(groups()[0].name, "one");
  ASSERT_EQ(persons().size(), 1u);
  EXPECT_EQ(persons()[0].name, "Ab");
  EXPECT_FALSE(persons()[0].deleted);
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(RosterPage, NoGroupNumberIsLeftBeyond9999) {
  // The only group row is 9999 and deleted: the grid is empty, yet no number is left for a new
  // group.
  putRow("GRP", {{"ID_", "9999"}, {"NAME_", "last"}}, true);
  runDialog([&] {
    EXPECT_EQ(read("Grid1", "rowcount"), "0");
    answerForm({"more"});
    answerMessage();
    ASSERT_TRUE(menu("mnuGrpAdd"));
    EXPECT_EQ(read("Grid1", "rowcount"), "0");
    // Commands that need a selection do nothing without one.
    ASSERT_TRUE(menu("mnuStdAdd"));
    ASSERT_TRUE(menu("mnuGrpDel"));
  });
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(groups().size(), 1u);
  EXPECT_TRUE(d.faults().empty());
}
