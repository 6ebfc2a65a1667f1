// Files in folders that other users may write into (a shared program folder,
// its working folders), reached so that no link and no rename put there
// steers what the program writes: a folder is opened once and held, every
// step below the folder taken as given is opened from the held one without
// following a link, files are created with O_EXCL, opened without following
// a link and checked on the descriptor opened, and their owner and mode are
// changed on that descriptor, never by name afterwards. Every write of the
// program into such a folder goes through these calls, so no caller goes
// back to names.
//
// The rules the calls keep:
//  - A link, a FIFO, a device, a socket or a folder where a file is written,
//    locked or replaced is refused with a status naming it and what it is
//    (Status::refusal); what it leads to never changes.
//  - A regular file of several names (a hard link a user or a backup made)
//    is the folder's file like any other where the system lets a user link
//    only files he may already write (fs.protected_hardlinks, the default):
//    writing it through the folder's name then gives whoever made the other
//    name nothing he did not have. Where the system lets anyone link
//    anything, such a file is refused for writing (it may be anybody's). Its
//    owner or mode is changed only when it is this user's own as well.
//  - A new file gets the program's new-file mode (0666 less the user's mask)
//    and, in a folder the stations share (shared_folder.h), the group the
//    owner's rights; an existing file's mode is never changed by a write,
//    and a file this process did not create never gets the group's rights.
//  - No set-user-ID or set-group-ID bit is ever given to a file (a folder
//    keeps its set-group-ID), and no entry the layer makes or gives a mode
//    is ever writable by others, whatever the user's file mask.
//  - Every failure and refusal names the entry it is about.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/status.h"

namespace velmora::sys {

// An open file descriptor, closed when the object goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Hands the descriptor to the caller, who closes it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

// What an entry of a mode (st_mode) and a number of names (st_nlink) is.
EntryKind entryKindOf(mode_t mode, nlink_t names = 1);

// The path of what the open `fd` is open on, as the system last knew it
// (what a message names); "/proc/self/fd/N" only where /proc cannot tell.
std::string entryNameOf(int fd);

// What the open `fd` (any open, O_PATH included) is: fstat.
Status examine(int fd, struct stat& st);
// Gives the entry open at `fd` (any open, O_PATH included) an owner and a
// group (-1 keeps either) and a mode (as givenMode gives it). A regular file
// of several names is refused unless severalNamesAllowed lets this user
// change it.
Status setOwnerAndMode(int fd, uid_t owner, gid_t group, mode_t mode);
Status setMode(int fd, mode_t mode);

// The mode of the program's new files: 0666 less the process's file mask
// (read without changing the mask, so no other thread sees it changed), and
// never writable by others.
mode_t newFileMode();
// The mode an entry is given: without the set-user-ID and set-group-ID bits
// (a folder keeps its set-group-ID) and without the others' write bit.
mode_t givenMode(mode_t mode, bool folder);

// What is done to a regular file of several names through one of them.
enum class ThroughName {
  Write,       // its bytes (or its attributes) written
  ChangeMode,  // its owner, group or mode changed
};
// Whether the system lets a user give a second name only to a file he owns
// or may read and write (fs.protected_hardlinks is 1): read from /proc each
// time it is asked; false where it cannot be read.
bool hardLinksProtected();
// Whether `use` may be done through a name to the regular file `st` that
// has several names, by the user `user`: a write where `linksProtected`
// (whoever made the other name could write the file himself); a change of
// owner or mode where besides the file is the user's own (no other user's
// file changes its rights).
bool severalNamesAllowed(const struct stat& st, ThroughName use, bool linksProtected, uid_t user);

// Folders below which the program follows no link, whatever the call: the
// program folder and the results folder, which other users may write into.
// A path given to the file services (AtomicWriter, writeWholeFile, copyFile,
// FileLock, ...) that lies below such a folder is reached from it step by
// step without following a link; any other path's folder is taken as given
// (the user's own folders) and only its last step is checked. Whole-file
// reads (files.h) of a path below a guarded folder follow no link either,
// so nothing private is read through a link into a file others can read.
// Names are disk names; the folder itself is taken as given. Paths are
// compared as spelled out in full: a relative path is taken from the
// working folder, and "." steps, doubled "/" and ".." steps are resolved
// in the text alone, without looking at what the steps are. A path below
// several guarded folders (a results folder inside the program folder) is
// walked from the outermost one.
void guardFolder(const std::string& folder);
void releaseFolder(const std::string& folder);
// Whether `path` (a disk name) lies below a guarded folder.
bool isGuarded(const std::string& path);
// `path` spelled out in full as the guard compares it: absolute (a relative
// path joined to the working folder's path), without "." steps, doubled or
// final "/", and with each ".." taking away the step before it.
std::string spelledOut(const std::string& path);

// What stopped the walk to a folder or a file.
enum class PlainStep {
  Ok,
  Missing,   // an entry on the way does not exist
  Link,      // an entry on the way, or the file itself, is a symbolic link
  NotPlain,  // an entry is not a folder (on the way) or not a regular file (at the end)
};

class HeldFolder {
 public:
  HeldFolder() = default;
  HeldFolder(HeldFolder&&) noexcept = default;
  HeldFolder& operator=(HeldFolder&&) noexcept = default;

