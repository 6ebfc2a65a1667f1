/*
 * Carries out each roster change on the group table and the person table. Every change makes one
 * lock attempt (whole table or one record) and checks that its row still exists. It then writes
 * through set or appendRecord, commits, frees every lock it took and returns a RosterChange whose
 * message is filled only when refused. New group numbers come from scanning every physical row.
 * New person identifiers come from freeTimeIdentifier, tested against every physical row of the
 * person table. Lookups by identifier use fieldMatches, which matches by prefix.
 */
#include "edition61/results/roster.h"

#include <algorithm>

#include "edition61/frame/settings_record.h"
#include "edition61/frame/table_open.h"
#include "platform/text/literal.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

namespace {

// Refusals always carry done false, record 0 and an empty identifier; only the message differs.
RosterChange refused(std::string_view message) { return {false, std::string(message), 0, {}}; }

// Every physical row, deleted ones included, in record order.
template <typename F>
void forEveryRow(dbf::Table& t, F&& f) {
  // The count is read once, so rows that f appends are not visited; a record that go cannot reach
  // is skipped.
  const uint32_t count = t.recordCount();
  for (uint32_t r = 1; r <= count; ++r)
    if (t.go(r)) f(t);
}

bool locatePerson(dbf::Table& persons, std::string_view id) {
  // An empty identifier would begin every stored one.
  if (id.empty()) return false;
  // Reads and writes that follow a successful locate go to the row it found.
  return persons.locate([&](const dbf::Table& t) { return t.fieldMatches("ID_STD", id); });
}

void writePerson(dbf::Table& persons, const PersonData& p) {
  // Only the name is trimmed; the extra data is stored as given.
  persons.set("STD_", text::trim(p.name));
  persons.setDate("DATE_BEG", p.date);
  persons.set("DOP_", p.extra);
}

}  // namespace

std::string_view groupHasMembersMessage() { return "Группа содержит фамилии. Удалять нельзя"_w; }
std::string_view tooManyGroupsMessage() { return "Номера групп исчерпаны (не более 9999). Группа не добавлена"_w; }
std::string_view groupGoneMessage() { return "Группа удалена на другом рабочем месте"_w; }

std::optional<std::string> nextGroupId(dbf::Table& groups) {
  long long largest = 0;
  forEveryRow(groups, [&](dbf::Table& t) {
    largest = std::max(largest, static_cast<long long>(text::toNumber(t.get("ID_"))));
  });
  // For example, a largest ID_ of 41 gives "0042"; a largest of 9999 gives nullopt.
  if (largest + 1 > kMaxGroupNumber) return std::nullopt;
  return text::zeroPad(largest + 1, 4);
}

std::vector<RosterMember> groupMembers(dbf::Table& persons, std::string_view groupId) {
  std::vector<RosterMember> out;
  persons.evaluate(
      [&](dbf::Table& t) {
        // The running number is the list size before the push, so members are numbered 1, 2, 3 in
        // the order evaluate visits them.
        out.push_back({t.getTrim("ID_STD"), static_cast<int>(out.size()) + 1, text::trim(t.get("STD_")),
                       text::formatDate(t.getDate("DATE_BEG")), text::trim(t.get("DOP_"))});
      },
      [&](const dbf::Table& t) { return t.fieldMatches("ID_G", groupId); });
  return out;
}

RosterChange addGroup(dbf::Table& groups, std::string_view name) {
  // The refusal text comes from changeRefusedMessage for this table.
  if (!groups.lockTable()) return refused(changeRefusedMessage(groups));
  const std::optional<std::string> id = nextGroupId(groups);
  if (!id) {
    groups.unlock();
    return refused(tooManyGroupsMessage());
  }
  // A failed append is reported with the lock-refused message.
  if (!groups.appendRecord([&](dbf::Table& row) { return row.set("ID_", *id) && row.set("NAME_", name); })) {
    groups.unlock();
    return refused(lockRefusedMessage());
  }
  const bool written = groups.commit();
  // Read after commit and before unlock, while the appended row is still current.
  const uint32_t recno = groups.recno();
  groups.unlock();
  if (!written) return refused(writeFailedMessage());
  return {true, {}, recno, *id};
}

