#include "platform/sys/held_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/sys/atomic_writer.h"
#include "platform/sys/guarded_folders.h"
#include "platform/sys/paths.h"
#include "platform/sys/shared_folder.h"
#include "platform/text/cp1251.h"

namespace velmora::sys {

namespace {


// A name of one step that stays in its folder.
bool isOneStep(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

Status badName(std::string_view name) {
  return Status::systemFailure("no name of an entry in the folder: " + std::string(name), EINVAL);
}

// The name by which the process reaches what its descriptor `fd` is open on.
std::string selfName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A folder held by no descriptor: the entry `name` wanted in it is named.
Status notOpen(std::string_view name) {
  return Status::systemFailure("the folder of " + std::string(name) + " is not open", EBADF);
}

const char* kindWords(EntryKind kind) {
  switch (kind) {
    case EntryKind::Link: return "a symbolic link";
    case EntryKind::Folder: return "a folder";
    case EntryKind::Fifo: return "a named pipe";
    case EntryKind::Device: return "a device";
    case EntryKind::Socket: return "a socket";
    case EntryKind::HardLinked: return "a file of several names";
    case EntryKind::Regular: return "a regular file";
    default: return "no regular file";
  }
}

int kindError(EntryKind kind) {
  switch (kind) {
    case EntryKind::Link: return ELOOP;
    case EntryKind::Folder: return EISDIR;
    case EntryKind::HardLinked: return EMLINK;
    default: return EINVAL;
  }
}

}  // namespace

Status Status::refusal(std::string entry, EntryKind kind) {
  Status s = failure(SysCode::Refused, entry + " is " + kindWords(kind), kindError(kind));
  s.entry = std::move(entry);
  s.entryKind = kind;
  return s;
}

void Descriptor::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

EntryKind entryKindOf(mode_t mode, nlink_t names) {
  if (S_ISREG(mode)) return names > 1 ? EntryKind::HardLinked : EntryKind::Regular;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISLNK(mode)) return EntryKind::Link;
  if (S_ISFIFO(mode)) return EntryKind::Fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return EntryKind::Device;
  if (S_ISSOCK(mode)) return EntryKind::Socket;
  return EntryKind::Other;
}

std::string entryNameOf(int fd) {
  const std::string self = selfName(fd);
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink(self.c_str(), buf.data(), buf.size());
  // Too long a path, or no /proc: the descriptor's own name says at least
  // that it is this process's.
  if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return self;
  return std::string(buf.data(), static_cast<std::size_t>(n));
}

Status examine(int fd, struct stat& st) {
  if (::fstat(fd, &st) != 0) {
    const int error = errno;  // before entryNameOf's own calls
    return Status::systemFailure("the entry cannot be examined: " + entryNameOf(fd), error);
  }
  return Status::success();
}

mode_t givenMode(mode_t mode, bool folder) {
  return (mode & 07777) & ~(folder ? mode_t(S_ISUID) : mode_t(S_ISUID | S_ISGID)) & ~mode_t(S_IWOTH);
}

bool hardLinksProtected() {
  // Read each time: it is asked only of a file of several names, and an
  // administrator who turns the protection off is obeyed at once.
  FILE* f = std::fopen("/proc/sys/fs/protected_hardlinks", "re");
  if (!f) return false;
  int value = 0;
  const bool read = std::fscanf(f, "%d", &value) == 1;
  std::fclose(f);
  return read && value == 1;
}

bool severalNamesAllowed(const struct stat& st, ThroughName use, bool linksProtected, uid_t user) {
  if (!linksProtected) return false;
  return use == ThroughName::Write || st.st_uid == user;
}

Status setOwnerAndMode(int fd, uid_t owner, gid_t group, mode_t mode) {
  struct stat st {};
  if (Status seen = examine(fd, st); !seen) return seen;
  if (S_ISLNK(st.st_mode)) return Status::refusal(entryNameOf(fd), EntryKind::Link);
  // A second name of a file of another user's (a hard link to it) would
  // carry the change to that file.
  if (S_ISREG(st.st_mode) && st.st_nlink > 1 &&
      !severalNamesAllowed(st, ThroughName::ChangeMode, hardLinksProtected(), ::geteuid()))
    return Status::refusal(entryNameOf(fd), EntryKind::HardLinked);
  mode = givenMode(mode, S_ISDIR(st.st_mode));
  if ((owner != static_cast<uid_t>(-1) || group != static_cast<gid_t>(-1)) &&
      ::fchownat(fd, "", owner, group, AT_EMPTY_PATH) != 0) {
    const int error = errno;
    return Status::systemFailure("the owner cannot be changed: " + entryNameOf(fd), error);
  }
  // fchmod takes no O_PATH descriptor; its /proc name does, and names this
  // very entry whatever is put at its path meanwhile.
  if (::fchmod(fd, mode) != 0 && (errno != EBADF || ::chmod(selfName(fd).c_str(), mode) != 0)) {
    const int error = errno;
    return Status::systemFailure("the mode cannot be changed: " + entryNameOf(fd), error);
  }
  return Status::success();
}

Status setMode(int fd, mode_t mode) {
  return setOwnerAndMode(fd, static_cast<uid_t>(-1), static_cast<gid_t>(-1), mode);
}

mode_t newFileMode() {
  // The mask is read from /proc so that it is never changed, not even for a
  // moment, while other threads may create files. Where /proc has no such
  // line it is read once by setting it back.
  static const mode_t mask = [] {
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
      char line[256];
      while (std::fgets(line, sizeof line, f)) {
        unsigned int m = 0;
        if (std::sscanf(line, "Umask: %o", &m) == 1) {
          std::fclose(f);
          return static_cast<mode_t>(m);
        }
      }
      std::fclose(f);
    }
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  return 0666 & ~mask & ~mode_t(S_IWOTH);
}


HeldFolder HeldFolder::walk(const std::string& base, std::string_view below, Create create, Status& status,
                            std::string& stoppedAt) {
  HeldFolder f;
  stoppedAt = base.empty() ? std::string(".") : base;
  f.fd_.reset(::open(stoppedAt.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!f.fd_.ok()) {
    status = Status::systemFailure("the folder cannot be opened: " + stoppedAt, errno);
    return f;
  }
  f.disk_ = stoppedAt;
  if (f.disk_.back() != '/') f.disk_ += '/';
  const std::vector<std::string> steps = stepsOf(below);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    stoppedAt = f.pathOf(steps[i]);
    const bool make = create == Create::Every || (create == Create::Last && i + 1 == steps.size());
    f = f.child(steps[i], &status, make);
    if (!f.ok()) return f;
  }
  status = Status::success();
  return f;
}

HeldFolder HeldFolder::openDisk(const std::string& base, std::string_view below, Status* status, bool create) {
  Status why;
  std::string at;
  HeldFolder f = walk(base, below, create ? Create::Every : Create::None, why, at);
  if (status) *status = std::move(why);
  return f;
}

HeldFolder HeldFolder::open(const std::string& base, std::string_view below, PlainStep* why,
                            std::string* stoppedAt, bool create) {
  Status status;
  std::string at;
  HeldFolder f = walk(diskName(base), diskName(below), create ? Create::Last : Create::None, status, at);
  if (why) {
    if (status.ok()) *why = PlainStep::Ok;
    else if (status.entryKind == EntryKind::Link) *why = PlainStep::Link;
    else *why = status.error == ENOENT ? PlainStep::Missing : PlainStep::NotPlain;
  }
  if (stoppedAt && !status.ok()) *stoppedAt = programName(at);
  return f;
}

HeldFolder HeldFolder::of(const std::string& folder, Status* status, bool create) {
  const std::string whole = withoutFinalSlash(folder);
  if (auto part = guardedPart(whole)) {
    HeldFolder f = openDisk(part->first, part->second, status, create);
    // Messages name the folder as the caller spelled it.
    if (f.ok()) f.disk_ = whole == "/" ? whole : whole + "/";
    return f;
  }
  // A folder of the user's own, taken as given; with `create` each missing
  // step is made in the folder above it.
  Status opened;
  HeldFolder f = openDisk(folder, "", &opened);
  if (!f.ok() && create && opened.error == ENOENT && whole != "/" && whole != ".") {
    const HeldFolder parent = of(folderOf(whole), &opened, true);
    if (parent.ok()) f = parent.child(baseNameOf(whole), &opened, true);
  }
  if (status) *status = std::move(opened);
  return f;
}

HeldFolder HeldFolder::ofFile(const std::string& path, std::string& name, Status* status) {
  name = baseNameOf(path);
  if (!isOneStep(name)) {
    if (status) *status = badName(path);
    return {};
  }
  return of(folderOf(path), status);
}

std::string HeldFolder::text() const { return programName(disk_); }

std::string HeldFolder::pathOf(std::string_view name) const { return disk_ + std::string(name); }

HeldFolder HeldFolder::child(const std::string& name, Status* status, bool create) const {
  const auto stop = [status](Status why) {
    if (status) *status = std::move(why);
    return HeldFolder();
  };
  if (!ok()) return stop(notOpen(name));
  if (!isOneStep(name)) return stop(badName(pathOf(name)));
  if (create) {
    // The folder made is the one handed back; only a name taken already
    // is opened as it is found.
    HeldFolder made;
    const Status making = makeFolder(name, &made);
    if (making) {
      if (status) *status = making;
      return made;
    }
    if (making.error != EEXIST) return stop(making);
  }
  HeldFolder f;
  f.fd_.reset(::openat(fd(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!f.ok()) {
    const int error = errno;
    if (kindOf(name) == EntryKind::Link) return stop(Status::refusal(pathOf(name), EntryKind::Link));
    return stop(Status::systemFailure("the folder cannot be opened: " + pathOf(name), error));
  }
  f.disk_ = pathOf(name) + "/";
  if (status) *status = Status::success();
  return f;
}

std::optional<std::string> HeldFolder::findEntry(std::string_view name) const {
  if (!ok()) return std::nullopt;
  const std::string exact = diskName(name);
  struct stat st {};
  if (::fstatat(fd(), exact.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return exact;
  const std::string want = text::upper(name);
  std::vector<std::string> hits;
  // A folder that cannot be read to its end is searched as far as it was
  // read: a name not found is then made or told missing by the caller.
  for (const std::string& n : entries())
    if (text::upper(programName(n)) == want) hits.push_back(n);
  if (hits.empty()) return std::nullopt;
  return *std::min_element(hits.begin(), hits.end());
}

std::vector<std::string> HeldFolder::entries(Status* status) const {
  std::vector<std::string> out;
  const auto done = [&](Status why) {
    if (status) *status = std::move(why);
    return out;
  };
  if (!ok()) return done(notOpen(disk_));
  const int listFd = ::openat(fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return done(Status::systemFailure("the folder cannot be listed: " + disk_, errno));
  DIR* d = ::fdopendir(listFd);
  if (!d) {
    const int error = errno;
    ::close(listFd);
    return done(Status::systemFailure("the folder cannot be listed: " + disk_, error));
  }
  // readdir tells its end and its failure apart only by errno.
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") out.push_back(n);
    errno = 0;
  }
  const int error = errno;
  ::closedir(d);
  if (error != 0) return done(Status::systemFailure("the folder cannot be read to its end: " + disk_, error));
  return done(Status::success());
}

EntryKind HeldFolder::kindOf(const std::string& diskName) const {
  struct stat st {};
  // An entry that cannot be examined is told as none: a call that then
  // opens or makes it names the entry and why it failed.
  if (!ok() || ::fstatat(fd(), diskName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::None;
  return entryKindOf(st.st_mode, st.st_nlink);
}

PlainStep HeldFolder::entryKind(const std::string& diskName) const {
  switch (kindOf(diskName)) {
    case EntryKind::None: return PlainStep::Missing;
    case EntryKind::Link: return PlainStep::Link;
    case EntryKind::Regular:
    case EntryKind::HardLinked: return PlainStep::Ok;
    default: return PlainStep::NotPlain;
  }
}

bool HeldFolder::isShared() const {
  struct stat st {};
  // A folder that cannot be examined is taken for no shared one: what is
  // made in it gets the user's mask alone, never rights it may not need.
  return ok() && ::fstat(fd(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISGID) != 0 &&
         (st.st_mode & S_IWGRP) != 0;
}

mode_t HeldFolder::modeHere(mode_t mode) const {
  return isShared() ? disk::withGroupRights(mode & 0777) : mode & 0777;
}

std::string HeldFolder::heldPath(std::string_view diskName) const {
  return programName(selfName(fd()) + "/" + std::string(diskName));
}

int HeldFolder::openFile(const std::string& diskName) const {
  Descriptor out;
  if (!openForReading(diskName, out)) return -1;
  return out.release();
}

Status HeldFolder::createFile(const std::string& name, Descriptor& out, mode_t mode) const {
  out.reset();
  if (!ok()) return notOpen(name);
  if (!isOneStep(name)) return badName(name);
  out.reset(::openat(fd(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                     givenMode(mode, false) & 0777));
  if (!out.ok()) return Status::systemFailure("the file cannot be made: " + pathOf(name), errno);
  if (isShared()) {
    // The next station's user writes it too, whatever this user's mask. A
    // file that cannot be given the rights would stop the next station: it
    // is taken back (only while the name still holds it) and the failure told.
    struct stat st {};
    Status given = examine(out.get(), st);
    if (given) given = setMode(out.get(), disk::withGroupRights(st.st_mode & 0777));
    if (!given) {
      struct stat now {};
      if (::fstatat(fd(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
          now.st_ino == st.st_ino)
        ::unlinkat(fd(), name.c_str(), 0);  // a failure leaves an empty file of ours, which the status tells
      out.reset();
      given.text = "the file made cannot be given the group's rights: " + pathOf(name) + " (" + given.text + ")";
      return given;
    }
  }
  return Status::success();
}

namespace {

// Opens the entry `name` of the folder `folderFd` with `flags`, having
// checked first what it is on a descriptor that opens nothing (O_PATH): only
// a regular file is opened, and for writing one of several names only as
// severalNamesAllowed lets it. The entry is then reopened through that very
// descriptor, so what was checked is what is opened. ENOENT for a missing
// entry.
Status openChecked(int folderFd, const std::string& name, const std::string& path, int flags, bool singleName,
                   Descriptor& out) {
  out.reset();
  // A name swapped between the two opens (where /proc is missing) or a
  // second name of a file being made elsewhere is tried again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    Descriptor entry(::openat(folderFd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry.ok()) return Status::systemFailure("the file cannot be opened: " + path, errno);
    struct stat seen {};
    if (Status examined = examine(entry.get(), seen); !examined) return examined;
    EntryKind kind = entryKindOf(seen.st_mode, seen.st_nlink);
    if (kind == EntryKind::HardLinked &&
        (!singleName || severalNamesAllowed(seen, ThroughName::Write, hardLinksProtected(), ::geteuid())))
      kind = EntryKind::Regular;
    if (kind == EntryKind::HardLinked && attempt + 1 < 8) {
      // A file made elsewhere takes its name by a second link for a moment
      // where the file system cannot rename without replacing.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    if (kind != EntryKind::Regular) return Status::refusal(path, kind);
    out.reset(::open(selfName(entry.get()).c_str(), flags | O_NOCTTY | O_CLOEXEC));
    if (!out.ok() && errno == ENOENT) {
      // No /proc: opened by name again, without waiting on what may have
      // taken the name meanwhile, and taken only when it is the same file.
      out.reset(::openat(folderFd, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
      struct stat now {};
      if (out.ok() && (::fstat(out.get(), &now) != 0 || now.st_dev != seen.st_dev || now.st_ino != seen.st_ino)) {
        out.reset();
        continue;
      }
      // A file left non-blocking still reads and writes whole: a regular
      // file never blocks.
      if (out.ok()) ::fcntl(out.get(), F_SETFL, ::fcntl(out.get(), F_GETFL) & ~O_NONBLOCK);
    }
    if (!out.ok()) return Status::systemFailure("the file cannot be opened: " + path, errno);
    return Status::success();
  }
  return Status::systemFailure("the name keeps changing: " + path, EAGAIN);
}

}  // namespace

Status HeldFolder::openForWriting(const std::string& name, Descriptor& out, IfMissing ifMissing, bool* created) const {
  out.reset();
  if (created) *created = false;
  if (!ok()) return notOpen(name);
  if (!isOneStep(name)) return badName(name);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const Status opened = openChecked(fd(), name, pathOf(name), O_RDWR, true, out);
    if (opened || opened.error != ENOENT || ifMissing == IfMissing::Fail) return opened;
    const Status made = createFile(name, out);
    if (made) {
      if (created) *created = true;
      return made;
    }
    if (made.error != EEXIST) return made;  // another station made it meanwhile: open that one
  }
  return Status::systemFailure("the name keeps changing: " + pathOf(name), EAGAIN);
}

Status HeldFolder::openForReading(const std::string& name, Descriptor& out, std::uint64_t* size) const {
  out.reset();
  if (!ok()) return notOpen(name);
  if (!isOneStep(name)) return badName(name);
  Status opened = openChecked(fd(), name, pathOf(name), O_RDONLY, false, out);
  struct stat st {};
  if (opened && size) opened = examine(out.get(), st);
  if (opened && size) *size = static_cast<std::uint64_t>(st.st_size);
  if (!opened) out.reset();
  return opened;
}

Status HeldFolder::openEntry(const std::string& name, Descriptor& out) const {
  out.reset();
  if (!ok()) return notOpen(name);
  if (!isOneStep(name)) return badName(name);
  out.reset(::openat(fd(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!out.ok()) return Status::systemFailure("the entry cannot be opened: " + pathOf(name), errno);
  return Status::success();
}

Status HeldFolder::replace(const std::string& name, std::string_view bytes, const Replace& how) const {
  AtomicWriter out(*this, name);
  if (how.mode) out.setMode(*how.mode);
  if (out.write(bytes)) out.commit(how.flush, how.overwrite);
  return out.status();
}

Status HeldFolder::replaceFrom(const std::string& name, int sourceFd, const Replace& how) const {
  struct stat st {};
  if (Status seen = examine(sourceFd, st); !seen) return seen;
  if (!S_ISREG(st.st_mode))
    return Status::systemFailure("the source is no regular file: " + entryNameOf(sourceFd), EINVAL);
  AtomicWriter out(*this, name);
  if (how.mode) out.setMode(*how.mode);
  if (out.copyFrom(sourceFd, 0, static_cast<std::uint64_t>(st.st_size))) out.commit(how.flush, how.overwrite);
  return out.status();
}

Status HeldFolder::copyIn(int sourceFd, const std::string& diskName, bool overwrite) const {
  Replace how;
  how.overwrite = overwrite;
  return replaceFrom(diskName, sourceFd, how);
}

Status HeldFolder::copyFrom(const HeldFolder& source, const std::string& name, bool overwrite) const {
  Descriptor in;
  if (Status opened = source.openForReading(name, in); !opened) return opened;
  struct stat st {};
  if (Status seen = examine(in.get(), st); !seen) return seen;
  Replace how;
  how.overwrite = overwrite;
  how.mode = modeHere(st.st_mode);
  return replaceFrom(name, in.get(), how);
}

Status HeldFolder::makeFolder(const std::string& name, HeldFolder* made, mode_t mode) const {
  if (!ok()) return notOpen(name);
  if (!isOneStep(name)) return badName(name);
  const std::string path = pathOf(name);
  if (::mkdirat(fd(), name.c_str(), givenMode(mode, true) & 0777) != 0)
    return Status::systemFailure("the folder cannot be made: " + path, errno);
  // The folder made is opened again by its name: what another user put
  // there meanwhile (a link, a folder of his) is refused, never taken for it.
  Descriptor folder(::openat(fd(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.ok()) {
    const int error = errno;
    const EntryKind kind = kindOf(name);
    if (kind != EntryKind::None && kind != EntryKind::Folder) return Status::refusal(path, kind);
    return Status::systemFailure("the folder made cannot be opened: " + path, error);
  }
  struct stat st {}, here {};
  if (Status seen = examine(folder.get(), st); !seen) return seen;
  if (Status seen = examine(fd(), here); !seen) return seen;
  // A folder of this user's is the one made. Where the file system shows
  // every entry with one owner (a share mounted for one user) the new folder
  // has its folder's owner; a folder that owner put at the name meanwhile
  // gives him nothing he could not have by putting it there first.
  if (st.st_uid != ::geteuid() && st.st_uid != here.st_uid)
    return Status::failure(SysCode::Refused, "the folder made was replaced by another user's: " + path, EEXIST);
  if (isShared()) {
    if (Status given = setMode(folder.get(), disk::withGroupRights(st.st_mode & 07777)); !given) return given;
  }
  if (made) {
    made->fd_ = std::move(folder);
    made->disk_ = path + "/";
  }
  return Status::success();
}

Status HeldFolder::remove(const std::string& name) const {
  if (!ok()) return notOpen(name);
  if (!isOneStep(name)) return badName(name);
  if (::unlinkat(fd(), name.c_str(), 0) != 0)
    return Status::systemFailure("the file cannot be deleted: " + pathOf(name), errno);
  return Status::success();
}

Status HeldFolder::removeFolder(const std::string& name) const {
  if (!ok()) return notOpen(name);
  if (!isOneStep(name)) return badName(name);
  if (::unlinkat(fd(), name.c_str(), AT_REMOVEDIR) != 0)
    return Status::systemFailure("the folder cannot be deleted: " + pathOf(name), errno);
  return Status::success();
}

Status HeldFolder::removeTree(const std::string& name, const struct stat* expected) const {
  Status opened;
  const HeldFolder tree = child(name, &opened);
  if (!tree.ok()) return opened;
  struct stat st {};
  if (Status seen = examine(tree.fd(), st); !seen) return seen;
  if (expected && (st.st_dev != expected->st_dev || st.st_ino != expected->st_ino))
    return Status::failure(SysCode::Refused, "another folder has taken the name: " + pathOf(name), EEXIST);
  Status listed;
  for (const std::string& entry : tree.entries(&listed)) {
    const EntryKind kind = tree.kindOf(entry);
    const Status gone = kind == EntryKind::Folder ? tree.removeTree(entry) : tree.remove(entry);
    if (!gone && gone.error != ENOENT) return gone;
  }
  if (!listed) return listed;
  return removeFolder(name);
}

Status HeldFolder::rename(const std::string& from, const std::string& to, const HeldFolder* target) const {
  const HeldFolder& into = target ? *target : *this;
  if (!ok()) return notOpen(from);
  if (!into.ok()) return notOpen(to);
  if (!isOneStep(from)) return badName(from);
  if (!isOneStep(to)) return badName(to);
  if (::renameat(fd(), from.c_str(), into.fd(), to.c_str()) != 0)
    return Status::systemFailure("the entry cannot be renamed: " + pathOf(from), errno);
  return Status::success();
}

}  // namespace velmora::sys
