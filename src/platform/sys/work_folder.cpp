#include "platform/sys/work_folder.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>


#include "platform/sys/digest.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"

namespace velmora::sys {

namespace {

Status refused(const char* why, int error = 0) { return Status::failure(SysCode::Refused, why, error); }

// What an opened folder must be to be this user's private one.
Status checkPrivateStat(const struct stat& st) {
  if (!S_ISDIR(st.st_mode)) return refused("no folder", ENOTDIR);
  if (st.st_uid != ::geteuid()) return refused("the folder belongs to another user");
  if ((st.st_mode & 077) != 0) return refused("the folder is open to other users");
  if ((st.st_mode & 0700) != 0700) return refused("the folder cannot be written by its owner");
  return Status::success();
}

// Opens a folder without following a link at its last part; -1 with errno
// set when it cannot be opened.
int openFolderAt(int at, const char* name) {
  return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The value a base was set to, for the message that names the folder the
// user would look for when no base is trusted.
std::string firstBaseAsSet() {
  for (const char* v : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    std::string s = envValue(v);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    if (!s.empty()) return programName(s);
  }
  return "/tmp";
}

// A fresh folder's name: the leaf, "-" and the six characters mkdtemp puts
// in place of "XXXXXX".
constexpr std::string_view kFreshSuffix = "-XXXXXX";

// Removes the fresh folders of `leaf` in `base` that no run holds any more
// (each run keeps its own locked): this user's private folders of that
// name's form only, whatever else lies beside them is left alone.
// The base is trusted (checkTrustedFolder) and held; each leftover is
// checked and locked on its own descriptor and removed from the base's
// descriptor only while the name still holds that very folder, nothing in
// it reached through a link. A base that cannot be listed whole leaves the
// rest for a later run.
void removeFreshLeftovers(const std::string& base, std::string_view leaf) {
  const HeldFolder held = HeldFolder::openDisk(diskName(base), "", nullptr);
  if (!held.ok()) return;
  const std::string prefix = diskName(leaf) + "-";
  for (const std::string& name : held.entries()) {
    if (name.size() != prefix.size() + kFreshSuffix.size() - 1 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const int fd = openFolderAt(held.fd(), name.c_str());
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && checkPrivateStat(st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      (void)held.removeTree(name, &st);  // what stays is tried again by a later run
    ::close(fd);
  }
}

// Makes base/leaf-XXXXXX, a private folder of this run's own, and keeps it
// opened and locked in `lockFd`: the folder with a trailing "/", or "" when
// none could be made.
// mkdtemp makes a new folder (0700) at a name no entry had, following no
// link, in a base where no other user may rename what this user made
// (checkTrustedFolder); it is then checked on its own descriptor.
std::string makeFreshFolder(const std::string& base, std::string_view leaf, int& lockFd) {
  std::string fresh = diskName(joinPath(base, leaf)) + std::string(kFreshSuffix);
  if (!::mkdtemp(fresh.data())) return "";
  const int fd = openFolderAt(AT_FDCWD, fresh.c_str());
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && checkPrivateStat(st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd = fd;
    return programName(fresh) + "/";
  }
  if (fd >= 0) ::close(fd);
  // rmdir follows no link and removes only an empty folder: the one just
  // made, which no other user may rename in this base.
  ::rmdir(fresh.c_str());
  return "";
}

}  // namespace

Status checkPrivateFolder(const std::string& path) {
  const std::string p = diskName(path);
  struct stat st{};
  if (::lstat(p.c_str(), &st) != 0) return Status::systemFailure("the folder cannot be examined", errno);
  if (S_ISLNK(st.st_mode)) return refused("the folder is a link", ELOOP);
  // Another user's folder is refused before it is opened: one closed to
  // this user could not be.
  if (S_ISDIR(st.st_mode) && st.st_uid != ::geteuid()) return checkPrivateStat(st);
  // Open without following links and check what was opened, so a swap
  // between the two calls is caught too.
  int fd = openFolderAt(AT_FDCWD, p.c_str());
  if (fd < 0) {
    const int error = errno;
    if (error == ELOOP) return refused("the folder is a link", ELOOP);
    if (error == ENOTDIR) return refused("no folder", ENOTDIR);
    return Status::systemFailure("the folder cannot be opened", error);
  }
  const bool got = ::fstat(fd, &st) == 0;
  const int error = errno;
  ::close(fd);
  if (!got) return Status::systemFailure("the folder cannot be examined", error);
  return checkPrivateStat(st);
}

Status privateFolder(const std::string& base, std::string_view leaf, std::string& folder) {
  folder.clear();
  std::string path = joinPath(base, leaf);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Made from the base's descriptor; whatever holds the name then is
  // checked without following a link.
  std::string name;
  Status made;
  const HeldFolder held = HeldFolder::ofFile(diskName(path), name, &made);
  if (held.ok()) made = held.makeFolder(name, nullptr, 0700);
  const int madeError = made.ok() ? 0 : made.error;
  const Status checked = checkPrivateFolder(path);
  if (!checked) {
    // A folder that could not be made says why.
    if (madeError != 0 && madeError != EEXIST)
      return Status::systemFailure("the folder cannot be made", madeError);
    return checked;
  }
  folder = path + "/";
  return checked;
}

Status checkTrustedFolder(const std::string& path, std::string& resolved) {
  resolved.clear();
  char* real = ::realpath(diskName(path).c_str(), nullptr);
  if (!real) return Status::systemFailure("the folder cannot be found", errno);
  const std::string disk = real;
  std::free(real);
  // Each folder from the root down to the folder itself.
  for (std::size_t end = 1;; end = disk.find('/', end + 1)) {
    if (end == std::string::npos) end = disk.size();
    struct stat st {};
    const std::string part = disk.substr(0, end);
    if (::lstat(part.c_str(), &st) != 0) return Status::systemFailure("the folder cannot be examined", errno);
    if (!S_ISDIR(st.st_mode)) return refused("no folder", ENOTDIR);
    if (st.st_uid != 0 && st.st_uid != ::geteuid()) return refused("a folder on the way belongs to another user");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
      return refused("other users may rename what a folder on the way holds");
    if (end >= disk.size()) break;
  }
  resolved = programName(disk);
  return Status::success();
}

std::vector<std::string> privateBases() {
  std::vector<std::string> bases;
  const auto add = [&bases](const std::string& path) {
    std::string resolved;
    if (path.empty() || !checkTrustedFolder(path, resolved)) return;
    for (const std::string& b : bases)
      if (b == resolved) return;
    bases.push_back(resolved);
  };
  add(programName(envValue("XDG_RUNTIME_DIR")));
  add(temporaryBase());
  return bases;
}

std::string temporaryBase() {
  std::string resolved;
  for (const std::string& path : {programName(envValue("TMPDIR")), std::string("/tmp")})
    if (!path.empty() && checkTrustedFolder(path, resolved)) return resolved;
  return "";
}

WorkFolder::WorkFolder(std::string_view leaf) {
  const std::vector<std::string> bases = privateBases();
  expected_ = joinPath(bases.empty() ? firstBaseAsSet() : bases.front(), leaf);
  status_ = refused("no runtime or temporary folder of this user's own or the system's");
  bool told = false;  // the status holds the first base's answer
  const auto keep = [&](Status s) {
    if (!told) status_ = std::move(s);
    told = true;
  };
  for (const std::string& base : bases) {
    removeFreshLeftovers(base, leaf);
    std::string folder;
    Status keyed = privateFolder(base, leaf, folder);
    if (keyed) {
      path_ = folder;
      status_ = Status::success();
      return;
    }
    struct stat st {};
    const bool taken = keyed.is(SysCode::Refused) || ::lstat(diskName(joinPath(base, leaf)).c_str(), &st) == 0;
    keep(std::move(keyed));
    // A base that makes no folder for this user makes no fresh one either.
    if (!taken) continue;
    // Something else has the name: a folder of this run's own beside it.
    if (std::string fresh = makeFreshFolder(base, leaf, freshLock_); !fresh.empty()) {
      path_ = std::move(fresh);
      status_ = Status::success();
      return;
    }
  }
}

WorkFolder::~WorkFolder() {
  if (freshLock_ < 0) return;
  // Removed while still locked, so no other run takes it for a leftover;
  // only the folder this run made and holds, from its base's descriptor.
  // What cannot be removed stays for a later run's sweep.
  std::string leaf;
  const HeldFolder base = HeldFolder::ofFile(diskName(path_.substr(0, path_.size() - 1)), leaf, nullptr);
  struct stat st {};
  if (base.ok() && ::fstat(freshLock_, &st) == 0) (void)base.removeTree(leaf, &st);
  ::close(freshLock_);
}

std::string programKey(const std::string& programPath) { return hexDigest(programPath); }

std::string workFolderLeaf(std::string_view edition, const std::string& programPath) {
  return std::string(edition) + "-" + programKey(programPath).substr(0, 8) + "-" + std::to_string(::geteuid());
}

}  // namespace velmora::sys
