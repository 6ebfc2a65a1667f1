// Whole-file reads and writes, case-insensitive lookup and lists, copy,
// rename and erase. Paths are program texts (windows-1251); every call
// reports failure by its result and never throws.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/status.h"
#include "platform/text/strings.h"

namespace velmora::sys {

// Whole-file reads take files anyone may drop into a shared folder: only a
// regular file (links followed) of at most `maxBytes` bytes is read; a
// device, a FIFO, a socket or a folder is refused without blocking, and a
// larger file is refused before anything is read. The bytes go into `out`,
// left empty on failure; the status says why: the system call's errno,
// Refused for what is no regular file (EISDIR for a folder), TooLarge.
Status readWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& out);

// Writes the bytes through an AtomicWriter (atomic_writer.h) and flushes
// them: readers see the old file or the new one and never a part, and the
// temporary name matches no "*.ext" list of other stations. An existing
// target keeps its permission bits. On failure the target is untouched and
// the temporary file removed; the failure carries the errno.
Status writeWholeFile(const std::string& path, std::string_view bytes);

bool fileExists(const std::string& path);    // a regular file (links followed)
// A regular file that is no link: what may be taken from a folder without
// the folder's entry leading elsewhere.
bool plainFileExists(const std::string& path);
bool folderExists(const std::string& path);
Status makeFolder(const std::string& path);  // one level; success when it exists afterwards

// The entry of `folder` whose name equals `name` without regard to case
// (windows-1251 upper-casing); an exact match wins. The full path, or none.
std::optional<std::string> findNoCase(const std::string& folder, std::string_view name);

// Whether `name` matches a pattern of "*" and "?" without regard to case.
bool matchesPattern(std::string_view name, std::string_view pattern);
// Names (not paths) of the regular files of `folder` matching the pattern,
// sorted by byte.
std::vector<std::string> listFiles(const std::string& folder, std::string_view pattern);

// Copy keeps the source's permission bits; it fails when the target exists
// and overwrite is false (errno EEXIST). Rename replaces an existing target.
Status copyFile(const std::string& from, const std::string& to, bool overwrite = true);
Status renameFile(const std::string& from, const std::string& to);
Status eraseFile(const std::string& path);

// A name that stays inside the folder it is joined to: not empty, not made
// of dots alone, without "..", folder steps, drive colons or control
// characters.
bool isPlainName(std::string_view name);

// The same rules for callers that hold a name as the disk spells it (UTF-8,
// e.g. a std::filesystem::path); names looked up are still program texts.
namespace disk {

// Opens a regular file for reading (links followed) without blocking on a
// FIFO or a device: the descriptor, or -1 when the path names no regular
// file. `size` gets the file's size.
int openRegularFile(const std::string& path, std::uint64_t* size = nullptr);
// The same, refusing a link at the path's end.
int openPlainFile(const std::string& path, std::uint64_t* size = nullptr);
// Either of them for a path taken from an open folder (AT_FDCWD for none).
int openRegularAt(int folderFd, const std::string& path, std::uint64_t* size, bool followLink);
Status readWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& out);
// The same for a regular file open for reading, read from its start.
Status readOpenFile(int fd, std::uint64_t maxBytes, std::string& out);
// The same rule for a name that must not be a link.
bool plainFileExists(const std::string& path);
Status writeWholeFile(const std::string& path, std::string_view bytes);  // as sys::writeWholeFile
// The entry of `folder` whose name equals `name` (windows-1251) without
// regard to case, an exact match first: folder joined with the entry's
// name on disk, or none.
std::optional<std::string> findNoCase(const std::string& folder, std::string_view name);
// The same, but only a regular file that is no link, so that nothing
// outside the folder is reached through it.
std::optional<std::string> findPlainFileNoCase(const std::string& folder, std::string_view name);
// The same, else `folder` joined with `name` as given (to be created).
std::string findNoCaseOr(const std::string& folder, std::string_view name);
// Creates `path` empty when no entry of that name exists; false when one
// does (or it can't be made): claims a numbered name among stations.
bool claimNewFile(const std::string& path);
// Date of the file's last change (local time); an empty date when unknown.
text::Date fileDate(const std::string& path);

}  // namespace disk

}  // namespace velmora::sys
