// Root laying a program folder out again while a station's user, who may
// write the shared folders, tries to make root change what the user could
// not: swapping names while the rights are given, planting links, hard
// links, pipes and devices, nesting folders very deep, flipping a link
// where a template is copied. Each attack is run as it wins against a
// layout that trusts names; here it never wins. Runs as root (to lay the
// folder out and to become the user); skipped otherwise.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/socket.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "platform/dbf/dbf.h"
#include "platform/sys/paths.h"
#include "layout_runs.h"
#include "racing_users.h"
#include "station_folder.h"
#include "station_user.h"

namespace fs = std::filesystem;
using namespace velmora;
using testutil::StationUser;

namespace {

constexpr gid_t kStations = 4272;
const StationUser kUser{4271, kStations};
const std::string kSecret = "root's own, for root's eyes alone\n";

struct Entry {
  bool exists = false;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;  // permission bits with set-ID and sticky bits
  ino_t inode = 0;
};
Entry entryOf(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return {};
  return {true, st.st_uid, st.st_gid, st.st_mode & 07777, st.st_ino};
}

using velmora::testing::Outcome;
const auto run = velmora::testing::runCommand;

std::string failed(bool ok, const std::string& what) { return ok ? "" : what + ": " + std::strerror(errno) + "; "; }

class Relayout : public ::testing::Test {
 protected:
  std::unique_ptr<velmora::testing::StationFolder> station;
  fs::path folder, secret;

  // Where the folder is laid out.
  virtual fs::path place() const { return fs::temp_directory_path(); }

  void SetUp() override {
    if (!testutil::runningAsRoot()) GTEST_SKIP() << "needs root to lay the folder out and to become a station user";
    ::umask(022);
    station = std::make_unique<velmora::testing::StationFolder>(std::vector<std::string>{"--group", std::to_string(kStations)},
                                                      /*example=*/false, place());
    ASSERT_TRUE(station->laidOut);
    folder = station->folder;
    // The user reaches the folder through the temporary folder around it,
    // where root keeps a file of its own that no one else may read.
    ASSERT_EQ(::chmod(station->root.c_str(), 0755), 0);
    secret = station->root / "secret";
    ASSERT_TRUE(sys::disk::writeWholeFile(secret.string(), kSecret));
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  }

  Outcome rights() {
    return run({std::string(VELMORA_BINARY_DIR) + "/dist/velmora_rights", folder.string(), std::to_string(kStations)});
  }
  // layout.sh run again; without `programs` from a build folder that holds
  // the layout's own tools alone, so no program is copied in.
  Outcome layOut(bool programs = true) {
    const fs::path build = programs ? fs::path(VELMORA_BINARY_DIR) : velmora::testing::toolsOnlyBuild(station->root);
    return run({"bash", std::string(VELMORA_SOURCE_DIR) + "/dist/layout.sh", "--group", std::to_string(kStations),
                build.string(), folder.string()});
  }

