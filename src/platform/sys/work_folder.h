// The private working folder of a station: under the user's runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder), created with mode 0700. A
// folder that is a link, belongs to someone else or is open to others is
// refused, so no other user can plant or read the working copies.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velmora::sys {

enum class FolderCheck { Ok, Missing, NotFolder, Link, ForeignOwner, OpenToOthers };

// Checks an existing folder without following a link at its last part.
FolderCheck checkPrivateFolder(const std::string& path);

// Creates (when missing) and checks base + "/" + leaf. The path with a
// trailing "/", or none when the folder is refused; `why` gets the reason.
std::optional<std::string> privateFolder(const std::string& base, std::string_view leaf,
                                         FolderCheck* why = nullptr);

// $XDG_RUNTIME_DIR when it is set, else $TMPDIR, else "/tmp" (no trailing "/").
std::string runtimeBase();

// The working folder: runtimeBase() + "/" + leaf + "/".
std::optional<std::string> workFolder(std::string_view leaf, FolderCheck* why = nullptr);

// 16 hex digits made from a program file's path: copies of the program
// started from different program files get different keys, so they never
// share a lock or a working folder.
std::string programKey(const std::string& programPath);

// The working folder's name for an edition's program file: the edition's
// name ("VR6" or "VR5"), "-" and the first 8 digits of its programKey.
std::string workFolderLeaf(std::string_view edition, const std::string& programPath);

}  // namespace velmora::sys
