// The bytes of a file a test made or the program wrote, read as the program
// reads a whole file; "" when it cannot be read.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/sys/files.h"

namespace velmora::testutil {

// A path as a program text (windows-1251).
inline std::string fileBytes(const std::string& path, std::uint64_t most = std::uint64_t{1} << 26) {
  std::string bytes;
  (void)velmora::sys::readWholeFile(path, most, bytes);  // empty when unreadable: the comparison tells
  return bytes;
}

// A path as the disk spells it.
inline std::string diskFileBytes(const std::filesystem::path& path, std::uint64_t most = std::uint64_t{1} << 26) {
  std::string bytes;
  (void)velmora::sys::disk::readWholeFile(path.string(), most, bytes);  // empty when unreadable
  return bytes;
}

}  // namespace velmora::testutil
