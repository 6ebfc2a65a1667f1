// The names the editor window's files still call for paths and whole-file
// writes; each is the file services' own call (platform/sys). Other code
// calls platform/sys directly.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace velmora::testfiles {

// A windows-1251 name or path as the file system spells it.
inline std::filesystem::path diskPath(std::string_view cp1251) { return sys::Path::fromText(cp1251); }
// A file system path as windows-1251 text.
inline std::string textPath(const std::filesystem::path& p) { return sys::Path(p).text(); }
inline std::optional<std::string> readWholeFile(const std::filesystem::path& p, std::uint64_t maxBytes) {
  return sys::disk::readWholeFile(p, maxBytes);
}
inline bool writeFileReplacing(const std::filesystem::path& target, std::string_view bytes) {
  return sys::disk::writeWholeFile(target, bytes);
}

}  // namespace velmora::testfiles
