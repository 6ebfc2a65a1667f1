// The groups and persons roster: WRK/GRP (ID_, NAME_) and WRK/STD (ID_STD,
// ID_G, STD_, DATE_BEG, DOP_). Each change locks only for the write itself,
// one attempt, and reports a refused lock or a failed write with its
// message; the windows that call these show what comes back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/identifier.h"
#include "platform/dbf/dbf.h"
#include "platform/text/strings.h"

namespace velmora::edition61 {

// Group numbers have four digits.
inline constexpr int kMaxGroupNumber = 9999;

// The number of the next group: one above the largest ID_ over every row,
// rows marked deleted included (their numbers may still name the group in
// stored results), as four digits with leading zeros. nullopt when that
// would be more than 9999. Read it under the table lock.
std::optional<std::string> nextGroupId(dbf::Table& groups);

// One person of a group as the members list shows it.
struct RosterMember {
  std::string id;     // ID_STD as stored (trailing blanks cut)
  int number = 0;     // running number in table order, from 1
  std::string name;   // STD_ trimmed
  std::string date;   // DATE_BEG as dd.mm.yyyy
  std::string extra;  // DOP_ trimmed
};

// The visible persons whose ID_G begins with the group's ID_, in table order.
std::vector<RosterMember> groupMembers(dbf::Table& persons, std::string_view groupId);

// What a change did. `message` (windows-1251) is set when nothing was done
// and the user is to be told why.
struct RosterChange {
  bool done = false;
  std::string message;
  uint32_t recno = 0;  // the row written
  std::string id;      // the new group's ID_ or the new person's ID_STD
};

// Adds a group under a whole-table lock of GRP.
RosterChange addGroup(dbf::Table& groups, std::string_view name);
// Renames the group at `recno` under a whole-table lock of GRP.
RosterChange renameGroup(dbf::Table& groups, uint32_t recno, std::string_view name);

// Deletes the group at `recno` when no person belongs to it. The members are
// counted in STD (not taken from a list that may be stale) while STD is
// locked whole, so no person can be added to the group meanwhile, and the
// group's row is record-locked.
RosterChange deleteGroup(dbf::Table& groups, dbf::Table& persons, uint32_t recno);

struct PersonData {
  std::string name;   // as entered; stored trimmed
  text::Date date;
  std::string extra;
};

// Adds a person to the group at `groupRecno` under a whole-table lock of
// STD. The identifier is drawn again under the lock until no row of STD
// (deleted ones included) has it. Refused when the group was deleted
// meanwhile.
RosterChange addPerson(dbf::Table& groups, uint32_t groupRecno, dbf::Table& persons, const PersonData& p,
                       const common::IdClock& clock = common::stationClock());

// Updates the first person whose ID_STD begins with `id`, under a
// whole-table lock of STD. done with recno 0 when no row has it any more
// (another station deleted it): nothing is written then.
RosterChange editPerson(dbf::Table& persons, std::string_view id, const PersonData& p);

// Marks the first person whose ID_STD begins with `id` deleted, under a
// record lock of that row. done with recno 0 when no row has it.
RosterChange deletePerson(dbf::Table& persons, std::string_view id);

// Messages.
std::string_view groupHasMembersMessage();  // "Группа содержит фамилии. Удалять нельзя"
std::string_view tooManyGroupsMessage();
std::string_view groupGoneMessage();

}  // namespace velmora::edition61
