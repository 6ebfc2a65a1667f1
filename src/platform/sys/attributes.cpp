#include "platform/sys/attributes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"

namespace velmora::sys {
namespace {

constexpr const char* kDosAttrib = "user.DOSATTRIB";
constexpr long kHiddenBit = 0x2;

bool unsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP || err == EPERM; }

// The failure of an extended-attribute call on `path` that set `err`.
Status attributeFailure(const std::string& path, int err) {
  if (unsupported(err))
    return Status::failure(SysCode::Unsupported, "the file system keeps no attributes: " + path, err);
  return Status::systemFailure("the attributes cannot be read or written: " + path, err);
}

uint32_t le32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
         uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

}  // namespace

bool isReadOnly(const std::string& path) {
  struct stat st{};
  if (::lstat(diskName(path).c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
  return (st.st_mode & 0222) == 0;
}

Status setReadOnly(const std::string& path, bool readOnly, WriteBack writeBack) {
  return disk::setReadOnly(diskName(path), readOnly, writeBack);
}

namespace {

// The entry `path` (a disk name) itself, opened without following a link
// from its held folder: a file or a folder, else refused naming it. A file
// of several names is taken only where `use` may be done through one of
// them (severalNamesAllowed).
Status openOwnEntry(const std::string& path, Descriptor& out, struct stat& st, ThroughName use) {
  std::string name;
  Status status;
  const HeldFolder folder = HeldFolder::ofFile(path, name, &status);
  if (folder.ok()) status = folder.openEntry(name, out);
  if (status) status = examine(out.get(), st);
  if (!status) return status;
  // A second name of a file elsewhere (a hard link) would carry the change there.
  EntryKind kind = entryKindOf(st.st_mode, S_ISDIR(st.st_mode) ? 1 : st.st_nlink);
  if (kind == EntryKind::HardLinked && severalNamesAllowed(st, use, hardLinksProtected(), ::geteuid()))
    kind = EntryKind::Regular;
  if (kind != EntryKind::Regular && kind != EntryKind::Folder) return Status::refusal(path, kind);
  return Status::success();
}

}  // namespace

Status disk::setReadOnly(const std::string& path, bool readOnly, WriteBack writeBack) {
  // The entry is opened without following a link, and its mode changed
  // through that descriptor, so a link swapped in meanwhile changes nothing.
  Descriptor entry;
  struct stat st {};
  if (Status opened = openOwnEntry(path, entry, st, ThroughName::ChangeMode); !opened) return opened;
  mode_t m = st.st_mode & 07777;
  const mode_t writers = writeBack == WriteBack::OwnerAndGroup ? (S_IWUSR | S_IWGRP) : S_IWUSR;
  m = readOnly ? (m & ~mode_t(0222)) : (m | writers);
  if (m == (st.st_mode & 07777)) return Status::success();
  return setMode(entry.get(), m);
}

long parseDosAttrib(const std::string& v) {
  // Plain form, also the head of Samba's binary version 3: "0x" hex digits,
  // optionally followed by a zero byte and more data.
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
    char* end = nullptr;
    std::string digits = v.substr(2, v.find('\0') == std::string::npos ? std::string::npos
                                                                        : v.find('\0') - 2);
    long a = std::strtol(digits.c_str(), &end, 16);
    return (end && end != digits.c_str()) ? a : -1;
  }
  // Binary form without the text: an empty string (one zero byte), the
  // version (2 bytes), the version again as union level (4 bytes), the valid
  // flags (4 bytes) and the attribute bits (4 bytes), little-endian.
  if (v.size() >= 15 && v[0] == '\0') {
    uint32_t flags = le32(v, 7);
    return (flags & 1) ? long(le32(v, 11)) : 0;
  }
  return -1;
}

Status getDosAttributes(const std::string& path, long& bits) {
  bits = 0;
  const std::string p = diskName(path);
  struct stat st{};
  if (::lstat(p.c_str(), &st) != 0) return Status::systemFailure("the file cannot be examined: " + p, errno);
  if (S_ISLNK(st.st_mode)) return Status::success();  // a link carries no attributes
  char buf[256];
  const ssize_t n = ::lgetxattr(p.c_str(), kDosAttrib, buf, sizeof buf);
  if (n < 0) {
    const int error = errno;
    return error == ENODATA ? Status::success() : attributeFailure(p, error);
  }
  long a = parseDosAttrib(std::string(buf, static_cast<size_t>(n)));
  if (a < 0) return Status::failure(SysCode::Failed, "the attributes are in no known form", EINVAL);
  bits = a;
  return Status::success();
}

Status getHidden(const std::string& path, bool& hidden) {
  long bits = 0;
  Status r = getDosAttributes(path, bits);
  hidden = (bits & kHiddenBit) != 0;
  return r;
}

Status setHidden(const std::string& path, bool hidden) {
  // Read and written on the entry opened without following a link: its
  // /proc name reaches that very file, whatever is put at its path.
  Descriptor entry;
  struct stat st{};
  // The mark is written as the file's bytes are: by whoever may write it.
  if (Status opened = openOwnEntry(diskName(path), entry, st, ThroughName::Write); !opened) return opened;
  const std::string p = "/proc/self/fd/" + std::to_string(entry.get());
  long attrs = 0;
  char buf[256];
  ssize_t n = ::getxattr(p.c_str(), kDosAttrib, buf, sizeof buf);
  if (n >= 0) {
    long a = parseDosAttrib(std::string(buf, static_cast<size_t>(n)));
    if (a > 0) attrs = a;
  } else if (const int error = errno; error != ENODATA) {
    return attributeFailure(diskName(path), error);
  }
  attrs = hidden ? (attrs | kHiddenBit) : (attrs & ~kHiddenBit);
  char text[32];
  int len = std::snprintf(text, sizeof text, "0x%lx", attrs);
  if (::setxattr(p.c_str(), kDosAttrib, text, static_cast<size_t>(len), 0) != 0) {
    const int error = errno;
    return attributeFailure(diskName(path), error);
  }
  return Status::success();
}

}  // namespace velmora::sys
