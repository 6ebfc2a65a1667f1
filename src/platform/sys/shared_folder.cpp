#include "platform/sys/shared_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sys/paths.h"

namespace velmora::sys::disk {

namespace {

mode_t withGroupRights(mode_t mode) { return mode | ((mode & S_IRWXU) >> 3); }

// The folder a path names an entry of, for a path that may end in "/".
std::string parentOf(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return folderOf(path);
}

}  // namespace

bool isSharedFolder(const std::string& folder) {
  struct stat st {};
  return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         (st.st_mode & S_ISGID) != 0 && (st.st_mode & S_IWGRP) != 0;
}

mode_t modeInFolder(const std::string& folder, mode_t mode) {
  return isSharedFolder(folder) ? withGroupRights(mode) : mode;
}

void shareNewEntry(int fd, const std::string& folder) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) return;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return;
  const mode_t mode = st.st_mode & 07777;
  const mode_t wanted = modeInFolder(folder, mode);
  if (wanted == mode) return;
  // fchmod takes no O_PATH descriptor; its /proc name does, and names this
  // very entry whatever is put at its path meanwhile.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::fchmod(fd, wanted) != 0 && errno == EBADF) (void)::chmod(self.c_str(), wanted);
}

void shareNewEntry(const std::string& path) {
  const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  shareNewEntry(fd, parentOf(path));
  ::close(fd);
}

Status makeNewFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) return Status::systemFailure("the folder cannot be made", errno);
  shareNewEntry(path);
  return Status::success();
}

}  // namespace velmora::sys::disk
