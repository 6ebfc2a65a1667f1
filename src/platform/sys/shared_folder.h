// Folders that the users of several stations write together are the
// stations' group's: writable by the group and carrying the set-group-ID
// bit, so that whatever is made in them belongs to that group (the layout
// gives the program folder's WRK, DOCUM, TESTS and PROJECT these rights).
// A user's file mask, often 022, would still take the group's write right
// from what one user makes there, and the next user could then not write it
// (block a test another user installed, save into a project folder another
// user made, take the lock of the protocols). So what the program makes in
// such a folder gets the group's rights beside the owner's: read and write,
// and for a folder also the right to enter it. Elsewhere the mask rules as
// always.
#pragma once
#include <sys/types.h>

#include <string>

#include "platform/sys/status.h"

namespace velmora::sys::disk {

// Whether `folder` (a disk name; "" is the current folder) is shared so.
bool isSharedFolder(const std::string& folder);

// The mode to give a new entry of `folder`: `mode` as it is, or in a shared
// folder with the owner's read, write and enter rights given to the group
// as well.
mode_t modeInFolder(const std::string& folder, mode_t mode);

// Gives an entry this process has just made the rights of modeInFolder:
// `fd` is open on it (any open, O_PATH included), `folder` is its folder.
// Only an entry of this user is changed.
void shareNewEntry(int fd, const std::string& folder);
// The same for the entry at `path`, which is opened without following a link.
void shareNewEntry(const std::string& path);

// Makes the folder `path` (one level), with the rights above; fails with
// EEXIST when any entry has that name.
Status makeNewFolder(const std::string& path);

}  // namespace velmora::sys::disk
