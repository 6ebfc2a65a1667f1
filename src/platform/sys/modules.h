// Program modules: shared objects the program loads only when it first needs
// what they hold (the page engine, the sound player), so that starting the
// program does not load and relocate their large libraries.
#pragma once
#include <string>
#include <string_view>

namespace velmora::sys {

// The entry point of a loaded module, or why there is none.
struct ModuleEntry {
  void* address = nullptr;
  std::string error;  // empty when `address` is set
};

// Loads the module `file` (a file name, no folder) and finds its entry point
// `symbol`. The module is looked for beside the running program first (a
// program folder ships its modules there), then along the program's library
// path (the build tree's module folder is on it). A module stays loaded to
// the end of the process; loading it again returns the same entry point.
ModuleEntry loadModuleEntry(std::string_view file, std::string_view symbol);

}  // namespace velmora::sys
