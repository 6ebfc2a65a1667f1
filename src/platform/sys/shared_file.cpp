#include "platform/sys/shared_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/sys/atomic_writer.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"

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

Status writeInPlace(const HeldFolder& folder, const std::string& name, std::string_view bytes, bool flush) {
  // Only a regular file of one name is opened, never through a link.
  Descriptor opened;
  if (Status status = folder.openForWriting(name, opened); !status) return status;
  const int fd = opened.release();
  const std::string path = folder.pathOf(name);
  const auto failed = [fd, &path](const char* what) {
    const int error = errno;
    ::close(fd);  // frees the lock
    return Status::systemFailure(std::string(what) + ": " + path, error);
  };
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
  if (::close(fd) != 0) return Status::systemFailure("the file cannot be closed: " + path, errno);
  return Status::success();
}

}  // namespace

Status writeSharedFile(const std::string& path, std::string_view bytes, bool flush, bool readOnlyIfNew) {
  std::string name;
  Status held;
  const HeldFolder folder = HeldFolder::ofFile(path, name, &held);
  if (!folder.ok()) return held;
  Status replaced;
  {
    AtomicWriter writer(folder, name);
    if (readOnlyIfNew && writer.ok() && !writer.replacing()) writer.setMode(writer.mode() & ~mode_t(0222));
    if (writer.write(bytes)) writer.commit(flush);
    replaced = writer.status();
  }
  if (replaced.ok() || (replaced.error != EACCES && replaced.error != EPERM)) return replaced;
  if (folder.kindOf(name) == EntryKind::None) return replaced;  // nothing there to write in place
  return writeInPlace(folder, name, bytes, flush);
}

Status readSharedFile(const std::string& path, std::uint64_t maxBytes, std::string& out) {
  out.clear();
  std::string name;
  Status status;
  const HeldFolder folder = HeldFolder::ofFile(path, name, &status);
  Descriptor opened;
  if (folder.ok()) status = folder.openForReading(name, opened);
  if (!status) return status;
  if (lockWhole(opened.get(), F_RDLCK)) return disk::readOpenFile(opened.get(), maxBytes, out);
  return Status::systemFailure("the file is held by another station: " + folder.pathOf(name), errno);
}

}  // namespace velmora::sys
