#include "platform/sys/single_instance.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/atomic_writer.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"
#include "platform/sys/work_folder.h"

namespace velmora::sys {

namespace {

// The session's runtime folder when it is this user's own private folder in
// a trusted place; "" otherwise.
std::string privateRuntimeFolder() {
  const std::string set = programName(envValue("XDG_RUNTIME_DIR"));
  std::string resolved;
  if (set.empty() || !checkTrustedFolder(set, resolved) || !checkPrivateFolder(resolved)) return "";
  return resolved;
}

// The user's home as trusted: $HOME, else the one the password file names.
std::string trustedHome() {
  std::string fromFile;
  if (const passwd* pw = ::getpwuid(::geteuid())) fromFile = programName(pw->pw_dir);
  std::string resolved;
  for (const std::string& home : {programName(envValue("HOME")), fromFile})
    if (!home.empty() && checkTrustedFolder(home, resolved)) return resolved;
  return "";
}

// The home's lock folder ".cache/velmora" with a trailing "/", made when
// `create`; "" when there is none of this user's own.
std::string homeLockFolder(bool create) {
  const std::string home = trustedHome();
  if (home.empty()) return "";
  const std::string cache = joinPath(home, ".cache");
  if (create) ::mkdir(diskName(cache).c_str(), 0700);
  std::string trusted, folder;
  if (!checkTrustedFolder(cache, trusted)) return "";
  if (create) return privateFolder(trusted, "velmora", folder) ? folder : "";
  folder = joinPath(trusted, "velmora");
  return checkPrivateFolder(folder) ? folder + "/" : "";
}

}  // namespace

std::string instanceLockName(const std::string& programPath) {
  return "velmora-" + programKey(programPath) + ".lock";
}

SingleInstance::SingleInstance(const std::string& programPath, const std::string& lockFolder) {
  const std::string name = instanceLockName(programPath);
  if (!lockFolder.empty()) {
    expectedFolder_ = lockFolder;
    take(joinPath(lockFolder, name), true);
  } else if (const std::string runtime = privateRuntimeFolder(); !runtime.empty()) {
    expectedFolder_ = runtime;
    take(joinPath(runtime, name), true);
  } else {
    const std::string base = temporaryBase();
    const std::string leaf = "velmora-" + std::to_string(::geteuid());
    expectedFolder_ = joinPath(base.empty() ? "/tmp" : base, leaf);
    std::string shared;
    if (!base.empty() && privateFolder(base, leaf, shared)) take(joinPath(shared, name), true);
    // The home's lock: taken where the temporary folder's could not be, and
    // where a start that could not take that one has left it.
    const bool tookShared = !fds_.empty();
    if (!running_)
      if (const std::string home = homeLockFolder(!tookShared); !home.empty())
        take(joinPath(home, "velmora-" + programKey(programPath) + "-" + thisMachine() + ".lock"), !tookShared);
  }
  if (running_) {
    for (int fd : fds_) ::close(fd);
    fds_.clear();
    lockFile_.clear();
  }
}

void SingleInstance::take(const std::string& file, bool create) {
  // The lock file is opened from its folder's descriptor: only a regular
  // file of one name, no link, and this user's own, is taken.
  std::string name;
  const HeldFolder folder = HeldFolder::ofFile(diskName(file), name, nullptr);
  Descriptor lock;
  if (!folder.ok() ||
      !folder.openForWriting(name, lock, create ? HeldFolder::IfMissing::Create : HeldFolder::IfMissing::Fail))
    return;
  struct stat st {};
  if (!examine(lock.get(), st) || st.st_uid != ::geteuid()) return;
  while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    running_ = running_ || errno == EWOULDBLOCK;
    return;
  }
  fds_.push_back(lock.release());
  if (lockFile_.empty()) lockFile_ = file;
}

SingleInstance::~SingleInstance() {
  for (int fd : fds_) ::close(fd);
}

}  // namespace velmora::sys
