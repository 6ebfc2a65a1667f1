/*
 * Walks from a base folder down a relative path one step at a time. Each step is opened through
 * the previous step's descriptor with O_NOFOLLOW, and only the last folder's O_PATH descriptor is
 * kept in fd_. The lookup, open and copy methods work on entries of that held folder through *at
 * calls or /proc/self/fd paths. A default or moved-from object has fd_ -1, and these methods then
 * return none, Missing, -1 or a failure.
 */
#include "platform/sys/plain_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/sys/atomic_writer.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/shared_folder.h"
#include "platform/text/cp1251.h"

namespace velmora::sys {

namespace {

// The steps of a "/"-separated path, without empty ones and ".".
std::vector<std::string> stepsOf(std::string_view below) {
  // Doubled slashes, a trailing slash and "." give no step, and ".." is kept as one: "a//./b/"
  // gives {"a", "b"}, and "" gives none.
  std::vector<std::string> out;
  std::size_t from = 0;
  // The test uses <= so that the text after the last slash still counts as a step.
  while (from <= below.size()) {
    std::size_t slash = below.find('/', from);
    if (slash == std::string_view::npos) slash = below.size();
    std::string step(below.substr(from, slash - from));
    if (!step.empty() && step != ".") out.push_back(std::move(step));
    from = slash + 1;
  }
  return out;
}

PlainStep kindAt(int dirFd, const std::string& disk, bool folder) {
  struct stat st {};
  // Any failure of the stat reads as Missing, whatever its errno.
  if (::fstatat(dirFd, disk.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return PlainStep::Missing;
  if (S_ISLNK(st.st_mode)) return PlainStep::Link;
  // A folder step must be a directory; an end entry (folder false) must be a regular file.
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return PlainStep::NotPlain;
  return PlainStep::Ok;
}

}  // namespace

PlainFolder::~PlainFolder() {
  if (fd_ >= 0) ::close(fd_);
}

// The descriptor changes owner, and the source is left at -1 so its destructor closes nothing.
PlainFolder::PlainFolder(PlainFolder&& other) noexcept : fd_(other.fd_), text_(std::move(other.text_)) {
  other.fd_ = -1;
}

PlainFolder& PlainFolder::operator=(PlainFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    text_ = std::move(other.text_);
    other.fd_ = -1;
  }
  return *this;
}

PlainFolder PlainFolder::open(const std::string& base, std::string_view below, PlainStep* why,
                              std::string* stoppedAt, bool create) {
  PlainFolder f;
  // An empty base means the current folder.
  std::string at = base.empty() ? std::string(".") : base;
  // Records the reason and the path reached so far, closes any held descriptor, and returns an
  // object whose ok() is false.
  const auto stop = [&](PlainStep step) {
    if (why) *why = step;
    if (stoppedAt) *stoppedAt = at;
    if (f.fd_ >= 0) ::close(f.fd_);
    f.fd_ = -1;
    return std::move(f);
  };
  // O_PATH yields a descriptor usable only as a base for *at calls and fstat, so no read right on
  // the folder is needed.
  f.fd_ = ::open(diskName(at).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  // Only ENOENT counts as Missing; every other error, including a base that is no folder, counts
  // as NotPlain.
  if (f.fd_ < 0) return stop(errno == ENOENT ? PlainStep::Missing : PlainStep::NotPlain);
  const std::vector<std::string> steps = stepsOf(below);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    at = joinPath(at, steps[i]);
    const std::string disk = diskName(steps[i]);
    // Only the last step is made; when mkdirat fails (EEXIST, say), the walk goes on and checks
    // what is there.
    if (create && i + 1 == steps.size() && ::mkdirat(f.fd_, disk.c_str(), 0777) == 0) {
      const int made = ::openat(f.fd_, disk.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      disk::shareNewEntry(made, "/proc/self/fd/" + std::to_string(f.fd_));
      if (made >= 0) ::close(made);
    }
    // The kind is looked at first for the reason; the open itself refuses a
    // link put there meanwhile.
    const PlainStep kind = kindAt(f.fd_, disk, true);
    if (kind != PlainStep::Ok) return stop(kind);
    const int next = ::openat(f.fd_, disk.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // ELOOP, from O_NOFOLLOW meeting a link, and ENOTDIR both read as Link; any other error reads
    // as Missing.
    if (next < 0) return stop(errno == ELOOP || errno == ENOTDIR ? PlainStep::Link : PlainStep::Missing);
    ::close(f.fd_);
    // The parent is closed only once the child is open, so fd_ always names a held folder during
    // the walk.
    f.fd_ = next;
  }
  f.text_ = at;
  if (f.text_.empty() || f.text_.back() != '/') f.text_ += '/';
  // On success only why is set; stoppedAt is left as it was.
  if (why) *why = PlainStep::Ok;
  return f;
}

std::optional<std::string> PlainFolder::findEntry(std::string_view name) const {
  if (fd_ < 0) return std::nullopt;
  const std::string exact = diskName(name);
  struct stat st {};
  // The exact disk spelling wins when any entry, even a link, has it.
  if (::fstatat(fd_, exact.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return exact;
  // An O_PATH descriptor cannot be listed, so the same folder is opened again for reading through
  // ".".
  const int listFd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return std::nullopt;
  // On success the DIR owns listFd and closedir closes it; only on failure is it closed here.
  DIR* d = ::fdopendir(listFd);
  if (!d) {
    ::close(listFd);
    return std::nullopt;
  }
  const std::string want = text::upper(name);
  std::vector<std::string> hits;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != ".." && text::upper(programName(n)) == want) hits.push_back(n);
  }
  ::closedir(d);
  if (hits.empty()) return std::nullopt;
  // Among names that differ only in case, the smallest by byte order is taken, so the result does
  // not depend on readdir's order: "ABC" comes before "Abc".
  return *std::min_element(hits.begin(), hits.end());
}

PlainStep PlainFolder::entryKind(const std::string& diskName) const {
  if (fd_ < 0) return PlainStep::Missing;
  return kindAt(fd_, diskName, false);
}

std::string PlainFolder::heldPath(std::string_view diskName) const {
  // Built from the descriptor number, so the path reaches the folder only while this object holds
  // fd_.
  return "/proc/self/fd/" + std::to_string(fd_) + "/" + programName(diskName);
}

int PlainFolder::openFile(const std::string& diskName) const {
  return fd_ < 0 ? -1 : disk::openRegularAt(fd_, diskName, nullptr, false);
}

Status PlainFolder::copyIn(int sourceFd, const std::string& diskName, bool replace) const {
  if (fd_ < 0) return Status::systemFailure("the folder is not open", EBADF);
  struct stat st {};
  // The source's size at this stat fixes how many bytes are copied from offset 0.
  if (::fstat(sourceFd, &st) != 0) return Status::systemFailure("the source cannot be examined", errno);
  if (!S_ISREG(st.st_mode)) return Status::systemFailure("the source is no regular file", EINVAL);
  // The writer names its files through the held folder, so its temporary
  // file and the rename stay in this folder.
  AtomicWriter out("/proc/self/fd/" + std::to_string(fd_) + "/" + diskName);
  // The writer is committed only when the whole copy succeeded; status() reports whichever step
  // failed.
  if (out.copyFrom(sourceFd, 0, static_cast<std::uint64_t>(st.st_size))) out.commit(true, replace);
  return out.status();
}

}  // namespace velmora::sys
