// Program modules: shared objects the program loads only when it first needs
// what they hold (the page engine, the sound player), so that starting the
// program does not load and relocate their large libraries.
//
// A module runs with the rights of whoever starts the program, and the
// program folder is writable by every station's user; so a module is loaded
// only when it is the installation's own: a regular file (not a link), owned
// by root or by the owner of the running program file, and writable by its
// owner alone. The file is opened once and checked on that descriptor, and
// the loader loads that same file: another user who can write the folder
// gains nothing by swapping the name between the check and the load.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace velmora::sys {

// Why a module file is not loaded.
enum class ModuleFault {
  None,
  Missing,     // no such file beside the program nor on its library path
  Link,        // a symbolic link
  NotRegular,  // a folder, a device or the like
  Owner,       // owned by someone other than root and the program's owner
  Writable,    // writable by its group or by others
  Unreadable,  // its kind and owner cannot be told
  Load,        // the loader refused it (the loader's text in `error`)
  NoEntry,     // it has no such entry point
};

// Whether `path` may be loaded as a module of a program file owned by
// `programOwner`. Links are not followed.
ModuleFault moduleFileFault(const std::string& path, uid_t programOwner);

// The entry point of a loaded module, or why there is none.
struct ModuleEntry {
  void* address = nullptr;
  std::string error;  // empty when `address` is set
  ModuleFault fault = ModuleFault::None;
  std::string file;   // the module file found (UTF-8 path), else where it was looked for first
  std::string loader; // the loader's own words when it refused the file (Load), naming it by `file`
};

// Loads the module `file` (a file name, no folder) and finds its entry point
// `symbol`. The module is looked for beside the running program first (a
// program folder ships its modules there), then in the folders the loader
// searches for the program (its run path, the system's folders). The first
// file found is the one: when it fails the check above it is refused, never
// passed over for another. A module stays loaded to the end of the process;
// loading it again returns the same entry point. A failure is also told to
// the handler set below.
ModuleEntry loadModuleEntry(std::string_view file, std::string_view symbol);

// Loads the module file at `path` (UTF-8) when it passes the check above
// for the running program's owner, and finds its entry point `symbol`.
ModuleEntry loadModuleFile(const std::string& path, std::string_view symbol);

// Who hears of a module that is not loaded (the program shows it to the
// person); none by default.
void setModuleFailureHandler(std::function<void(const ModuleEntry&)> handler);

}  // namespace velmora::sys
