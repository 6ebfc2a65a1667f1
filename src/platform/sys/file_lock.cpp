#include "platform/sys/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/sys/held_folder.h"

namespace velmora::sys {

FileLock::FileLock(const std::string& lockFile, int attempts, int pauseMs) {
  std::string name;
  const HeldFolder folder = HeldFolder::ofFile(lockFile, name, &openStatus_);
  if (!folder.ok()) return;
  // A lock file made here is made new (and then the next station's user
  // may open it for writing too, in a shared folder); one that is there is
  // taken only when it is a regular file of one name, never through a link.
  Descriptor opened;
  openStatus_ = folder.openForWriting(name, opened, HeldFolder::IfMissing::Create);
  if (!openStatus_) return;
  fd_ = opened.release();
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  for (int i = 0; i < attempts; ++i) {
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
      held_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace velmora::sys
