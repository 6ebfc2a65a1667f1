#include "platform/sys/work_folder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/paths.h"

namespace velmora::sys {

FolderCheck checkPrivateFolder(const std::string& path) {
  const std::string p = diskName(path);
  struct stat st{};
  if (::lstat(p.c_str(), &st) != 0) return FolderCheck::Missing;
  if (S_ISLNK(st.st_mode)) return FolderCheck::Link;
  // Open without following links and check what was opened, so a swap
  // between the two calls is caught too.
  int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ELOOP ? FolderCheck::Link : FolderCheck::NotFolder;
  bool got = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!got || !S_ISDIR(st.st_mode)) return FolderCheck::NotFolder;
  if (st.st_uid != ::geteuid()) return FolderCheck::ForeignOwner;
  if ((st.st_mode & 077) != 0) return FolderCheck::OpenToOthers;
  return FolderCheck::Ok;
}

std::optional<std::string> privateFolder(const std::string& base, std::string_view leaf,
                                         FolderCheck* why) {
  std::string path = joinPath(base, leaf);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  ::mkdir(diskName(path).c_str(), 0700);
  FolderCheck c = checkPrivateFolder(path);
  if (why) *why = c;
  if (c != FolderCheck::Ok) return std::nullopt;
  return path + "/";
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

std::optional<std::string> workFolder(std::string_view leaf, FolderCheck* why) {
  return privateFolder(runtimeBase(), leaf, why);
}

std::string programKey(const std::string& programPath) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a, 64 bits
  for (unsigned char c : programPath) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::string workFolderLeaf(std::string_view edition, const std::string& programPath) {
  return std::string(edition) + "-" + programKey(programPath).substr(0, 8);
}

}  // namespace velmora::sys
