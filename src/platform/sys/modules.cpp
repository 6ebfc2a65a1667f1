#include "platform/sys/modules.h"

#include <dlfcn.h>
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
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? ModuleFault::Missing : ModuleFault::Unreadable;
  if (S_ISLNK(st.st_mode)) return ModuleFault::Link;
  if (!S_ISREG(st.st_mode)) return ModuleFault::NotRegular;
  if (st.st_uid != 0 && st.st_uid != owner) return ModuleFault::Owner;
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return ModuleFault::Writable;
  return ModuleFault::None;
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
  if (const ModuleFault f = moduleFileFault(path, programOwner()); f != ModuleFault::None)
    return failed({nullptr, "the module " + path + " is refused: " + faultText(f), f, path});
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    return failed({nullptr, "cannot load the module " + path + ": " + lastLoaderError(), ModuleFault::Load, path});
  const std::string entry(symbol);
  dlerror();
  void* address = dlsym(handle, entry.c_str());
  if (!address)
    return failed({nullptr, "the module " + path + " has no entry " + entry + ": " + lastLoaderError(),
                   ModuleFault::NoEntry, path});
  return {address, {}, ModuleFault::None, path};
}

}  // namespace velmora::sys