  // "" while root's secret file is as it was made, else what changed.
  std::string secretChanged() const {
    const Entry e = entryOf(secret);
    std::string report;
    if (e.owner != 0 || e.group != 0 || e.mode != 0600) report += "owner, group or mode changed; ";
    if (testutil::diskFileBytes(secret) != kSecret) report += "written over; ";
    return report;
  }
};

// The user exchanges a file root made and left group-writable with a
// set-user-ID file of the user's own, again and again, while root lays the
// folder out: root's file never gets the set-user-ID bit, nor any other mode,
// and no file in the folder keeps one.
TEST_F(Relayout, SwappingNamesNeverMakesRootsFileSetUserId) {
  struct Pair {
    fs::path roots, mine;
  };
  const Pair pairs[] = {{folder / "WRK" / "GRP.dbf", folder / "WRK" / "mine"},
                        {folder / "WRK" / "STD.dbf", folder / "WRK" / "mine2"},
                        {folder / "DOCUM" / "prts2.rtf", folder / "DOCUM" / "mine"},
                        {folder / "DOCUM" / "prti1.rtf", folder / "DOCUM" / "mine2"}};
  std::vector<ino_t> rootsInodes;
  for (const Pair& p : pairs) {
    const Entry e = entryOf(p.roots);
    ASSERT_EQ(e.owner, 0u) << p.roots;
    ASSERT_EQ(e.mode, 0664u) << p.roots;
    rootsInodes.push_back(e.inode);
  }
  testutil::RacingUsers race;
  ASSERT_TRUE(race.ok());
  for (const Pair& p : pairs)
    race.start(
        kUser,
        [&] {
          const bool made = sys::disk::writeWholeFile(p.mine.string(), "#!/bin/sh\nid -u\n").ok();
          return failed(made && ::chmod(p.mine.c_str(), 04777) == 0, "the user's set-user-ID file");
        },
        [&] { ::renameat2(AT_FDCWD, p.roots.c_str(), AT_FDCWD, p.mine.c_str(), RENAME_EXCHANGE); });

  // What root's files became ("" while they are as they were), and which
  // entries of either pair are set-ID.
  const auto rootsChanged = [&] {
    std::string report;
    for (const Pair& p : pairs)
      for (const fs::path& name : {p.roots, p.mine}) {
        const Entry e = entryOf(name);
        for (ino_t roots : rootsInodes)
          if (e.inode == roots && (e.owner != 0 || e.mode != 0664))
            report += "root's file at " + name.string() + " has mode " + std::to_string(e.mode) + "; ";
      }
    return report;
  };
  const auto setIds = [&] {
    std::string report;
    for (const Pair& p : pairs)
      for (const fs::path& name : {p.roots, p.mine})
        if (entryOf(name).mode & (S_ISUID | S_ISGID)) report += name.string() + " is set-ID; ";
    return report;
  };
  constexpr int kLayouts = 30;
  int firstWin = 0;
  std::string won;
  for (int i = 1; i <= kLayouts && firstWin == 0; ++i) {
    const Outcome o = rights();
    EXPECT_EQ(o.status, 0) << o.output;
    won = rootsChanged();
    if (!won.empty()) firstWin = i;
  }
  EXPECT_EQ(race.stop(), "");
  for (std::size_t i = 0; i < std::size(pairs); ++i) EXPECT_GT(race.steps(i), kLayouts) << pairs[i].roots;
  EXPECT_EQ(firstWin, 0) << "won at layout " << firstWin << ": " << won;
  // Laid out once more, the race over: no file keeps a set-ID bit, not even
  // the user's own.
  EXPECT_EQ(rights().status, 0);
  EXPECT_EQ(rootsChanged(), "");
  EXPECT_EQ(setIds(), "");
}

// What the rights are not given to, left as it is and named: a second name
// of a file of root's (as a user could make where hard links to others'
// files are allowed), a link, a named pipe, a socket and a device.
TEST_F(Relayout, WhatIsNoPlainFileOrFolderIsLeftAloneAndNamed) {
  const fs::path work = folder / "WRK";
  struct Case {
    const char* name;
    bool asRoot;  // planted by root: what a user could not make here, made to model it
    std::function<bool(const fs::path&)> plant;
    fs::path watched;  // what must stay as it was ("" for the entry itself)
  };
  const std::vector<Case> cases = {
      {"second-name", true, [&](const fs::path& at) { return ::link(secret.c_str(), at.c_str()) == 0; }, secret},
      {"link", false, [&](const fs::path& at) { return ::symlink(secret.c_str(), at.c_str()) == 0; }, ""},
      {"pipe", false, [](const fs::path& at) { return ::mkfifo(at.c_str(), 0600) == 0; }, ""},
      {"socket", false,
       [](const fs::path& at) {
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         std::strncpy(addr.sun_path, at.c_str(), sizeof addr.sun_path - 1);
         const bool bound = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
         if (s >= 0) ::close(s);
         return bound;
       },
       ""},
      {"device", true, [](const fs::path& at) { return ::mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }, ""},
  };
  std::vector<Entry> before;
  for (const Case& c : cases) {
    const fs::path at = work / c.name;
    if (c.asRoot) {
      ASSERT_TRUE(c.plant(at)) << c.name;
    } else {
      ASSERT_EQ(testutil::runAsUser(kUser, [&] { return failed(c.plant(at), c.name); }), "");
    }
    before.push_back(entryOf(c.watched.empty() ? at : c.watched));
  }
  const Outcome o = rights();
  EXPECT_EQ(o.status, 0) << o.output;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Entry now = entryOf(c.watched.empty() ? work / c.name : c.watched);
    EXPECT_EQ(now.owner, before[i].owner) << c.name;
    EXPECT_EQ(now.group, before[i].group) << c.name;
    EXPECT_EQ(now.mode, before[i].mode) << c.name;
    EXPECT_NE(o.output.find((work / c.name).string()), std::string::npos) << c.name << " not named in:\n" << o.output;
  }
  EXPECT_EQ(secretChanged(), "");
}

