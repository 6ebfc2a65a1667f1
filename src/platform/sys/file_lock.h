// A write lock on the first byte of a lock file, held while the object
// lives: stations updating one shared document take turns through it. The
// lock belongs to this open of the file, so it is never shared by accident
// with another object of the same process.
#pragma once
#include <string>

#include "platform/sys/status.h"

namespace velmora::sys {

class FileLock {
 public:
  // `lockFile` is a disk name (UTF-8), its folder held as
  // HeldFolder::ofFile holds it. The file is made when missing (with
  // O_EXCL); one that is there is opened only when it is a regular file of
  // one name, never through a link, and its mode is left as it is. Tries
  // `attempts` times `pauseMs` apart.
  explicit FileLock(const std::string& lockFile, int attempts = 500, int pauseMs = 20);
  ~FileLock();  // closing the descriptor frees the lock
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return held_; }
  // Whether the lock file was opened: then a lock not held is another
  // holder's. Otherwise the status carries the errno of the open (a folder
  // without write rights, a full disk), or the refusal naming a link, a
  // FIFO, a device or the like at the lock file's name.
  bool opened() const { return openStatus_.ok(); }
  const Status& openStatus() const { return openStatus_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  Status openStatus_;
};

}  // namespace velmora::sys
