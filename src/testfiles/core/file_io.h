// Whole-file reading and writing for projects, logs and test files. Names
// inside the program are windows-1251; on disk they are UTF-8.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/strings.h"

namespace velmora::testfiles {

// A windows-1251 name or path as the file system spells it.
std::filesystem::path diskPath(std::string_view cp1251);
// A file system path as windows-1251 text.
std::string textPath(const std::filesystem::path& p);

// A regular file of at most `maxBytes` bytes (sys::readWholeFile).
std::optional<std::string> readWholeFile(const std::filesystem::path& p, std::uint64_t maxBytes);

// Writes the bytes to a temporary file in the target's folder and renames it
// over the target, so a failed write leaves an existing file whole.
bool writeFileReplacing(const std::filesystem::path& target, std::string_view bytes);

// Date of the file's last change (local time); an empty date when unknown.
text::Date fileDate(const std::filesystem::path& p);

// A plain file name: not empty, not "." or "..", and without folder steps,
// drive colons, or characters the question line cannot carry.
bool isPlainFileName(std::string_view name);

// The file `name` in `folder`, found without regard to case when no file has
// the exact name; nothing when it is no regular file or is a link, so that
// nothing outside the folder is reached through it.
std::optional<std::filesystem::path> findInFolder(const std::filesystem::path& folder,
                                                  std::string_view name);

}  // namespace velmora::testfiles
