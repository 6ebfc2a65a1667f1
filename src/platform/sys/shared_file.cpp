#include "platform/sys/shared_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/sys/atomic_writer.h"
#include "platform/sys/files.h"

namespace velmora::sys {

namespace {

// A lock of the whole file belonging to this open of it, so that no other
// descriptor of the file in this process frees it by its close. The holder
// keeps it for one write or one read of a small file: five seconds of
// waiting mean a station that does not let go, and the caller is told.
bool lockWhole(int fd, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  for (int i = 0; i < 500; ++i) {
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  errno = EAGAIN;
  return false;
}

Status writeInPlace(const std::string& path, std::string_view bytes, bool flush) {
  // O_NONBLOCK keeps a FIFO put at the name from holding the open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Status::systemFailure("the file cannot be opened for writing", errno);
  const auto failed = [fd](const char* what) {
    const int error = errno;
    ::close(fd);  // frees the lock
    return Status::systemFailure(what, error);
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failed("the file cannot be examined");
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Status::failure(SysCode::Refused, "not a regular file");
  }
  if (!lockWhole(fd, F_WRLCK)) return failed("the file is held by another station");
  // The new bytes go over the old ones first and the rest is cut off after:
  // a file that does not grow needs no new room on the disk.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return failed("the file cannot be written");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return failed("the file cannot be cut to its length");
  if (flush && ::fsync(fd) != 0) return failed("the file cannot be flushed");
  if (::close(fd) != 0) return Status::systemFailure("the file cannot be closed", errno);
  return Status::success();
}

}  // namespace

Status writeSharedFile(const std::string& path, std::string_view bytes, bool flush) {
  Status replaced;
  {
    AtomicWriter writer(path);
    if (writer.write(bytes)) writer.commit(flush);
    replaced = writer.status();
  }
  if (replaced.ok() || (replaced.error != EACCES && replaced.error != EPERM)) return replaced;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return replaced;  // nothing there to write in place
  return writeInPlace(path, bytes, flush);
}

Status readSharedFile(const std::string& path, std::uint64_t maxBytes, std::string& out) {
  out.clear();
  const int fd = disk::openRegularFile(path);
  if (fd < 0) return Status::systemFailure("the file cannot be opened", errno);
  Status read;
  if (lockWhole(fd, F_RDLCK)) read = disk::readOpenFile(fd, maxBytes, out);
  else read = Status::systemFailure("the file is held by another station", errno);
  ::close(fd);
  return read;
}

}  // namespace velmora::sys
