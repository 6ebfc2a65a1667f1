// The private working folder of a station: under the user's runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder), created with mode 0700. A
// folder that is a link, belongs to someone else or is open to others is
// never used, so no other user can plant or read the working copies; where
// such a thing stands at the folder's name, the program works in a fresh
// private folder of its own instead, so no other user can stop it either.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/status.h"

namespace velmora::sys {

// Checks an existing folder without following a link at its last part:
// success for a folder of this user with mode 0700 (others may neither enter
// nor list it, its owner may write it). A link (ELOOP), what is no folder
// (ENOTDIR), another user's folder, one open to others and one its owner may
// not write are Refused; a folder that cannot be looked at is Failed with
// the errno (ENOENT when it is missing).
Status checkPrivateFolder(const std::string& path);

// Creates (when missing) and checks base + "/" + leaf. `folder` gets the
// path with a trailing "/", left empty when the folder is refused or cannot
// be made (the status says why, as checkPrivateFolder does, or gives the
// errno of the creation).
Status privateFolder(const std::string& base, std::string_view leaf, std::string& folder);

// Whether this user may keep private folders in `path`: the folder, with
// links resolved, and every folder above it belong to root or to this user,
// and each is writable by its owner alone or is sticky (so no other user can
// rename or remove what this user puts there). `resolved` gets the folder
// without links and without a trailing "/", left empty when it is refused.
Status checkTrustedFolder(const std::string& path, std::string& resolved);

// The folders, as checkTrustedFolder resolves them, where this user's
// private folders may be made, best first: $XDG_RUNTIME_DIR, $TMPDIR and
// "/tmp", each only when it is set and trusted.
std::vector<std::string> privateBases();

// The temporary folder shared by the user's sessions: $TMPDIR when it is set
// and trusted, else "/tmp" when trusted; "" when neither is.
std::string temporaryBase();

// The working folder for `leaf`, taken for as long as this object lives. In
// the first of privateBases() that gives one: base/leaf, made or found as a
// private folder of this user; where something else has that name, a fresh
// private folder base/leaf-XXXXXX made for this run, locked while it runs
// and removed with everything in it when the object goes. Fresh folders
// left by a run that was killed (no longer locked) are removed as a later
// run takes its folder.
class WorkFolder {
 public:
  explicit WorkFolder(std::string_view leaf);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const Status& status() const { return status_; }
  explicit operator bool() const { return status_.ok(); }
  // The folder with a trailing "/"; "" when none could be had.
  const std::string& path() const { return path_; }
  // Whether the folder was made fresh for this run.
  bool fresh() const { return freshLock_ >= 0; }
  // The folder the user would look for: the first base + "/" + leaf (the
  // runtime or temporary folder as set, when none is trusted).
  const std::string& expected() const { return expected_; }

 private:
  Status status_;
  std::string path_, expected_;
  int freshLock_ = -1;  // the fresh folder, opened and locked while this run uses it
};

// 16 hex digits made from a program file's path: copies of the program
// started from different program files get different keys, so they never
// share a lock or a working folder.
std::string programKey(const std::string& programPath);

// The working folder's name for an edition's program file and this user:
// the edition's name ("VR6" or "VR5"), "-", the first 8 digits of its
// programKey, "-" and the user's number. Without a runtime folder of the
// user's own the working folders of all users lie side by side in /tmp.
std::string workFolderLeaf(std::string_view edition, const std::string& programPath);

}  // namespace velmora::sys
