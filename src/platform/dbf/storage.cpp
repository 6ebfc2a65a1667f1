#include "platform/dbf/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sys/held_folder.h"

namespace velmora::dbf {

namespace {

// Repeats a pread/pwrite until all n bytes are done; false on an error or
// the end of the file.
template <class Byte, class Op>
bool whole(Byte* p, std::size_t n, uint64_t at, Op op) {
  while (n > 0) {
    ssize_t r = op(p, n, static_cast<off_t>(at));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    at += static_cast<uint64_t>(r);
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

class FileStorage : public Storage {
 public:
  explicit FileStorage(int fd) : fd_(fd) {}
  ~FileStorage() override { ::close(fd_); }

  bool read(uint64_t at, void* into, std::size_t n) override {
    return whole(static_cast<char*>(into), n, at, [this](char* p, std::size_t k, off_t o) {
      return ::pread(fd_, p, k, o);
    });
  }

  bool write(uint64_t at, const void* from, std::size_t n) override {
    return whole(static_cast<const char*>(from), n, at, [this](const char* p, std::size_t k, off_t o) {
      return ::pwrite(fd_, p, k, o);
    });
  }

  uint64_t size() override {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  }

  bool truncate(uint64_t n) override { return ::ftruncate(fd_, static_cast<off_t>(n)) == 0; }
  bool sync() override { return ::fdatasync(fd_) == 0; }

  bool lock(int64_t start, int64_t length, bool exclusive) override {
    return setLock(exclusive ? F_WRLCK : F_RDLCK, start, length);
  }
  void unlock(int64_t start, int64_t length) override { setLock(F_UNLCK, start, length); }

  bool isAt(const std::string& path) override {
    struct stat a {}, b {};
    return ::fstat(fd_, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
  }

 private:
  bool setLock(short type, int64_t start, int64_t length) {
    // Open-file-description locks belong to this open of the file, not to
    // the process, so two work areas on one table are two holders, and
    // closing another descriptor of the file frees nothing.
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0;
    int r;
    do r = ::fcntl(fd_, F_OFD_SETLK, &fl);
    while (r < 0 && errno == EINTR);
    return r == 0;
  }

  int fd_;
};

class MemStorage : public Storage {
 public:
  explicit MemStorage(std::shared_ptr<std::string> b) : b_(std::move(b)) {}

  bool read(uint64_t at, void* into, std::size_t n) override {
    if (at > b_->size() || b_->size() - at < n) return false;
    std::memcpy(into, b_->data() + at, n);
    return true;
  }
  bool write(uint64_t at, const void* from, std::size_t n) override {
    // A write that reaches past the end (an append over the end mark) adds
    // its bytes without blanking the new room first.
    if (at <= b_->size() && at + n >= b_->size()) {
      b_->resize(static_cast<std::size_t>(at));
      b_->append(static_cast<const char*>(from), n);
      return true;
    }
    if (b_->size() < at + n) b_->resize(at + n, '\0');
    std::memcpy(b_->data() + at, from, n);
    return true;
  }
  void reserve(uint64_t bytes) override {
    if (bytes > b_->capacity()) b_->reserve(static_cast<std::size_t>(bytes));
  }
  uint64_t size() override { return b_->size(); }
  bool truncate(uint64_t n) override {
    b_->resize(n, '\0');
    return true;
  }
  bool sync() override { return true; }
  // A memory table belongs to one engine: nobody else can hold a lock.
  bool lock(int64_t, int64_t, bool) override { return true; }
  void unlock(int64_t, int64_t) override {}
  bool isAt(const std::string&) override { return true; }

 private:
  std::shared_ptr<std::string> b_;
};

}  // namespace

std::unique_ptr<Storage> openFile(const std::string& path, bool writable, sys::Status* status) {
  // Only a regular file is a table, reached without following a link: a
  // link, a pipe or a device put at a table's name is refused, naming it,
  // and never opened for writing, so it can neither hold the program nor
  // lead its writes elsewhere.
  std::string name;
  sys::Status opened;
  const sys::HeldFolder folder = sys::HeldFolder::ofFile(path, name, &opened);
  sys::Descriptor fd;
  if (folder.ok()) opened = writable ? folder.openForWriting(name, fd) : folder.openForReading(name, fd);
  if (status) *status = opened;
  if (!opened) {
    errno = opened.error != 0 ? opened.error : EIO;
    return nullptr;
  }
  return std::make_unique<FileStorage>(fd.release());
}

std::unique_ptr<Storage> adoptFile(int fd) { return std::make_unique<FileStorage>(fd); }

std::unique_ptr<Storage> openMem(std::shared_ptr<std::string> bytes) {
  return std::make_unique<MemStorage>(std::move(bytes));
}

}  // namespace velmora::dbf
