#include "platform/sys/attributes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "platform/sys/paths.h"

namespace velmora::sys {
namespace {

constexpr const char* kDosAttrib = "user.DOSATTRIB";
constexpr long kHiddenBit = 0x2;

bool unsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP || err == EPERM; }

// The failure of an extended-attribute call that set `err`.
Status attributeFailure(int err) {
  if (unsupported(err)) return Status::failure(SysCode::Unsupported, "the file system keeps no attributes", err);
  return Status::systemFailure("the attributes cannot be read or written", err);
}

// A link where the entry itself was to be changed.
Status linkRefused() { return Status::failure(SysCode::Refused, "the entry is a link", ELOOP); }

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

Status disk::setReadOnly(const std::string& path, bool readOnly, WriteBack writeBack) {
  // The entry is opened without following a link, and its mode changed
  // through that descriptor, so a link swapped in meanwhile changes nothing.
  const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Status::systemFailure("the file cannot be opened", errno);
  struct stat st{};
  Status status;
  if (::fstat(fd, &st) != 0) {
    status = Status::systemFailure("the file cannot be examined", errno);
  } else if (S_ISLNK(st.st_mode)) {
    status = linkRefused();
  } else {
    mode_t m = st.st_mode & 07777;
    const mode_t writers = writeBack == WriteBack::OwnerAndGroup ? (S_IWUSR | S_IWGRP) : S_IWUSR;
    m = readOnly ? (m & ~mode_t(0222)) : (m | writers);
    // fchmod does not take an O_PATH descriptor; its /proc name does.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::chmod(self.c_str(), m) != 0) status = Status::systemFailure("the mode cannot be changed", errno);
  }
  ::close(fd);
  return status;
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
  if (::lstat(p.c_str(), &st) != 0) return Status::systemFailure("the file cannot be examined", errno);
  if (S_ISLNK(st.st_mode)) return Status::success();  // a link carries no attributes
  char buf[256];
  ssize_t n = ::lgetxattr(p.c_str(), kDosAttrib, buf, sizeof buf);
  if (n < 0) return errno == ENODATA ? Status::success() : attributeFailure(errno);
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
  const std::string p = diskName(path);
  struct stat st{};
  if (::lstat(p.c_str(), &st) != 0) return Status::systemFailure("the file cannot be examined", errno);
  if (S_ISLNK(st.st_mode)) return linkRefused();
  long attrs = 0;
  char buf[256];
  ssize_t n = ::lgetxattr(p.c_str(), kDosAttrib, buf, sizeof buf);
  if (n >= 0) {
    long a = parseDosAttrib(std::string(buf, static_cast<size_t>(n)));
    if (a > 0) attrs = a;
  } else if (errno != ENODATA) {
    return attributeFailure(errno);
  }
  attrs = hidden ? (attrs | kHiddenBit) : (attrs & ~kHiddenBit);
  char text[32];
  int len = std::snprintf(text, sizeof text, "0x%lx", attrs);
  if (::lsetxattr(p.c_str(), kDosAttrib, text, static_cast<size_t>(len), 0) != 0) return attributeFailure(errno);
  return Status::success();
}

}  // namespace velmora::sys