  // Opens `base` (program text) as it is, then each "/"-separated step of
  // `below` without following a link. With `create` a missing last step is
  // made as makeFolder makes it (never writable by others, in a shared
  // folder with the group's rights). `stoppedAt` gets the path (program
  // text) of the entry that stopped the walk.
  static HeldFolder open(const std::string& base, std::string_view below, PlainStep* why = nullptr,
                         std::string* stoppedAt = nullptr, bool create = false);
  // The same for disk names, where `create` makes each missing step; the
  // status says what stopped the walk (a refusal naming a link, or the
  // errno).
  static HeldFolder openDisk(const std::string& base, std::string_view below, Status* status,
                             bool create = false);
  // The folder `folder` (a disk name): below a guarded folder reached
  // without following a link, else taken as given; with `create` each
  // missing step is made.
  static HeldFolder of(const std::string& folder, Status* status, bool create = false);
  // The folder of the file `path` (a disk name) as `of` takes it; `name`
  // gets the file's name in it. A path that ends in "/", ".", ".." or
  // nothing names no file (EINVAL).
  static HeldFolder ofFile(const std::string& path, std::string& name, Status* status);

  bool ok() const { return fd_.ok(); }
  int fd() const { return fd_.get(); }
  // The folder as the caller named it, ending with "/": as the disk spells
  // it, and as a program text.
  const std::string& disk() const { return disk_; }
  std::string text() const;
  // The path of the entry `name` (a disk name) of the folder, as the disk
  // spells it: what a message names.
  std::string pathOf(std::string_view name) const;

  // The folder `name` of this folder, no link followed; with `create` made
  // when missing (makeFolder's rights).
  HeldFolder child(const std::string& name, Status* status = nullptr, bool create = false) const;

  // The entry `name` of the folder without regard to case (an exact match
  // first): its name as the disk spells it, or none.
  std::optional<std::string> findEntry(std::string_view name) const;
  // The names (disk names) of the folder's entries, "." and ".." left out.
  // A folder that cannot be read to its end gives what was read, and
  // `status` says why.
  std::vector<std::string> entries(Status* status = nullptr) const;
  // What the entry `diskName` of the folder is, without following a link.
  PlainStep entryKind(const std::string& diskName) const;
  EntryKind kindOf(const std::string& diskName) const;
  // Whether the folder is one the stations share (set-group-ID and
  // group-writable), read on the held folder.
  bool isShared() const;
  // The permission bits `mode` as a file made in this folder gets them: in
  // a folder the stations share, with the group's rights beside the owner's.
  mode_t modeHere(mode_t mode) const;
  // A path that reaches the entry `diskName` through this open folder
  // (program text): what it names can't be moved elsewhere by a link on the
  // way, and the file system calls on it still refuse a link at its end
  // only when they say so.
  std::string heldPath(std::string_view diskName) const;
  // Opens the regular file `diskName` of the folder for reading, refusing a
  // link: the descriptor, or -1.
  int openFile(const std::string& diskName) const;

