#include "platform/sys/single_instance.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/sys/paths.h"
#include "platform/sys/work_folder.h"

namespace velmora::sys {

std::string instanceLockName(const std::string& programPath) {
  return "velmora-" + programKey(programPath) + ".lock";
}

SingleInstance::SingleInstance(const std::string& programPath, const std::string& lockFolder) {
  std::string folder = lockFolder;
  if (folder.empty()) {
    std::string rt = envValue("XDG_RUNTIME_DIR");
    if (!rt.empty()) {
      folder = programName(rt);
    } else if (!privateFolder("/tmp", "velmora-" + std::to_string(::geteuid()), folder)) {
      return;
    }
  }
  lockFile_ = joinPath(folder, instanceLockName(programPath));
  fd_ = ::open(diskName(lockFile_).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    running_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

SingleInstance::~SingleInstance() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace velmora::sys