// Laid out in memory where a file system in memory is at hand: a disk that
// trims what is removed takes a minute to remove a very deep tree.
class DeepRelayout : public Relayout {
 protected:
  fs::path place() const override {
    struct statfs fs {};
    if (::statfs("/dev/shm", &fs) == 0 && fs.f_type == TMPFS_MAGIC && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return Relayout::place();
  }
};

// A tree nested far deeper than anything the programs make does not stop
// the layout, then or later: the part too deep is named and left alone.
TEST_F(DeepRelayout, AVeryDeepTreeDoesNotStopTheLayout) {
  constexpr int kDepth = 30000;
  const fs::path top = folder / "PROJECT" / "deep";
  // Made and removed by the user with relative steps, so no path is longer
  // than a name.
  const std::function<std::string(bool)> walk = [&](bool make) {
    return testutil::runAsUser(kUser, [&] {
      if (make && ::mkdir(top.c_str(), 0775) != 0) return failed(false, "the top");
      if (::chdir(top.c_str()) != 0) return failed(false, "into the top");
      for (int i = 0; i < kDepth; ++i)
        if ((make && ::mkdir("d", 0775) != 0) || ::chdir("d") != 0) return failed(false, "level " + std::to_string(i));
      if (make) return std::string();
      for (int i = 0; i < kDepth; ++i)
        if (::chdir("..") != 0 || ::rmdir("d") != 0) return failed(false, "removing level " + std::to_string(i));
      return failed(::chdir("/") == 0 && ::rmdir(top.c_str()) == 0, "removing the top");
    });
  };
  struct Removed {
    const std::function<std::string(bool)>& walk;
    ~Removed() { EXPECT_EQ(walk(false), ""); }
  };
  ASSERT_EQ(walk(true), "");
  const Removed removed{walk};
  for (int time = 1; time <= 2; ++time) {
    const Outcome o = layOut();
    EXPECT_EQ(o.status, 0) << "layout " << time << ":\n" << o.output;
    EXPECT_NE(o.output.find(top.string()), std::string::npos) << "the deep tree is not named:\n" << o.output;
  }
  // The levels the layout reached were given their rights.
  EXPECT_EQ(entryOf(top / "d").group, kStations);
}

// The user flips a link at a template's name between a dangling link and a
// link to root's secret file while root lays the folder out again: the
// template copy never lands in root's file.
TEST_F(Relayout, AFlippingLinkAtATemplateNeverGetsRootsFileWritten) {
  const fs::path docum = folder / "DOCUM", at = docum / "prts2.rtf";
  const fs::path dangling = docum / ".dangling", pointing = docum / ".pointing";
  testutil::RacingUsers race;
  ASSERT_TRUE(race.ok());
  race.start(
      kUser, [&] { return failed(::unlink(at.c_str()) == 0, "removing the template"); },
      [&] {
        ::symlink((docum / "nothing").c_str(), dangling.c_str());
        ::rename(dangling.c_str(), at.c_str());
        ::symlink(secret.c_str(), pointing.c_str());
        ::rename(pointing.c_str(), at.c_str());
      });
  constexpr int kLayouts = 40;
  int firstWin = 0;
  for (int i = 1; i <= kLayouts && firstWin == 0; ++i) {
    // The template is kept as whatever is at its name, and the layout goes on.
    const Outcome o = layOut(/*programs=*/false);
    EXPECT_EQ(o.status, 0) << "layout " << i << ":\n" << o.output;
    if (!secretChanged().empty()) firstWin = i;
  }
  EXPECT_EQ(race.stop(), "");
  EXPECT_GT(race.steps(0), kLayouts);
  EXPECT_EQ(firstWin, 0) << "root's file written at layout " << firstWin;
  EXPECT_EQ(secretChanged(), "");
}

// A link the user put at a table the layout opens is refused, named, and
// what it leads to (root's copy of a table, which the layout would write)
// stays as it was.
TEST_F(Relayout, ALinkAtATableOfTheLayoutIsRefusedAndNamed) {
  for (const char* table : {"TPTL.dbf", "GRP.dbf", "STD.dbf", "TSTDAY.dbf", "test1.dbf", "test2.dbf"}) {
    SCOPED_TRACE(table);
    const fs::path at = folder / "WRK" / table, copy = station->root / (std::string("copy-") + table);
    fs::remove(copy);
    ASSERT_TRUE(fs::copy_file(at, copy));
    ASSERT_EQ(::chmod(copy.c_str(), 0600), 0);
    if (std::string(table) == "TPTL.dbf") {
      // A settings record that names the folder itself: the layout would
      // write that record.
      dbf::Engine engine;
      dbf::Table* t = engine.open(sys::Path(copy).text(), "SETT", false);
      ASSERT_TRUE(t);
      t->set("PATH_PRG", sys::Path(folder).text());
      ASSERT_TRUE(t->commit());
    }
    const std::string bytes = testutil::diskFileBytes(copy);
    const fs::path kept = folder / "WRK" / (std::string("kept-") + table);
    ASSERT_EQ(testutil::runAsUser(kUser, [&] {
                return failed(::rename(at.c_str(), kept.c_str()) == 0 && ::symlink(copy.c_str(), at.c_str()) == 0,
                              "the link");
              }),
              "");
    const Outcome o = layOut(/*programs=*/false);
    EXPECT_NE(o.status, 0);
    EXPECT_NE(o.output.find(at.string()), std::string::npos) << o.output;
    EXPECT_EQ(testutil::diskFileBytes(copy), bytes);
    EXPECT_EQ(entryOf(copy).mode, 0600u);
    EXPECT_TRUE(fs::is_symlink(at));
    ASSERT_EQ(testutil::runAsUser(kUser, [&] { return failed(::rename(kept.c_str(), at.c_str()) == 0, "back"); }), "");
  }
}

}  // namespace

namespace {

// A folder that a user laid out for himself before root lays it out for the
// stations: the top is still that user's while root puts the programs, the
// modules and the icon there. What the user put at the icon's name, or at a
// name beside it, never gets root's file written.
TEST_F(Relayout, WhatAUserPutAtTheTopIsNeverWrittenThroughWhenRootPutsTheProgramsThere) {
  ASSERT_EQ(::chown(folder.c_str(), kUser.uid, kUser.uid), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  const fs::path icon = folder / "Velmora.png";
  ASSERT_EQ(testutil::runAsUser(kUser,
                                [&] {
                                  std::error_code ec;
                                  fs::remove(icon, ec);
                                  return failed(::symlink(secret.c_str(), icon.c_str()) == 0 &&
                                                    ::symlink(secret.c_str(), (folder / "Velmora.png.new").c_str()) == 0,
                                                "the links");
                                }),
            "");
  const Outcome o = layOut(/*programs=*/false);
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.output.find(icon.string()), std::string::npos) << o.output;
  EXPECT_EQ(secretChanged(), "");
  EXPECT_TRUE(fs::is_symlink(icon));
}

}  // namespace
