#include "platform/sys/modules.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// The program tells a failure in a message box, whose event loop may run a
// timer that loads another module: the handler runs with no load held, so
// a load from inside it goes through (run in a child, which a hang would
// keep from ending).
TEST(Modules, TheHandlerMayLoadAnotherModule) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);
    bool loadedInside = false;
    velmora::sys::setModuleFailureHandler([&](const velmora::sys::ModuleEntry&) {
      loadedInside = loadModuleEntry("velmora_probe_module.so", "velmoraProbe").address != nullptr;
    });
    loadModuleEntry("velmora_probe_module.so", "noSuchEntry");
    _exit(loadedInside ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the load inside the handler hung or failed";
}

// Becomes an ordinary user (a child of a root test).
void becomeUser(uid_t uid) {
  if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0) _exit(3);
}

// A user who may write the folder a module lies in (mode 0777, no sticky
// bit) swaps the module with a file of their own, over and over, while
// another user starts programs that load it. No start runs the planted
// file's code, and each start that loads the module runs the checked file.
TEST(Modules, ASwapRacingTheCheckNeverLoadsThePlantedFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "two other users can be played only by root";
  constexpr uid_t kPlanter = 4301, kStarter = 4302;
  const fs::path built = fs::canonical("/proc/self/exe").parent_path();
  std::string t = "/tmp/velmora-race-XXXXXX", m = "/tmp/velmora-mark-XXXXXX";
  const fs::path dir = ::mkdtemp(t.data()), markDir = ::mkdtemp(m.data());
  ASSERT_EQ(::chown(dir.c_str(), kPlanter, kPlanter), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  ASSERT_EQ(::chown(markDir.c_str(), kStarter, kStarter), 0);
  const fs::path module = dir / "velmora_probe_module.so", planted = dir / "planted.so", mark = markDir / "ran";
  fs::copy_file(built / "velmora_probe_module.so", module);
  ASSERT_EQ(::chmod(module.c_str(), 0755), 0);
  fs::copy_file(built / "velmora_planted_module.so", planted);
  ASSERT_EQ(::chown(planted.c_str(), kPlanter, kPlanter), 0);
  ASSERT_EQ(::chmod(planted.c_str(), 0755), 0);

  const pid_t swapper = ::fork();
  if (swapper == 0) {
    becomeUser(kPlanter);
    for (;;)
      if (::renameat2(AT_FDCWD, module.c_str(), AT_FDCWD, planted.c_str(), RENAME_EXCHANGE) != 0) _exit(4);
  }
  // Each start is a process of its own, as a program start is: a loaded
  // module stays loaded, so a process tries its luck once.
  int loaded = 0, refused = 0, wrong = 0, other = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int start = 0; start < 400 && std::chrono::steady_clock::now() < until; ++start) {
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("VELMORA_PLANTED_MARK", mark.c_str(), 1);
      becomeUser(kStarter);
      const velmora::sys::ModuleEntry e = velmora::sys::loadModuleFile(module.string(), "velmoraProbe");
      char c = 'f';
      if (e.address) c = reinterpret_cast<int (*)()>(e.address)() == 42 ? 'o' : 'w';
      else if (e.fault == ModuleFault::Owner) c = 'r';
      (void)!::write(told[1], &c, 1);
      _exit(0);
    }
    ::close(told[1]);
    char c = 'f';
    if (::read(told[0], &c, 1) != 1) c = 'f';
    ::close(told[0]);
    ::waitpid(pid, nullptr, 0);
    (c == 'o' ? loaded : c == 'r' ? refused : c == 'w' ? wrong : other)++;
  }
  ::kill(swapper, SIGKILL);
  int status = 0;
  ::waitpid(swapper, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the swapper stopped swapping";
  EXPECT_FALSE(fs::exists(mark)) << "the planted file's code ran";
  EXPECT_EQ(wrong, 0) << "a start ran other code than the checked file";
  EXPECT_EQ(other, 0);
  EXPECT_GT(loaded, 0) << "no start found the module in place";
  EXPECT_GT(refused, 0) << "no start found the planted file in place";
  std::printf("%d starts loaded the module, %d refused the planted file\n", loaded, refused);
  fs::remove_all(dir);
  fs::remove_all(markDir);
}

}  // namespace
