/*
 * Writes a file atomically. The constructor opens a unique temporary file beside the target, write
 * and copyFrom append to it, and commit closes it and renames it over the target. The destructor
 * closes any open descriptor and removes a temporary that was never committed. A failure sets
 * failed_, and write, copyFrom and commit each check ok() first, so a caller can make several
 * writes and check the outcome at commit.
 */
#include "testfiles/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace velmora::testfiles {

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
  // mkstemp replaces the six X's and creates the file exclusively. Keeping the temporary in the
  // target's folder keeps the later rename within one file system.
  std::string pattern = target_ + ".~XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  fd_ = ::mkstemp(buf.data());
  // On failure temp_ stays empty, so the destructor unlinks nothing.
  if (fd_ < 0) return;
  temp_ = buf.data();
  // A replaced file keeps its permissions; a new one is readable by every
  // station, as a file made the ordinary way would be.
  struct stat st;
  mode_t mode = 0644;
  // Only a regular target lends its mode; a missing target, or one that is not a regular file,
  // gives 0644.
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
    // A write that returns 0 counts as a failure, so the loop can't spin without progress.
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
  // The inner result is read back through ok() after the source is closed, so the descriptor is
  // closed on every path.
  copyFrom(in, 0, size);
  ::close(in);
  return ok();
}

bool AtomicFile::copyFrom(int sourceFd, unsigned long long offset, unsigned long long size) {
  if (!ok()) return false;
  // The kernel copies between the files without passing the bytes through
  // this process where it can; otherwise plain reads and writes do.
  bool kernelCopy = true;
  std::vector<char> buf;
  while (size > 0) {
    if (kernelCopy) {
      off_t from = static_cast<off_t>(offset);
      // Each kernel copy asks for at most 1 GiB (2^30 bytes), so 3.5 GiB needs at least four
      // calls.
      std::size_t want = size < (std::size_t(1) << 30) ? static_cast<std::size_t>(size) : std::size_t(1) << 30;
      // The explicit `from` offset leaves the source descriptor's position alone. The output uses
      // and advances fd_'s own position, so this data follows any bytes written earlier.
      ssize_t n = ::copy_file_range(sourceFd, &from, fd_, nullptr, want, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        offset += static_cast<unsigned long long>(n);
        size -= static_cast<unsigned long long>(n);
        continue;
      }
      if (n == 0) { failed_ = true; return false; }  // the source ends early
      // These errors mean the kernel can't copy between these two files, for example across file
      // systems or with the call unsupported. The loop then switches to pread with a 1 MiB buffer
      // from the current offset; any other error fails.
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
        failed_ = true;
        return false;
      }
      kernelCopy = false;
      buf.resize(std::size_t(1) << 20);
    }
    std::size_t want = size < buf.size() ? static_cast<std::size_t>(size) : buf.size();
    ssize_t n = ::pread(sourceFd, buf.data(), want, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) { failed_ = true; return false; }
    // write() sets failed_ itself when it fails.
    if (!write(std::string_view(buf.data(), static_cast<std::size_t>(n)))) return false;
    offset += static_cast<unsigned long long>(n);
    size -= static_cast<unsigned long long>(n);
  }
  return true;
}

bool AtomicFile::commit(bool flush) {
  if (!ok() || committed_) return false;
  // With flush, the content reaches the disk before the name points to it.
  if (flush && ::fsync(fd_) != 0) { failed_ = true; return false; }
  int rc = ::close(fd_);
  // fd_ becomes -1 before rc is checked, so the destructor never closes the descriptor a second
  // time.
  fd_ = -1;
  if (rc != 0) { failed_ = true; return false; }
  // The rename swaps the target in one step, so readers see either the old file or the complete
  // new one.
  if (::rename(temp_.c_str(), target_.c_str()) != 0) { failed_ = true; return false; }
  committed_ = true;
  return true;
}

}  // namespace velmora::testfiles
