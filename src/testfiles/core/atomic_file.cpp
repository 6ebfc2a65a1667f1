#include "testfiles/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace velmora::testfiles {

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
  std::string pattern = target_ + ".~XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  fd_ = ::mkstemp(buf.data());
  if (fd_ < 0) return;
  temp_ = buf.data();
  // A replaced file keeps its permissions; a new one is readable by every
  // station, as a file made the ordinary way would be.
  struct stat st;
  mode_t mode = 0644;
  if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
  ::fchmod(fd_, mode);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool AtomicFile::write(std::string_view bytes) {
  if (!ok()) return false;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) { failed_ = true; return false; }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFile::copyFrom(const std::string& source, unsigned long long size) {
  if (!ok()) return false;
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) { failed_ = true; return false; }
  std::vector<char> buf(std::size_t(1) << 20);
  while (size > 0) {
    std::size_t want = size < buf.size() ? static_cast<std::size_t>(size) : buf.size();
    ssize_t n = ::read(in, buf.data(), want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) { failed_ = true; break; }  // the file became shorter than listed
    if (!write(std::string_view(buf.data(), static_cast<std::size_t>(n)))) break;
    size -= static_cast<unsigned long long>(n);
  }
  ::close(in);
  return ok();
}

bool AtomicFile::commit() {
  if (!ok() || committed_) return false;
  if (::fsync(fd_) != 0) { failed_ = true; return false; }
  int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0) { failed_ = true; return false; }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) { failed_ = true; return false; }
  committed_ = true;
  return true;
}

}  // namespace velmora::testfiles
