// Whole-file reads and writes, case-insensitive lookup and lists, copy,
// rename and erase. Paths are program texts (windows-1251); every call
// reports failure by its result and never throws.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::sys {

std::optional<std::string> readWholeFile(const std::string& path);

// Writes the bytes to a temporary file in the target's folder, flushes it to
// the disk and renames it over the target, so readers see the old file or the
// new one and never a part. The temporary name begins with "." and ends with a
// random suffix, so it matches no "*.ext" list of other stations. An existing
// target keeps its permission bits. On failure the target is untouched and
// the temporary file removed.
bool writeWholeFile(const std::string& path, std::string_view bytes);

bool fileExists(const std::string& path);    // a regular file (links followed)
bool folderExists(const std::string& path);
bool makeFolder(const std::string& path);    // one level; true when it exists afterwards

// The entry of `folder` whose name equals `name` without regard to case
// (windows-1251 upper-casing); an exact match wins. The full path, or none.
std::optional<std::string> findNoCase(const std::string& folder, std::string_view name);

// Whether `name` matches a pattern of "*" and "?" without regard to case.
bool matchesPattern(std::string_view name, std::string_view pattern);
// Names (not paths) of the regular files of `folder` matching the pattern,
// sorted by byte.
std::vector<std::string> listFiles(const std::string& folder, std::string_view pattern);

// Copy keeps the source's permission bits; it fails when the target exists
// and overwrite is false. Rename replaces an existing target.
bool copyFile(const std::string& from, const std::string& to, bool overwrite = true);
bool renameFile(const std::string& from, const std::string& to);
bool eraseFile(const std::string& path);

}  // namespace velmora::sys
