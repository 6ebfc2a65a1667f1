// Another station's hold on a whole shared file: a lock of its own open of
// the file (an open-file-description lock, the kind the shared files'
// readers and writers take, so it stands against them even in this
// process), taken at once and let go after `holdFor` or when the object goes.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace velmora::testutil {

class HeldLock {
 public:
  HeldLock(const std::string& path, short type, std::chrono::milliseconds holdFor) {
    fd_ = ::open(path.c_str(), (type == F_WRLCK ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    taken_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
    holder_ = std::thread([this, holdFor] {
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait_for(lock, holdFor, [this] { return release_; });
      if (fd_ >= 0) ::close(fd_);
      fd_ = -1;
    });
  }
  ~HeldLock() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      release_ = true;
    }
    released_.notify_one();
    holder_.join();
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  bool taken() const { return taken_; }

 private:
  int fd_ = -1;
  bool taken_ = false;
  bool release_ = false;
  std::mutex mutex_;
  std::condition_variable released_;
  std::thread holder_;
};

}  // namespace velmora::testutil
