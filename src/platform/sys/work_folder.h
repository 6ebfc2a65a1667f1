// The private working folder of a station: under the user's runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder), created with mode 0700. A
// folder that is a link, belongs to someone else or is open to others is
// refused, so no other user can plant or read the working copies.
#pragma once
#include <string>
#include <string_view>

#include "platform/sys/status.h"

namespace velmora::sys {

// Checks an existing folder without following a link at its last part:
// success for a folder of this user that no one else may enter. A link
// (ELOOP), what is no folder (ENOTDIR), another user's folder and one open
// to others are Refused; a folder that cannot be looked at is Failed with
// the errno (ENOENT when it is missing).
Status checkPrivateFolder(const std::string& path);

// Creates (when missing) and checks base + "/" + leaf. `folder` gets the
// path with a trailing "/", left empty when the folder is refused or cannot
// be made (the status says why, as checkPrivateFolder does, or gives the
// errno of the creation).
Status privateFolder(const std::string& base, std::string_view leaf, std::string& folder);

// $XDG_RUNTIME_DIR when it is set, else $TMPDIR, else "/tmp" (no trailing "/").
std::string runtimeBase();

// The working folder: runtimeBase() + "/" + leaf + "/", as privateFolder.
Status workFolder(std::string_view leaf, std::string& folder);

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
