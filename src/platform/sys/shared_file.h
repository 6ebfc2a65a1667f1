// Whole files at the top of a shared program folder that every station
// writes (the settings line of edition 5.1, the build logs). The folder
// itself is the administrator's: a station's user may write these files but
// may neither make a file beside them nor rename one over them (nor may he
// in a sticky folder, where a file of another user cannot be replaced). Such
// a file is then written in place, under a lock on the whole file that its
// readers take too, so a reader at another station gets the old bytes or
// the new ones, never a part. Both calls hold the file's folder as
// HeldFolder::ofFile holds it (held_folder.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sys/status.h"

namespace velmora::sys {

// Writes `bytes` as the whole file `path` (a disk name). The file is
// replaced whole through an AtomicWriter (flushed to the disk when `flush`)
// where the folder allows it; where the replace is refused for want of a
// right (EACCES, EPERM), an existing file this user may write is written in
// place instead: opened without following a link (only a regular file of
// one name; anything else is refused, naming it), locked whole against the
// readers of readSharedFile and other writers, written, cut to the new
// length, flushed when `flush`, unlocked. Neither road changes a file's
// mode. A failure carries the errno of the road that decided it: the
// replace's when there is no file to write in place. With `readOnlyIfNew`
// a file made new gets no write bit, given on its descriptor before it
// takes its name.
Status writeSharedFile(const std::string& path, std::string_view bytes, bool flush = true, bool readOnlyIfNew = false);

// Reads the whole file `path` (a disk name; only a regular file of at most
// `maxBytes` bytes, no link followed) under a read lock of the whole file, so
// that an in-place write by writeSharedFile is seen whole or not at all.
Status readSharedFile(const std::string& path, std::uint64_t maxBytes, std::string& out);

}  // namespace velmora::sys
