// Floors of the benchmarks that write files: the bytes put into a fresh
// file as a bare program writes them, renamed into place, and flushed to
// the disk with the folder entry when the program flushes that file too.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace velmora::bench {

inline bool bareWrite(const std::string& path, std::string_view bytes, bool flush) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool good = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (flush) good = ::fsync(fd) == 0 && good;
  good = ::close(fd) == 0 && good;
  good = ::rename(temp.c_str(), path.c_str()) == 0 && good;
  if (flush) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    good = dir >= 0 && ::fsync(dir) == 0 && good;
    if (dir >= 0) ::close(dir);
  }
  return good;
}

}  // namespace velmora::bench
