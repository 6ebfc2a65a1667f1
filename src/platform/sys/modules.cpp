#include "platform/sys/modules.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace velmora::sys {
namespace {

constexpr char kSelf[] = "/proc/self/exe";

// The folder of the running program; empty when it cannot be told.
std::string programFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink(kSelf, buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).parent_path().string();
}

// The owner of the running program file; root's when it cannot be told.
uid_t programOwner() {
  struct stat st {};
  return ::stat(kSelf, &st) == 0 ? st.st_uid : 0;
}

// The folders the loader searches for a library the program asks for by
// name, in its order: the library path, the program's run path, the
// system's folders.
std::vector<std::string> loaderFolders() {
  std::vector<std::string> folders;
  void* self = dlopen(nullptr, RTLD_NOW);
  if (!self) return folders;
  Dl_serinfo size{};
  if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size > 0) {
    std::vector<unsigned char> buf(size.dls_size);
    auto* info = reinterpret_cast<Dl_serinfo*>(buf.data());
    *info = size;
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, info) == 0 && dlinfo(self, RTLD_DI_SERINFO, info) == 0)
      for (unsigned i = 0; i < info->dls_cnt; ++i) folders.emplace_back(info->dls_serpath[i].dls_name);
  }
  dlclose(self);
  return folders;
}

bool present(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string lastLoaderError() {
  const char* e = dlerror();
  return e ? e : "unknown error";
}

const char* faultText(ModuleFault f) {
  switch (f) {
    case ModuleFault::Missing: return "not beside the program nor on its library path";
    case ModuleFault::Link: return "it is a link, not the file itself";
    case ModuleFault::NotRegular: return "it is not a regular file";
    case ModuleFault::Owner: return "it is owned by neither root nor the program's owner";
    case ModuleFault::Writable: return "others than its owner may change it";
    case ModuleFault::Unreadable: return "its owner and mode cannot be read";
    default: return "";
  }
}

// The kind, owner and mode that make a module file the installation's own.
ModuleFault faultOf(const struct stat& st, uid_t owner) {
  if (S_ISLNK(st.st_mode)) return ModuleFault::Link;
  if (!S_ISREG(st.st_mode)) return ModuleFault::NotRegular;
  if (st.st_uid != 0 && st.st_uid != owner) return ModuleFault::Owner;
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return ModuleFault::Writable;
  return ModuleFault::None;
}

// Opens the module file once, neither following a link nor opening what it
// is (a planted pipe or device is never opened), and checks what was opened:
// the descriptor of a file that passes, else -1 with the fault. Another user
// who can write the folder may swap the name at any moment, so the file is
// checked and then loaded through this descriptor only.
int openModuleFile(const std::string& path, uid_t owner, ModuleFault& fault) {
  const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    fault = errno == ENOENT ? ModuleFault::Missing : ModuleFault::Unreadable;
    return -1;
  }
  struct stat st {};
  fault = ::fstat(fd, &st) == 0 ? faultOf(st, owner) : ModuleFault::Unreadable;
  if (fault == ModuleFault::None) return fd;
  ::close(fd);
  return -1;
}

// The modules loaded, by their file. Each keeps the descriptor it was loaded
// through open to the end of the process: the loader knows a module by the
// name it was given as well as by its file, so a descriptor's name must never
// come to mean another file.
struct LoadedModule {
  dev_t dev;
  ino_t ino;
  void* handle;
};
std::mutex gLoadMutex;
std::vector<LoadedModule> gLoaded;

// The module already loaded from the file `fd` is open on, else null.
void* loadedHandle(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return nullptr;
  for (const LoadedModule& m : gLoaded)
    if (m.dev == st.st_dev && m.ino == st.st_ino) return m.handle;
  return nullptr;
}

void keepLoaded(int fd, void* handle) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) gLoaded.push_back({st.st_dev, st.st_ino, handle});
}

// The loader's text with the descriptor's name told as the module's path.
std::string withPath(std::string text, const std::string& opened, const std::string& path) {
  for (std::size_t at = text.find(opened); at != std::string::npos; at = text.find(opened, at + path.size()))
    text.replace(at, opened.size(), path);
  return text;
}

std::mutex gHandlerMutex;
std::function<void(const ModuleEntry&)> gHandler;

ModuleEntry failed(ModuleEntry e) {
  std::function<void(const ModuleEntry&)> handler;
  {
    std::lock_guard<std::mutex> l(gHandlerMutex);
    handler = gHandler;
  }
  if (handler) handler(e);
  return e;
}

}  // namespace

ModuleFault moduleFileFault(const std::string& path, uid_t owner) {
  ModuleFault fault = ModuleFault::None;
  const int fd = openModuleFile(path, owner, fault);
  if (fd >= 0) ::close(fd);
  return fault;
}

void setModuleFailureHandler(std::function<void(const ModuleEntry&)> handler) {
  std::lock_guard<std::mutex> l(gHandlerMutex);
  gHandler = std::move(handler);
}

ModuleEntry loadModuleEntry(std::string_view file, std::string_view symbol) {
  const std::string name(file);
  std::vector<std::string> folders;
  if (std::string beside = programFolder(); !beside.empty()) folders.push_back(beside);
  for (std::string& f : loaderFolders()) folders.push_back(std::move(f));
  std::string path;
  for (const std::string& folder : folders)
    if (present(folder + "/" + name)) {
      path = folder + "/" + name;
      break;
    }
  if (path.empty()) {
    const std::string first = folders.empty() ? name : folders.front() + "/" + name;
    return failed({nullptr, "cannot load the module " + name + " (" + faultText(ModuleFault::Missing) + ")",
                   ModuleFault::Missing, first});
  }
  return loadModuleFile(path, symbol);
}

namespace {

// Checks and loads the module file under the load lock; a failure is
// returned, not told, so that whoever hears of it (a message box running
// its own event loop, in which a timer may load a module) runs unlocked.
ModuleEntry checkAndLoad(const std::string& path, std::string_view symbol) {
  std::lock_guard<std::mutex> l(gLoadMutex);
  ModuleFault fault = ModuleFault::None;
  const int fd = openModuleFile(path, programOwner(), fault);
  if (fd < 0) return {nullptr, "the module " + path + " is refused: " + faultText(fault), fault, path};
  void* handle = loadedHandle(fd);
  if (handle) {
    ::close(fd);
  } else {
    // The loader opens the checked file itself through its descriptor, not
    // whatever the path names by then.
    const std::string opened = "/proc/self/fd/" + std::to_string(fd);
    handle = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const std::string error = withPath(lastLoaderError(), opened, path);
      ::close(fd);
      return {nullptr, "cannot load the module " + path + ": " + error, ModuleFault::Load, path, error};
    }
    keepLoaded(fd, handle);
  }
  const std::string entry(symbol);
  dlerror();
  void* address = dlsym(handle, entry.c_str());
  if (!address)
    return {nullptr, "the module " + path + " has no entry " + entry + ": " + lastLoaderError(),
            ModuleFault::NoEntry, path};
  return {address, {}, ModuleFault::None, path};
}

}  // namespace

ModuleEntry loadModuleFile(const std::string& path, std::string_view symbol) {
  ModuleEntry e = checkAndLoad(path, symbol);
  return e.address ? e : failed(std::move(e));
}

}  // namespace velmora::sys
