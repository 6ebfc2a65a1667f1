#include "platform/sys/atomic_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "platform/sys/digest.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace velmora::sys {

namespace {

// Renames within the folder `dir` only while the target name is free.
// Where the file system cannot rename that way, a hard link claims the name
// just as exclusively.
bool renameNoReplace(int dir, const std::string& from, const std::string& to) {
  if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) return false;
  // The file has its name; a temporary name that stays is a leftover of a
  // writer gone, which a later sweep of the folder removes.
  ::unlinkat(dir, from.c_str(), 0);
  return true;
}

// Flushes the folder's entries after a rename. The file has its name by
// then, so a failure here changes nothing the writer could still undo: the
// file system writes the entry back in its own time.
void syncFolder(int dir) {
  const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// The mark between the target's name and the writer: no user names a file so.
constexpr std::string_view kTempMark = ".~vltmp~";
constexpr std::size_t kTempRandom = 6;      // the random letters at the end
constexpr std::size_t kMachineDigits = 16;  // hexDigest's length
constexpr std::size_t kNameMax = 255;       // the longest name a folder takes

bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); }

// Six random letters and digits: the end of a temporary name.
std::string randomLetters() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 draw{std::random_device{}()};
  std::string out;
  for (std::size_t i = 0; i < kTempRandom; ++i) out += kLetters[draw() % (sizeof kLetters - 1)];
  return out;
}

// The temporary name with "XXXXXX" for its random end. A target's name too long to
// be carried whole is cut to the room left, between two UTF-8 characters.
std::string temporaryPattern(std::string_view name, std::string_view machine, long pid) {
  std::string writer(kTempMark);
  writer.append(machine).append("~").append(std::to_string(pid)).append("~").append(kTempRandom, 'X');
  const std::size_t room = kNameMax - 1 - std::min(writer.size(), kNameMax - 2);
  if (name.size() > room) {
    std::size_t cut = room;
    // A UTF-8 character is four bytes at most, so at most three of one are
    // left out; a name that is no UTF-8 is cut where the room ends.
    for (int back = 0; back < 3 && cut > 1 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80; ++back) --cut;
    name = name.substr(0, cut);
  }
  return "." + std::string(name) + writer;
}

// This machine: its name, and whether its boot is known (without it no
// process number is proved dead).
struct Here {
  std::string machine;
  bool knowsBoot = false;
};

const Here& here() {
  static const Here h = [] {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    std::string boot;
    if (FILE* f = std::fopen("/proc/sys/kernel/random/boot_id", "re")) {
      char line[64] = {};
      if (std::fgets(line, sizeof line, f)) boot = line;
      std::fclose(f);
    }
    while (!boot.empty() && (boot.back() == '\n' || boot.back() == ' ')) boot.pop_back();
    struct stat ns {};
    const unsigned long long pidSpace =
        ::stat("/proc/self/ns/pid", &ns) == 0 ? static_cast<unsigned long long>(ns.st_ino) : 0;
    return Here{machineName(host, boot, pidSpace), !boot.empty()};
  }();
  return h;
}

int removeLeftoversAt(int dir, const std::string& machine);

// Clears a folder's leftovers after a write to it, at most once an hour
// per folder in a process, so a run of many writes lists it once.
void removeLeftoversNow(int dir, const std::string& folder) {
  if (!here().knowsBoot) return;
  static std::mutex guard;
  static std::map<std::string, std::time_t> lastRun;
  const std::time_t now = std::time(nullptr);
  {
    std::lock_guard<std::mutex> lock(guard);
    auto [at, fresh] = lastRun.try_emplace(folder, now);
    if (!fresh && now - at->second < 60 * 60) return;
    at->second = now;
  }
  removeLeftoversAt(dir, thisMachine());
}