RosterChange renameGroup(dbf::Table& groups, uint32_t recno, std::string_view name) {
  if (!groups.lockTable()) return refused(changeRefusedMessage(groups));
  // The group may have been deleted on another station between reading the list and taking the
  // lock.
  if (!groups.go(recno) || groups.isDeleted()) {
    groups.unlock();
    return refused(groupGoneMessage());
  }
  groups.set("NAME_", name);
  const bool written = groups.commit();
  groups.unlock();
  if (!written) return refused(writeFailedMessage());
  return {true, {}, recno, {}};
}

RosterChange deleteGroup(dbf::Table& groups, dbf::Table& persons, uint32_t recno) {
  // Persons are locked first and the group record second. This early return frees persons only,
  // since the group lock was never taken.
  if (!persons.lockTable()) return refused(changeRefusedMessage(persons));
  if (!groups.lockRecord(recno)) {
    persons.unlock();
    return refused(changeRefusedMessage(groups));
  }
  auto release = [&] {
    groups.unlock();
    persons.unlock();
  };
  if (!groups.go(recno) || groups.isDeleted()) {
    release();
    // Reported as done with no message, so the caller refreshes its list instead of showing an
    // error.
    return {true, {}, recno, {}};  // already gone
  }
  const std::string id = groups.getTrim("ID_");
  bool hasMembers = false;
  persons.evaluate([&](dbf::Table&) { hasMembers = true; },
                   [&](const dbf::Table& t) { return t.fieldMatches("ID_G", id); });
  if (hasMembers) {
    release();
    return refused(groupHasMembersMessage());
  }
  // The row is only marked deleted, and nextGroupId still counts it, so its number is never given
  // out again.
  groups.deleteCurrent();
  const bool written = groups.commit();
  release();
  if (!written) return refused(writeFailedMessage());
  return {true, {}, recno, id};
}

RosterChange addPerson(dbf::Table& groups, uint32_t groupRecno, dbf::Table& persons, const PersonData& p,
                       const common::IdClock& clock) {
  if (!persons.lockTable()) return refused(changeRefusedMessage(persons));
  // The group row is checked while the person table is locked, but the group table itself is not
  // locked here.
  if (!groups.go(groupRecno) || groups.isDeleted()) {
    persons.unlock();
    return refused(groupGoneMessage());
  }
  const std::string groupId = groups.getTrim("ID_");
  const std::string name = text::trim(p.name);
  const auto taken = [&](const std::string& id) {
    bool any = false;
    forEveryRow(persons, [&](dbf::Table& t) { any = any || t.getTrim("ID_STD") == id; });
    return any;
  };
  // The identifier is built from the first two bytes of the trimmed name and drawn until `taken`
  // finds no row holding it.
  const std::optional<std::string> id = common::freeTimeIdentifier(name.substr(0, 2), taken, clock);
  // Failing to draw an identifier is also reported as a refused lock.
  if (!id || !persons.appendRecord([&](dbf::Table& row) {
        row.set("ID_STD", *id);
        row.set("ID_G", groupId);
        writePerson(row, p);
        return true;
      })) {
    persons.unlock();
    return refused(lockRefusedMessage());
  }
  const bool written = persons.commit();
  const uint32_t recno = persons.recno();
  persons.unlock();
  if (!written) return refused(writeFailedMessage());
  return {true, {}, recno, *id};
}

RosterChange editPerson(dbf::Table& persons, std::string_view id, const PersonData& p) {
  if (!persons.lockTable()) return refused(changeRefusedMessage(persons));
  if (!locatePerson(persons, id)) {
    persons.unlock();
    // Done with record 0: the lock is freed and nothing is written.
    return {true, {}, 0, std::string(id)};
  }
  writePerson(persons, p);
  const bool written = persons.commit();
  const uint32_t recno = persons.recno();
  persons.unlock();
  if (!written) return refused(writeFailedMessage());
  return {true, {}, recno, std::string(id)};
}

RosterChange deletePerson(dbf::Table& persons, std::string_view id) {
  // The row is found before any lock; only that record is then locked, marked deleted and
  // committed.
  if (!locatePerson(persons, id)) return {true, {}, 0, std::string(id)};
  const uint32_t recno = persons.recno();
  if (!persons.lockRecord(recno)) return refused(changeRefusedMessage(persons));
  persons.deleteCurrent();
  const bool written = persons.commit();
  persons.unlock();
  if (!written) return refused(writeFailedMessage());
  return {true, {}, recno, std::string(id)};
}

}  // namespace velmora::edition61
