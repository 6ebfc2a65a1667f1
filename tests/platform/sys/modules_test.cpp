#include "platform/sys/modules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using velmora::sys::loadModuleEntry;
using velmora::sys::ModuleFault;
namespace fs = std::filesystem;

namespace {

// A module is found beside the program first, then along the library path;
// what cannot be found or has no such entry is told with the names involved.
TEST(Modules, FindsTheEntryOrTellsWhyNot) {
  struct Case {
    const char* file;
    const char* symbol;
    bool found;
    const char* errorHas;  // when not found
  };
  const Case cases[] = {
      {"velmora_probe_module.so", "velmoraProbe", true, ""},  // beside the test program
      {"libm.so.6", "cos", true, ""},                           // on the library path
      {"velmora_probe_module.so", "noSuchEntry", false, "has no entry noSuchEntry"},
      {"velmora_absent_module.so", "velmoraProbe", false,
       "cannot load the module velmora_absent_module.so (not beside the program nor on its library path)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.symbol);
    const velmora::sys::ModuleEntry e = loadModuleEntry(c.file, c.symbol);
    EXPECT_EQ(e.address != nullptr, c.found) << e.error;
    if (c.found) {
      EXPECT_EQ(e.error, "");
    } else {
      EXPECT_NE(e.error.find(c.errorHas), std::string::npos) << e.error;
    }
  }
  const auto probe = reinterpret_cast<int (*)()>(loadModuleEntry("velmora_probe_module.so", "velmoraProbe").address);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe(), 42);
}

// A module is loaded only when it is the installation's own: a regular
// file, not a link, owned by root or the program's owner, writable by that
// owner alone.
TEST(Modules, OnlyTheInstallationsOwnFileIsTrusted) {
  std::string t = (fs::temp_directory_path() / "velmora-modules-XXXXXX").string();
  const fs::path dir = ::mkdtemp(t.data());
  const uid_t me = ::geteuid();
  const uid_t stranger = 4242;
  struct Case {
    const char* name;
    mode_t mode;  // of a regular file; 0 for the special cases below
    bool link, folder, missing;
    uid_t fileOwner, programOwner;
    ModuleFault fault;
  };
  std::vector<Case> cases = {
      {"good", 0755, false, false, false, me, me, ModuleFault::None},
      {"readable only", 0500, false, false, false, me, me, ModuleFault::None},
      {"group-writable", 0775, false, false, false, me, me, ModuleFault::Writable},
      {"other-writable", 0757, false, false, false, me, me, ModuleFault::Writable},
      {"link to a good file", 0, true, false, false, me, me, ModuleFault::Link},
      {"folder", 0, false, true, false, me, me, ModuleFault::NotRegular},
      {"missing", 0, false, false, true, me, me, ModuleFault::Missing},
  };
  // Files of other owners can be made only by root.
  if (me == 0) {
    cases.push_back({"a stranger's file", 0755, false, false, false, stranger, 0, ModuleFault::Owner});
    cases.push_back({"a stranger's file, program of another", 0755, false, false, false, stranger, 4343,
                     ModuleFault::Owner});
    cases.push_back({"the program owner's file", 0755, false, false, false, stranger, stranger, ModuleFault::None});
    cases.push_back({"root's file, program of another", 0755, false, false, false, 0, stranger, ModuleFault::None});
    cases.push_back({"the program owner's, group-writable", 0775, false, false, false, stranger, stranger,
                     ModuleFault::Writable});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / (std::string(c.name) + ".so");
    if (c.link) {
      const fs::path target = dir / "target.so";
      std::ofstream(target) << "x";
      fs::permissions(target, fs::perms(0755));
      fs::create_symlink(target, file);
    } else if (c.folder) {
      fs::create_directory(file);
      fs::permissions(file, fs::perms(0755));
    } else if (!c.missing) {
      std::ofstream(file) << "x";
      ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
      if (c.fileOwner != me) ASSERT_EQ(::chown(file.c_str(), c.fileOwner, static_cast<gid_t>(-1)), 0);
    }
    EXPECT_EQ(velmora::sys::moduleFileFault(file.string(), c.programOwner), c.fault);
  }
  fs::remove_all(dir);
}

// A module that is not loaded is told to the handler the program sets, with
// the file and the reason.
TEST(Modules, AFailureIsToldToTheHandler) {
  std::vector<velmora::sys::ModuleEntry> told;
  velmora::sys::setModuleFailureHandler([&](const velmora::sys::ModuleEntry& e) { told.push_back(e); });
  EXPECT_EQ(loadModuleEntry("velmora_absent_module.so", "velmoraProbe").address, nullptr);
  ASSERT_NE(loadModuleEntry("velmora_probe_module.so", "velmoraProbe").address, nullptr);
  velmora::sys::setModuleFailureHandler({});
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].fault, ModuleFault::Missing);
  EXPECT_EQ(fs::path(told[0].file).filename(), "velmora_absent_module.so");
  EXPECT_TRUE(fs::path(told[0].file).is_absolute()) << "named where it belongs: beside the program";
}

}  // namespace
