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
// always. The descriptor layer (held_folder.h) gives these rights to what
// it makes, on the new entry's descriptor; nothing else is given them.
#pragma once
#include <sys/types.h>

#include <string>

#include "platform/sys/status.h"

namespace velmora::sys::disk {

// `mode` with the owner's read, write and enter rights given to the group
// as well.
mode_t withGroupRights(mode_t mode);

// Makes the folder `path` (one level), with the rights above where its
// folder is shared; fails with EEXIST when any entry has that name. The
// folder it is made in is held as HeldFolder::ofFile holds it.
Status makeNewFolder(const std::string& path);

}  // namespace velmora::sys::disk
