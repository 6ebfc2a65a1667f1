// One running copy of a program file per user session: an exclusive lock on a
// file in the user's runtime folder whose name is keyed by the program path.
// The lock lives as long as the guard (and ends with the process).
#pragma once
#include <string>

namespace velmora::sys {

class SingleInstance {
 public:
  // Takes the lock for `programPath`. `lockFolder` "" means the user's
  // runtime folder (a private "velmora-<uid>" folder under /tmp without one).
  explicit SingleInstance(const std::string& programPath, const std::string& lockFolder = "");
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another process holds the lock for the same program path.
  bool alreadyRunning() const { return running_; }
  // False when no lock could be made at all (then the guard does not stop a
  // second start; alreadyRunning() is false).
  bool guarded() const { return fd_ >= 0; }
  const std::string& lockFile() const { return lockFile_; }

 private:
  int fd_ = -1;
  bool running_ = false;
  std::string lockFile_;
};

// The lock file name for a program path: "velmora-" + 16 hex digits of a hash.
std::string instanceLockName(const std::string& programPath);

}  // namespace velmora::sys
