#include "platform/sys/work_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/digest.h"
#include "platform/sys/paths.h"

namespace velmora::sys {

Status checkPrivateFolder(const std::string& path) {
  const std::string p = diskName(path);
  const auto refused = [](const char* why, int error) { return Status::failure(SysCode::Refused, why, error); };
  struct stat st{};
  if (::lstat(p.c_str(), &st) != 0) return Status::systemFailure("the folder cannot be examined", errno);
  if (S_ISLNK(st.st_mode)) return refused("the folder is a link", ELOOP);
  // Open without following links and check what was opened, so a swap
  // between the two calls is caught too.
  int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ELOOP) return refused("the folder is a link", ELOOP);
    if (error == ENOTDIR) return refused("no folder", ENOTDIR);
    return Status::systemFailure("the folder cannot be opened", error);
  }
  const bool got = ::fstat(fd, &st) == 0;
  const int error = errno;
  ::close(fd);
  if (!got) return Status::systemFailure("the folder cannot be examined", error);
  if (!S_ISDIR(st.st_mode)) return refused("no folder", ENOTDIR);
  if (st.st_uid != ::geteuid()) return refused("the folder belongs to another user", 0);
  if ((st.st_mode & 077) != 0) return refused("the folder is open to other users", 0);
  return Status::success();
}

Status privateFolder(const std::string& base, std::string_view leaf, std::string& folder) {
  folder.clear();
  std::string path = joinPath(base, leaf);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const int madeError = ::mkdir(diskName(path).c_str(), 0700) == 0 ? 0 : errno;
  const Status checked = checkPrivateFolder(path);
  if (!checked) {
    // A folder that could not be made says why.
    if (madeError != 0 && madeError != EEXIST)
      return Status::systemFailure("the folder cannot be made", madeError);
    return checked;
  }
  folder = path + "/";
  return checked;
}

std::string runtimeBase() {
  for (const char* v : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    std::string s = envValue(v);
    if (!s.empty()) {
      while (s.size() > 1 && s.back() == '/') s.pop_back();
      return programName(s);
    }
  }
  return "/tmp";
}

Status workFolder(std::string_view leaf, std::string& folder) {
  return privateFolder(runtimeBase(), leaf, folder);
}

std::string programKey(const std::string& programPath) { return hexDigest(programPath); }

std::string workFolderLeaf(std::string_view edition, const std::string& programPath) {
  return std::string(edition) + "-" + programKey(programPath).substr(0, 8) + "-" + std::to_string(::geteuid());
}

}  // namespace velmora::sys
