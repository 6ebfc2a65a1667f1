// The owners, groups and modes of a program folder laid out for the members
// of the stations' group, and among them the authors' group (the README's
// "Who owns what"): who writes what, entry by entry. Members of the
// stations' group who are not authors are pupils: they write what taking a
// test writes and only read the rest. Without an authors' group every
// station's user is an author.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string_view>

namespace velmora::layout {

struct Groups {
  gid_t stations = 0;
  gid_t authors = 0;  // the stations' group when there is no authors' group
  bool withPupils() const { return authors != stations; }
};

// A part of the folder: one of the folders the layout makes below the
// program folder and what is in it.
struct Part {
  gid_t group = 0;          // the group whose members write there
  bool pupilsRead = false;  // pupils read it and own nothing in it
};

struct Rights {
  uid_t owner = 0;  // kKeepOwner: as it is
  gid_t group = 0;
  mode_t mode = 0;
};
inline constexpr uid_t kKeepOwner = static_cast<uid_t>(-1);

// The program folder itself: root's, the stations' group's, 2755, so no
// station's user can make, remove or replace an entry at its top.
Rights programFolderRights(const Groups& groups);

// A regular file at the top, by its name (without regard to case) and its
// mode: the files the stations write in place are the group's that writes
// them; every other (the programs, the modules, the icon, the installation
// values) is root's alone, readable by all.
Rights topFileRights(const Groups& groups, std::string_view name, mode_t mode);

// What becomes of an entry `name` at the top that is none of the folders
// the layout makes, from what it is (`st`, not following a link). Nothing
// at the top may be a station's user's or writable by one, since the
// programs and the toolkit they run on read what is beside them:
//  - Give: a file the programs keep there (the stations' files, the
//    installation values), or any other file of root's: topFileRights;
//  - Keep: a folder of root's that no one else may enter (a set-aside
//    folder of an earlier layout): as it is;
//  - LeaveNamed: a file the programs keep there that is anything but a
//    file of one name: as it is, named, so the administrator sees to it;
//  - SetAside: anything else (a user's file or folder, a link, a pipe, a
//    folder others may enter): moved whole, under its name, into a folder
//    of root's that no one else may enter, and named.
enum class AtTop { Give, Keep, LeaveNamed, SetAside };
AtTop atTop(std::string_view name, const struct stat& st);

// The part of a folder the layout makes, by its path below the program
// folder ("WRK", "DOCUM/STD"); none for any other folder.
std::optional<Part> laidOutFolder(const Groups& groups, std::string_view path);
// The rights of such a folder itself.
Rights laidOutFolderRights(const Part& part);

// The part a file `name` of the folder `folder` (a path below the program
// folder) of part `part` belongs to: the tables at WRK that taking a test
// writes are the stations' in the authors' WRK.
Part partOfFile(const Groups& groups, const Part& part, std::string_view folder, std::string_view name);

// What a file or a folder made in a part gets, from what it is (`st`): the
// group's write right where its owner has one (a file the program made
// read-only stays read-only), the right to enter a folder, no set-user-ID
// or set-group-ID bit on a file, the set-group-ID bit on a folder.
Rights entryRights(const Part& part, const struct stat& st);

}  // namespace velmora::layout
