// A table of the folder that has a second name (a station's user's hard
// link, a backup made with `cp -al`, a tool that joins identical files) is
// given one name of its own again by the layout, keeping every byte: its
// content is copied, while no station can change it, into a new file made
// in its folder, which takes the table's owner, group and mode and is
// renamed over it. The other name keeps the old file.
#pragma once
#include <string>

#include "platform/sys/held_folder.h"

namespace velmora::layout {

// Gives the table `name` of `folder` one name again when it has several.
// `linksNeedAccess` is sys::hardLinksProtected(): where anyone may link
// anything, a file of several names in the folder may be another's file,
// linked in to be read, and it is then never copied.
// `copied` says whether it did; success when the table has one name
// afterwards (or is not there). A refusal names the entry and why, with
// what an administrator does about it; nothing it advises loses a row.
sys::Status giveOneName(const sys::HeldFolder& folder, const std::string& name, bool linksNeedAccess,
                        bool* copied);

}  // namespace velmora::layout
