// The result of an operation of the platform and file layers: a code (0 for
// success, a negative number naming the failure), a text saying what went
// wrong and, when a system call failed, its errno. Each layer keeps its own
// codes where a caller tells failures apart; the type carrying them is this one.
#pragma once
#include <string>
#include <utility>

namespace velmora::sys {

// What an entry is, as seen at its name without following a link. The
// file services name it when they refuse an entry (SysCode::Refused).
enum class EntryKind : unsigned char {
  None,        // nothing named, or no refusal
  Regular,     // a regular file with one name
  Folder,
  Link,        // a symbolic link
  Fifo,        // a named pipe
  Device,      // a character or block device
  Socket,
  HardLinked,  // a regular file that has more than one name
  Other,
};

// The causes the file services report themselves.
enum class SysCode : int {
  Failed = -301,       // a system call failed; the errno says why
  Unsupported = -302,  // the file system keeps no such thing (extended attributes)
  Refused = -303,      // a target the service does not take (a link, no regular file, an address)
  TooLarge = -304,     // a file larger than the caller takes
};

struct [[nodiscard]] Status {
  int code = 0;
  std::string text;  // empty for success; what failed otherwise
  int error = 0;     // errno of the system call that failed, 0 when none did
  // For a refused entry: its path as the disk spells it, and what it is.
  std::string entry;
  EntryKind entryKind = EntryKind::None;

  bool ok() const { return code == 0; }
  explicit operator bool() const { return ok(); }
  // Whether the failure is this one of a layer's codes.
  template <class Code>
  bool is(Code c) const { return code == static_cast<int>(c); }

  static Status success() { return {}; }
  static Status failure(int code, std::string text, int error = 0) {
    Status s;
    s.code = code;
    s.text = std::move(text);
    s.error = error;
    return s;
  }
  template <class Code>
  static Status failure(Code code, std::string text, int error = 0) {
    return failure(static_cast<int>(code), std::move(text), error);
  }
  // A system call failed with `error` (an errno).
  static Status systemFailure(std::string text, int error) {
    return failure(SysCode::Failed, std::move(text), error);
  }
  // The entry at `entry` (a disk name) is `kind`, which the service does not
  // take: SysCode::Refused with an errno for the kind (ELOOP for a link,
  // EISDIR for a folder, EMLINK for a file of several names, else EINVAL).
  static Status refusal(std::string entry, EntryKind kind);
  // Whether this is a refusal that names an entry.
  bool refusesEntry() const { return entryKind != EntryKind::None && !entry.empty(); }
  friend bool operator==(const Status& a, const Status& b) { return a.code == b.code; }
};

}  // namespace velmora::sys