  // Makes the file `name` (O_CREAT|O_EXCL, no link followed), open for
  // reading and writing, with `mode` (and the group's rights in a shared
  // folder). EEXIST when any entry has the name.
  Status createFile(const std::string& name, Descriptor& out, mode_t mode = newFileMode()) const;
  enum class IfMissing { Fail, Create };
  // Opens the file `name` for reading and writing: only a regular file of
  // one name is taken, anything else is refused without being opened for
  // writing. With Create a missing one is made by createFile (`created`
  // says so); a name that comes and goes meanwhile is tried a few times.
  // Never changes the mode of a file it did not create.
  Status openForWriting(const std::string& name, Descriptor& out, IfMissing ifMissing = IfMissing::Fail,
                        bool* created = nullptr) const;
  // Opens the regular file `name` for reading (a link refused; `size` gets
  // its size).
  Status openForReading(const std::string& name, Descriptor& out, std::uint64_t* size = nullptr) const;
  // Opens the entry `name` itself without following a link (O_PATH): to be
  // examined and given an owner and a mode.
  Status openEntry(const std::string& name, Descriptor& out) const;

  // How `replace` writes a whole file.
  struct Replace {
    bool flush = true;          // data and folder entry on the disk before it returns
    bool overwrite = true;      // false: fails with EEXIST where the name is taken
    std::optional<mode_t> mode; // the file's mode; none: the target's or the new-file mode
  };
  // Writes the file `name` whole through a temporary file of this folder
  // renamed over it (AtomicWriter): `bytes`, or the whole content of the
  // open regular file `sourceFd`. A target that is a link, a FIFO, a device,
  // a socket or a folder is refused and left as it is.
  Status replace(const std::string& name, std::string_view bytes, const Replace& how) const;
  Status replace(const std::string& name, std::string_view bytes) const { return replace(name, bytes, Replace{}); }
  Status replaceFrom(const std::string& name, int sourceFd, const Replace& how) const;
  // replaceFrom for a copy brought in: a new file gets the program's
  // new-file mode, never the source's; a replaced one keeps its own.
  // Without `overwrite` an existing entry stays (EEXIST).
  Status copyIn(int sourceFd, const std::string& diskName, bool overwrite) const;

  // Copies the regular file `name` of `source` (opened there without
  // following a link) under the same name into this folder through
  // replaceFrom: the copy keeps the file's permission bits (and in a shared
  // folder gets the group's rights beside the owner's). Without `overwrite`
  // an existing entry stays (EEXIST).
  Status copyFrom(const HeldFolder& source, const std::string& name, bool overwrite) const;

  // Makes the folder `name` (`mode` less the mask and the others' write
  // bit; in a shared folder the group's rights, given on the new folder's
  // descriptor); EEXIST when any entry has the name. `made` gets the folder
  // made, held: opened without following a link and found a folder of this
  // user's; anything else put at the name meanwhile is refused, naming it.
  Status makeFolder(const std::string& name, HeldFolder* made = nullptr, mode_t mode = 0777) const;
  // Removes the entry `name` (a link itself, never what it leads to), or the
  // empty folder `name`.
  Status remove(const std::string& name) const;
  Status removeFolder(const std::string& name) const;
  // Removes the folder `name` with everything in it, each folder opened from
  // the one above it without following a link (a link in it is removed as a
  // name). Only the folder whose device and inode `expected` gives (from
  // fstat), when given, is removed.
  Status removeTree(const std::string& name, const struct stat* expected = nullptr) const;
  // Renames the entry `from` of this folder to `to` of `target` (this
  // folder when none), replacing a file there.
  Status rename(const std::string& from, const std::string& to, const HeldFolder* target = nullptr) const;

 private:
  // Opens `base` as given and walks `below` from it; `stoppedAt` gets the
  // path of the last entry tried.
  enum class Create { None, Last, Every };
  static HeldFolder walk(const std::string& base, std::string_view below, Create create, Status& status,
                         std::string& stoppedAt);

  Descriptor fd_;
  std::string disk_;
};

}  // namespace velmora::sys
