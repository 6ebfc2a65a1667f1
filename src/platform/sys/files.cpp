/*
 * Serves whole-file reads and writes, case-insensitive lookup, pattern lists, copy, rename and
 * erase. Each sys:: call turns its program-text path into the disk spelling with diskName and
 * hands it to a disk:: call or a HeldFolder. Reads open a path below a guarded folder through
 * HeldFolder, and any other path with openat, then accept only a regular file and read it with a
 * byte limit. Changes by name (copy, rename, erase, folder and claim) all go through the
 * HeldFolder of the target's folder.
 */
#include "platform/sys/files.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/atomic_writer.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"
#include "platform/sys/shared_folder.h"
#include "platform/text/cp1251.h"

namespace velmora::sys {

namespace disk {

namespace {

// Opens a regular file for reading as openRegularAt does; the status says
// why nothing was opened.
Status openRegular(int folderFd, const std::string& path, bool followLink, int& fd, std::uint64_t& size) {
  // Only a path that is not taken from an open folder is checked against the guarded folders; on
  // this branch `followLink` has no effect and the size comes from openForReading.
  if (folderFd == AT_FDCWD && isGuarded(path)) {
    // Below a guarded folder no step is a link, the file's own name neither.
    std::string name;
    Status status;
    const HeldFolder folder = HeldFolder::ofFile(path, name, &status);
    Descriptor opened;
    if (folder.ok()) status = folder.openForReading(name, opened, &size);
    fd = opened.release();
    return status;
  }
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it is
  // cleared again once the file is known to be a regular one.
  fd = ::openat(folderFd, path.c_str(),
                O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW));
  if (fd < 0) return Status::systemFailure("the file cannot be opened: " + path, errno);
  struct stat st {};
  // errno is saved before close, since close may change it.
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    fd = -1;
    return Status::systemFailure("the file cannot be examined: " + path, error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    // Only a folder gets an errno (EISDIR); a FIFO, socket or device is refused with error 0, so
    // openRegularAt leaves errno as it was.
    return Status::failure(SysCode::Refused, "not a regular file: " + path, S_ISDIR(st.st_mode) ? EISDIR : 0);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  size = static_cast<std::uint64_t>(st.st_size);
  return Status::success();
}

}  // namespace

int openRegularAt(int folderFd, const std::string& path, std::uint64_t* size, bool followLink) {
  int fd = -1;
  std::uint64_t found = 0;
  if (const Status opened = openRegular(folderFd, path, followLink, fd, found); !opened) {
    // A status with error 0 leaves errno untouched.
    if (opened.error != 0) errno = opened.error;  // for callers that report errno
    return -1;
  }
  if (size) *size = found;
  return fd;
}

// Follows a link at the path's end; openPlainFile differs only in refusing one.
int openRegularFile(const std::string& path, std::uint64_t* size) {
  return openRegularAt(AT_FDCWD, path, size, true);
}

int openPlainFile(const std::string& path, std::uint64_t* size) { return openRegularAt(AT_FDCWD, path, size, false); }

Status readOpenFile(int fd, std::uint64_t maxBytes, std::string& out) {
  out.clear();
  struct stat st {};
  if (Status seen = examine(fd, st); !seen) return seen;
  // Built once for both checks: the size before reading and the bytes actually read.
  const Status tooLarge =
      Status::failure(SysCode::TooLarge, entryNameOf(fd) + " is larger than " + std::to_string(maxBytes) + " bytes");
  // With maxBytes 100 and a file of 150 bytes, this returns before any read.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  // pread from offset 0 ignores the descriptor's position; after EINTR the same offset is read
  // again.
  for (off_t at = 0;;) {
    ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      out.clear();
      return Status::systemFailure("the file cannot be read: " + entryNameOf(fd), error);
    }
    if (n == 0) break;
    // The file may grow while it is read: the limit holds for what is read.
    if (out.size() + static_cast<size_t>(n) > maxBytes) {
      out.clear();
      return tooLarge;
    }
    out.append(buf, static_cast<size_t>(n));
    at += n;
  }
  return Status::success();
}

Status readWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& out) {
  out.clear();
  std::uint64_t size = 0;
  int fd = -1;
  // After a successful open the descriptor is closed whatever the read gives.
  if (Status opened = openRegular(AT_FDCWD, path, true, fd, size); !opened) return opened;
  const Status read = readOpenFile(fd, maxBytes, out);
  ::close(fd);
  return read;
}