// A sweep that cannot list the folder, or stops partway, removes what it
// found so far and no more: a leftover that stays is harmless, and the next
// sweep tries again.
int removeLeftoversAt(int dir, const std::string& machine) {
  const int dirFd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  DIR* d = ::fdopendir(dirFd);
  if (!d) {
    ::close(dirFd);
    return 0;
  }
  int removed = 0;
  // A leftover removed here is only a name of this folder, never changing
  // what the readdir below still lists.
  while (dirent* e = ::readdir(d)) {
    const std::optional<TemporaryOwner> owner = temporaryOwner(e->d_name);
    // Only a file of this machine whose writer is gone: a process number
    // of another machine, or one still running here, leaves it alone.
    if (!owner || owner->machine != machine) continue;
    if (::kill(static_cast<pid_t>(owner->pid), 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlinkat(dirFd, e->d_name, 0) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

}  // namespace

std::string machineName(std::string_view host, std::string_view boot, unsigned long long pidSpace) {
  std::string bytes(host);
  bytes.append(1, '\0').append(boot).append(1, '\0').append(std::to_string(pidSpace));
  return hexDigest(bytes);
}

const std::string& thisMachine() { return here().machine; }

std::optional<TemporaryOwner> temporaryOwner(std::string_view name) {
  // "." name ".~vltmp~" machine "~" pid "~" random, where name is the
  // target's name or its beginning and machine a digest of fixed length.
  if (name.size() < 2 || name.front() != '.') return std::nullopt;
  const std::size_t mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos || mark < 2) return std::nullopt;
  std::string_view rest = name.substr(mark + kTempMark.size());
  if (rest.size() < kMachineDigits + 1 + 1 + 1 + kTempRandom) return std::nullopt;
  const std::string_view machine = rest.substr(0, kMachineDigits), random = rest.substr(rest.size() - kTempRandom);
  if (!std::all_of(machine.begin(), machine.end(), isHexDigit) || rest[kMachineDigits] != '~') return std::nullopt;
  if (!std::all_of(random.begin(), random.end(), isLetterOrDigit) || rest[rest.size() - kTempRandom - 1] != '~')
    return std::nullopt;
  const std::string_view pid = rest.substr(kMachineDigits + 1, rest.size() - kMachineDigits - 1 - 1 - kTempRandom);
  if (pid.empty() || pid.size() > 9 || pid.front() == '0' || !std::all_of(pid.begin(), pid.end(), isDigit))
    return std::nullopt;
  return TemporaryOwner{std::string(machine), std::stol(std::string(pid))};
}

bool isTemporaryName(std::string_view name) { return temporaryOwner(name).has_value(); }

int removeLeftoverTemporaryFiles(const std::string& folder, const std::string& machine) {
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return 0;
  const int removed = removeLeftoversAt(dir, machine);
  ::close(dir);
  return removed;
}

void ignoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

AtomicWriter::AtomicWriter(std::string target, const std::string& machine) {
  std::string name;
  Status held;
  const HeldFolder folder = HeldFolder::ofFile(target, name, &held);
  if (!folder.ok()) {
    refused_ = held;
    fail(held.error != 0 ? held.error : EIO);
    return;
  }
  start(folder, name, machine);
}

AtomicWriter::AtomicWriter(const HeldFolder& folder, const std::string& name, const std::string& machine) {
  if (!folder.ok()) {
    name_ = name;
    fail(EBADF);
    return;
  }
  start(folder, name, machine);
}

void AtomicWriter::start(const HeldFolder& folder, const std::string& name, const std::string& machine) {
  ignoreFileSizeSignal();
  folderPath_ = folder.disk();
  name_ = name;
  folder_.reset(::fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0));
  if (!folder_.ok()) {
    fail(errno);
    return;
  }
  if (Status target = checkTarget(); !target) {
    refused_ = std::move(target);
    fail(refused_.error);
    return;
  }
  // A file under the temporary name is made with O_EXCL, so a name another
  // user put there (a link among them) is never opened.
  const std::string pattern = temporaryPattern(name_, machine, ::getpid());
  const std::string stem = pattern.substr(0, pattern.size() - kTempRandom);
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    std::string candidate = stem + randomLetters();
    fd_ = ::openat(folder_.get(), candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ >= 0) temp_ = std::move(candidate);
    else if (errno != EEXIST) break;
  }
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  // A replaced file keeps its rights; a new file of a folder the stations
  // share is their group's to write too.
  struct stat st {};
  mode_t mode = folder.modeHere(newFileMode());
  // checkTarget above found a regular file or nothing at the name; one
  // gone since is no longer replaced, and the new file gets the new mode.
  replacing_ = ::fstatat(folder_.get(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
  if (replacing_) {
    mode = st.st_mode & 07777;
    // The replaced file keeps its group where this user may give it (a
    // member of it, or root): a set-group-ID folder would give the new file
    // the folder's group, and with it the right to write the file to that
    // group's members (a table of the pupils' group in a folder of the
    // authors' group, a file of the authors' group in a folder of all the
    // stations'). Refused, the file has the group it was made with.
    (void)::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
  }
  setMode(mode);
}

Status AtomicWriter::checkTarget() const {
  struct stat st {};
  if (::fstatat(folder_.get(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return Status::success();  // a new file
    return Status::systemFailure("the file cannot be examined: " + folderPath_ + name_, errno);
  }
  const EntryKind kind = entryKindOf(st.st_mode);
  if (kind == EntryKind::Regular) return Status::success();
  return Status::refusal(folderPath_ + name_, kind);
}

bool AtomicWriter::setMode(mode_t mode) {
  if (!ok()) return false;
  mode_ = givenMode(mode, false);
  if (::fchmod(fd_, mode_) != 0) fail(errno);
  return ok();
}

AtomicWriter::~AtomicWriter() {
  if (fd_ >= 0) ::close(fd_);
  // A temporary file that cannot be removed is a leftover of this process,
  // which a sweep removes once the process is gone.
  if (!committed_ && !temp_.empty()) ::unlinkat(folder_.get(), temp_.c_str(), 0);
}

void AtomicWriter::fail(int error) {
  failed_ = true;
  if (error_ == 0) error_ = error;
}

Status AtomicWriter::status() const {
  if (committed_ || ok()) return Status::success();
  if (!refused_.ok()) return refused_;
  return Status::systemFailure("the file cannot be written: " + folderPath_ + name_, error_ != 0 ? error_ : EIO);
}

bool AtomicWriter::write(std::string_view bytes) {
  if (!ok()) return false;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail(n < 0 ? errno : EIO);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool AtomicWriter::writeAt(std::uint64_t offset, std::string_view bytes) {
  if (!ok()) return false;
  while (!bytes.empty()) {
    ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail(n < 0 ? errno : EIO);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool AtomicWriter::copyFrom(const std::string& source, std::uint64_t size) {
  if (!ok()) return false;
  int in = disk::openRegularFile(source);
  if (in < 0) {
    fail(errno);
    return false;
  }
  copyFrom(in, 0, size);
  ::close(in);
  return ok();
}

bool AtomicWriter::copyFrom(int sourceFd, std::uint64_t offset, std::uint64_t size) {
  if (!ok()) return false;
  // The kernel copies between the files without passing the bytes through
  // this process where it can; otherwise plain reads and writes do.
  bool kernelCopy = true;
  std::vector<char> buf;
  while (size > 0) {
    if (kernelCopy) {
      off_t from = static_cast<off_t>(offset);
      const std::uint64_t most = std::uint64_t{1} << 30;
      ssize_t n = ::copy_file_range(sourceFd, &from, fd_, nullptr,
                                    static_cast<std::size_t>(size < most ? size : most), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::uint64_t>(n);
        continue;
      }
      if (n == 0 || (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)) {
        fail(n == 0 ? EIO : errno);  // the source ends early, or a real error
        return false;
      }
      kernelCopy = false;
      buf.resize(std::size_t{1} << 20);
    }
    std::size_t want = size < buf.size() ? static_cast<std::size_t>(size) : buf.size();
    ssize_t n = ::pread(sourceFd, buf.data(), want, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail(n < 0 ? errno : EIO);
      return false;
    }
    if (!write(std::string_view(buf.data(), static_cast<std::size_t>(n)))) return false;
    offset += static_cast<std::uint64_t>(n);
    size -= static_cast<std::uint64_t>(n);
  }
  return true;
}

void AtomicWriter::startWriteBack() {
  if (ok()) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool AtomicWriter::commit(bool flush, bool replace) {
  if (!ok() || committed_) return false;
  if (flush && ::fsync(fd_) != 0) {
    fail(errno);
    return false;
  }
  int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0) {
    fail(errno);
    return false;
  }
  // A link or the like put at the name since the start is refused too; the
  // rename itself would only replace the entry, never what it leads to.
  if (Status target = checkTarget(); !target) {
    refused_ = std::move(target);
    fail(refused_.error);
    return false;
  }
  const int dir = folder_.get();
  if (!(replace ? ::renameat(dir, temp_.c_str(), dir, name_.c_str()) == 0 : renameNoReplace(dir, temp_, name_))) {
    fail(errno);
    return false;
  }
  committed_ = true;
  if (flush) syncFolder(dir);
  removeLeftoversNow(dir, folderPath_);
  return true;
}

}  // namespace velmora::sys
