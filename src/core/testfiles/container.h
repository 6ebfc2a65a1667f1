// The archive container: one file holding a comment and a run of named byte
// entries. Layout: the directory length D as decimal digits right-aligned in
// 8 blank-padded characters; D bytes of directory items name "#" size "^",
// the first being "CMNT#" comment length "^"; the comment; then the entries'
// bytes back to back in directory order.
//
// Paths and names are program texts (windows-1251); they become UTF-8 only
// when a file is opened.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/status.h"

namespace velmora::testfiles {

// Failure codes of the container besides bzip2's own (-1 .. -9).
enum class ArhCode : int {
  Ok = 0,
  FileError = -101,  // a file could not be opened, read or written
  Damaged = -102,    // no container, or a damaged one
  BadName = -103,    // an entry name that is no plain file name
  NotFound = -104,   // no entry begins with the asked name
};
sys::Status arhStatus(ArhCode code);

// Most that one entry may decompress to.
inline constexpr std::size_t kArhOutputCap = std::size_t(256) << 20;

// One directory item as read back: its name, where its bytes start in the
// file and how many there are.
struct ContainerEntry {
  std::string name;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  friend bool operator==(const ContainerEntry&, const ContainerEntry&) = default;
};
using ArhItem = ContainerEntry;

// A container opened once with its directory read once: every read and
// extraction through it sees the same version of the file, even when
// another station replaces the file meanwhile.
class ContainerReader {
 public:
  // `path` is a program text (windows-1251).
  explicit ContainerReader(const std::string& path);
  ~ContainerReader();
  ContainerReader(const ContainerReader&) = delete;
  ContainerReader& operator=(const ContainerReader&) = delete;

  // Ok, FileError (the file cannot be opened) or Damaged (no container).
  const sys::Status& status() const { return status_; }
  bool ok() const { return status_.ok(); }
  // The entries in directory order, without the comment item.
  std::vector<ContainerEntry> entries() const;
  // The entry of that exact name, else the first whose name begins with it.
  const ContainerEntry* find(std::string_view name) const;

  sys::Status readComment(std::string& out) const;
  // The entry's bytes, decompressed when asked.
  sys::Status read(const ContainerEntry& entry, bool decompress, std::string& out) const;
  sys::Status read(std::string_view name, bool decompress, std::string& out) const;
  // Writes the named entries (every entry when `names` is empty) to
  // `folder` + entry name, replacing files of that name.
  sys::Status extract(const std::vector<std::string>& names, bool decompress,
                      const std::string& folder) const;

 private:
  int fd_ = -1;
  std::vector<ContainerEntry> items_;  // the comment item first
  sys::Status status_;
};

// Whether `name` can be an entry name: not empty, no folder or drive part
// ("/", "\", ":", ".."), no control character, no "#" or "^", not dots alone.
bool isPlainEntryName(std::string_view name);

// Writes a container. Items are file paths (the entry takes the file name and
// its bytes) or in-memory items: "~", the name padded with blanks to 19
// characters, then the data. Nothing is written when an item cannot be taken;
// the target is replaced only by a complete file.
// `names`, when given, holds one entry name per item: a file item whose
// name there is not empty is stored under it in place of its file name (a
// file the project names in other letter case keeps the project's name).
sys::Status writeContainer(const std::string& target, const std::vector<std::string>& items,
                           bool compress, std::optional<std::string_view> comment = std::nullopt,
                           const std::vector<std::string>& names = {});
// CREATEARHFILE: writes a container of files and in-memory items.
sys::Status CREATEARHFILE(const std::string& target, const std::vector<std::string>& items,
                          bool compress, std::optional<std::string_view> comment = std::nullopt,
                          const std::vector<std::string>& names = {});

// The container's comment into `out` (ContainerReader::readComment).
sys::Status readContainerComment(const std::string& path, std::string& out);
// FILEFROMARH without names: the container's comment, "" when the container
// cannot be read.
std::string FILEFROMARH(const std::string& path);

// Extracts the named entries (every entry but the comment when `names` is
// empty) to `folder` + entry name, replacing files of that name
// (ContainerReader::extract).
sys::Status FILEFROMARH(const std::string& path, const std::vector<std::string>& names,
                        bool decompress, const std::string& folder = "");

// The bytes of the entry found by `name` (decompressed when asked) into `out`
// (ContainerReader::read); `out` is left empty on failure.
sys::Status readEntryText(const std::string& path, std::string_view name, bool decompress,
                          std::string& out);
// STRFROMARH: gives one entry's bytes, or on a decompression failure the
// decompressor's code as text; "" when the file cannot be read, is no sound
// container or holds no such entry.
std::string STRFROMARH(const std::string& path, std::string_view name, bool decompress);

// Entry names in directory order without the comment item into `out`; empty
// on failure.
sys::Status listEntryNames(const std::string& path, std::vector<std::string>& out);
// LISTFILEARH: lists the container's entry names; empty when it cannot be read.
std::vector<std::string> LISTFILEARH(const std::string& path);

// The directory of a container open for reading (file descriptor), the
// comment item first; nullopt when it is no container or a damaged one (the
// sizes must account for the file's bytes exactly).
std::optional<std::vector<ArhItem>> readContainerDirectory(int fd);
// READDESCRARH: reads the directory of an open container.
std::optional<std::vector<ArhItem>> READDESCRARH(int fd);

}  // namespace velmora::testfiles