bool plainFileExists(const std::string& path) {
  struct stat st {};
  // lstat, so a link at the name gives false even when it leads to a regular file.
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Status writeWholeFile(const std::string& path, std::string_view bytes) {
  AtomicWriter out(path);
  // Commit happens only after a full write; the status tells which step failed.
  if (out.write(bytes)) out.commit();
  return out.status();
}

bool claimNewFile(const std::string& path) {
  std::string name;
  Status status;
  const HeldFolder folder = HeldFolder::ofFile(path, name, &status);
  Descriptor made;
  if (folder.ok()) status = folder.createFile(name, made);
  // EIO stands in when the status carries no errno, so a false result never leaves a stale errno.
  if (!status) errno = status.error != 0 ? status.error : EIO;
  return status.ok();
}

}  // namespace disk

Status readWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& out) {
  return disk::readWholeFile(diskName(path), maxBytes, out);
}

Status writeWholeFile(const std::string& path, std::string_view bytes) {
  return disk::writeWholeFile(diskName(path), bytes);
}

bool fileExists(const std::string& path) {
  struct stat st{};
  // stat follows links, unlike plainFileExists, which uses lstat.
  return ::stat(diskName(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool plainFileExists(const std::string& path) { return disk::plainFileExists(diskName(path)); }

bool folderExists(const std::string& path) {
  struct stat st{};
  return ::stat(diskName(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status makeFolder(const std::string& path) {
  // Made, or found there as a folder reached without following a link: a
  // link at the name is refused, naming it, never taken for the folder.
  std::string p = diskName(path), name;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  Status status;
  const HeldFolder folder = HeldFolder::ofFile(p, name, &status);
  if (folder.ok()) (void)folder.child(name, &status, true);  // only its status is wanted
  // A file at the name takes it, as mkdir tells.
  if (!status && status.error == ENOTDIR && folder.kindOf(name) != EntryKind::None)
    status = Status::systemFailure("the name is taken by no folder: " + folder.pathOf(name), EEXIST);
  return status;
}

namespace {

// Calls f with the name on disk of each entry of a folder named as on disk.
template <class F>
void forEachEntry(const std::string& folder, F&& f) {
  // An empty folder name means the working folder; a folder that cannot be opened calls f for
  // nothing and reports nothing.
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    f(n);
  }
  ::closedir(d);
}

// Only the latest "*" is remembered. With n "AB.TXT" and p "*.TXT", the star matches nothing at
// first; "." fails against "A", then against "B", and on each failure the star takes one more
// character; from the "." the rest matches and j ends at p's size.
bool matchFrom(std::string_view n, std::string_view p) {
  // Iterative "*" and "?" matching with one back-tracking point.
  size_t i = 0, j = 0, star = std::string_view::npos, mark = 0;
  while (i < n.size()) {
    if (j < p.size() && (p[j] == '?' || p[j] == n[i])) {
      ++i;
      ++j;
    } else if (j < p.size() && p[j] == '*') {
      star = j++;
      mark = i;
    } else if (star != std::string_view::npos) {
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == '*') ++j;
  return j == p.size();
}

}  // namespace

namespace disk {

std::optional<std::string> findNoCase(const std::string& folder, std::string_view name) {
  struct stat st {};
  // The exact disk spelling is tried first with stat, which follows links.
  const std::string exact = joinPath(folder, diskName(name));
  if (::stat(exact.c_str(), &st) == 0) return exact;
  const std::string want = text::upper(name);
  std::vector<std::string> hits;
  forEachEntry(folder, [&](const std::string& n) {
    // Entries are compared by their program-text spelling, both sides upper-cased.
    if (text::upper(programName(n)) == want) hits.push_back(n);
  });
  if (hits.empty()) return std::nullopt;
  // Several entries may differ only by case; the smallest by byte wins, so the result does not
  // depend on readdir order.
  std::sort(hits.begin(), hits.end());
  return joinPath(folder, hits.front());
}

std::optional<std::string> findPlainFileNoCase(const std::string& folder, std::string_view name) {
  std::optional<std::string> found = findNoCase(folder, name);
  if (!found || !plainFileExists(*found)) return std::nullopt;
  return found;
}

text::Date fileDate(const std::string& path) {
  struct stat st {};
  // A file that cannot be examined gives an empty date; tm fields are turned into a calendar year
  // and a month from 1.
  if (::stat(path.c_str(), &st) != 0) return {};
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string findNoCaseOr(const std::string& folder, std::string_view name) {
  std::optional<std::string> found = findNoCase(folder, name);
  // The fallback uses the name's disk spelling, to be created as given.
  return found ? *found : joinPath(folder, diskName(name));
}

}  // namespace disk

std::optional<std::string> findNoCase(const std::string& folder, std::string_view name) {
  auto found = disk::findNoCase(diskName(folder), name);
  if (!found) return std::nullopt;
  // The folder keeps the caller's spelling; only the entry's name is converted back to program
  // text.
  return joinPath(folder, programName(baseNameOf(*found)));
}

bool isPlainName(std::string_view name) {
  // "a..b" is refused too, since any ".." is.
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  if (name.find_first_not_of('.') == std::string_view::npos) return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // Control characters, DEL, both slashes and the drive colon are refused.
    if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
  return matchFrom(text::upper(name), text::upper(pattern));
}

std::vector<std::string> listFiles(const std::string& folder, std::string_view pattern) {
  std::vector<std::string> out;
  forEachEntry(diskName(folder), [&](const std::string& disk) {
    std::string n = programName(disk);
    // The check joins the program-text name, so it follows links and keeps only regular files.
    if (matchesPattern(n, pattern) && fileExists(joinPath(folder, n))) out.push_back(n);
  });
  std::sort(out.begin(), out.end());
  return out;
}

Status copyFile(const std::string& from, const std::string& to, bool overwrite) {
  // This check is separate from replaceFrom's own overwrite flag, which is also set below.
  if (!overwrite && (fileExists(to) || folderExists(to)))
    return Status::systemFailure("the target exists: " + diskName(to), EEXIST);
  std::uint64_t size = 0;
  Descriptor in(disk::openRegularFile(diskName(from), &size));
  if (!in.ok()) {
    // errno is the one openRegularAt left.
    const int error = errno;
    return Status::systemFailure("the source cannot be opened: " + diskName(from), error);
  }
  struct stat st {};
  // The mode is read from the open source, the same file that is copied.
  if (Status examined = examine(in.get(), st); !examined) return examined;
  std::string name;
  Status held;
  const HeldFolder folder = HeldFolder::ofFile(diskName(to), name, &held);
  if (!folder.ok()) return held;
  // The copy gets the source's rights (the group's too in a shared folder),
  // given on the new file before it takes the name: nothing is changed by
  // name afterwards.
  HeldFolder::Replace how;
  how.overwrite = overwrite;
  how.mode = folder.modeHere(st.st_mode);
  return folder.replaceFrom(name, in.get(), how);
}

Status renameFile(const std::string& from, const std::string& to) {
  std::string fromName, toName;
  Status status;
  // Both folders are held before the rename, which then works on names within them.
  const HeldFolder source = HeldFolder::ofFile(diskName(from), fromName, &status);
  if (!source.ok()) return status;
  const HeldFolder target = HeldFolder::ofFile(diskName(to), toName, &status);
  if (!target.ok()) return status;
  return source.rename(fromName, toName, &target);
}

Status eraseFile(const std::string& path) {
  std::string name;
  Status status;
  const HeldFolder folder = HeldFolder::ofFile(diskName(path), name, &status);
  if (!folder.ok()) return status;
  // The name is removed within the held folder, not by a path looked up again.
  return folder.remove(name);
}

}  // namespace velmora::sys
