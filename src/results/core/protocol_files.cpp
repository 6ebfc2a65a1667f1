#include "results/core/protocol_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/text/cp1251.h"

namespace velmora::results {

std::optional<std::string> readWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

namespace {

bool writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool replaceFile(const fs::path& target, std::string_view bytes) {
  // The temporary name ends in neither ".rtf" nor any other listed pattern.
  std::string tmp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ::chmod(tmp.c_str(), 0664);
  if (!ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool claimNewFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0664);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void setReadOnly(const fs::path& file, bool readOnly) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return;
  mode_t mode = st.st_mode & 07777;
  mode = readOnly ? (mode & ~mode_t(0222)) : (mode | S_IWUSR | S_IWGRP);
  ::chmod(file.c_str(), mode);
}

fs::path findNoCase(const fs::path& folder, std::string_view name) {
  const std::string wanted = text::upper(name);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = text::fromUtf8(it->path().filename().string());
    if (text::upper(entry) == wanted) return it->path();
  }
  return folder / text::toUtf8(name);
}

bool existsNoCase(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  return fs::exists(findNoCase(folder, name), ec);
}

FileLock::FileLock(const fs::path& lockFile, int attempts, int pauseMs) {
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  for (int i = 0; i < attempts; ++i) {
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
      held_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the description frees its lock
}

}  // namespace velmora::results
