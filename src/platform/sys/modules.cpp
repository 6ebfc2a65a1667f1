#include "platform/sys/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

namespace velmora::sys {
namespace {

// The folder of the running program; empty when it cannot be told.
std::string programFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).parent_path().string();
}

std::string lastLoaderError() {
  const char* e = dlerror();
  return e ? e : "unknown error";
}

}  // namespace

ModuleEntry loadModuleEntry(std::string_view file, std::string_view symbol) {
  const std::string name(file);
  std::string beside = programFolder();
  if (!beside.empty()) beside += "/" + name;
  std::error_code ec;
  // A bare name is looked up along the library path of the calling object,
  // which is this program: its run path names the build tree's module folder.
  const bool besideProgram = !beside.empty() && std::filesystem::exists(beside, ec);
  void* handle = dlopen(besideProgram ? beside.c_str() : name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    return {nullptr, "cannot load the module " + name + (besideProgram ? "" : " (not beside the program nor on its library path)") +
                         ": " + lastLoaderError()};
  }
  const std::string entry(symbol);
  dlerror();
  void* address = dlsym(handle, entry.c_str());
  if (!address) return {nullptr, "the module " + name + " has no entry " + entry + ": " + lastLoaderError()};
  return {address, {}};
}

}  // namespace velmora::sys
