#include "platform/sys/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/sys/paths.h"
#include "platform/sys/shared_folder.h"

namespace velmora::sys {

FileLock::FileLock(const std::string& lockFile, int attempts, int pauseMs) {
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    openStatus_ = Status::systemFailure("the lock file cannot be opened", errno);
    return;
  }
  // The next station's user opens it for writing too.
  disk::shareNewEntry(fd_, folderOf(lockFile));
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
