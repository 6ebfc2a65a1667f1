// One running copy of a program file per user session: an exclusive lock on a
// file whose name is keyed by the program path, in a folder that is this
// user's own and private, so no other user can make, hold, replace or
// redirect it. The lock lives as long as the guard (and ends with the
// process).
//
// The folder: the session's runtime folder ($XDG_RUNTIME_DIR) when it is the
// user's own private folder; else "velmora-<uid>" in the temporary folder
// (made private when missing). Where another user has put something at that
// name, the lock goes to the user's home (".cache/velmora", the file's name
// keyed by this machine, since homes may be shared between stations); and
// since whoever put the thing there may take it away again, a start that
// finds the temporary folder's lock also takes the home's lock when a start
// has left one there, so two starts of one user always meet at one lock.
#pragma once
#include <string>
#include <vector>

namespace velmora::sys {

class SingleInstance {
 public:
  // Takes the lock for `programPath`. `lockFolder` "" means the folders
  // above; another names the one folder to lock in.
  explicit SingleInstance(const std::string& programPath, const std::string& lockFolder = "");
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another process holds the lock for the same program path.
  bool alreadyRunning() const { return running_; }
  // False when no lock could be taken at all: no folder above is the user's
  // own (then the guard does not stop a second start; alreadyRunning() is
  // false).
  bool guarded() const { return !fds_.empty(); }
  // The first lock file taken ("" when none was).
  const std::string& lockFile() const { return lockFile_; }
  // The folder where the lock is looked for first (the runtime folder or
  // the temporary folder's "velmora-<uid>"): named when no lock is held.
  const std::string& expectedFolder() const { return expectedFolder_; }

 private:
  // Opens (creating it when `create`) and locks `file`: a lock another
  // process holds marks this copy as running; what cannot be opened or is
  // not this user's regular file is passed by.
  void take(const std::string& file, bool create);

  std::vector<int> fds_;
  bool running_ = false;
  std::string lockFile_, expectedFolder_;
};

// The lock file name for a program path: "velmora-" + 16 hex digits of a hash.
std::string instanceLockName(const std::string& programPath);

}  // namespace velmora::sys
