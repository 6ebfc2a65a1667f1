// The descriptor layer: what another user plants at a name the program
// writes, locks, copies to or marks (a link to a file elsewhere, a dangling
// link, a FIFO, a device, a folder, a second name of a file elsewhere) is
// refused, naming it, or replaced as a name only; what it leads to never
// changes, not even while the name is swapped in a loop (a second name is
// written through only where the system lets nobody link what he may not
// write, and its mode changed only when it is the user's own); modes are
// given on descriptors and never carry a set-user-ID bit nor the others'
// write bit; and below a guarded folder no step is a link, however the path
// is spelled.
#include "platform/sys/held_folder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "planted_names.h"
#include "platform/sys/atomic_writer.h"
#include "platform/sys/attributes.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/files.h"
#include "platform/sys/shared_file.h"
#include "platform/sys/shared_folder.h"
#include "station_user.h"
#include "temp_folder.h"

using namespace velmora::sys;
using velmora::testutil::entryState;
using velmora::testutil::EntryState;
using velmora::testutil::NameSwapper;
using velmora::testutil::Swap;
using velmora::testutil::TempFolder;

namespace {

// Another user's number, for files the test gives away when it runs as root.
constexpr uid_t kOther = 4243;

// A folder the stations share (set-group-ID, group-writable) where names
// are planted, and beside it a private folder with the files the planted
// names lead to.
struct Scene {
  TempFolder root;
  std::string shared = root / "shared", outside = root / "outside";
  std::string victim = outside + "/victim", second = outside + "/second", nowhere = outside + "/nowhere";
  std::string source = root / "source";
  Scene() {
    ::mkdir(shared.c_str(), 0755);
    ::chmod(shared.c_str(), 02775);
    ::mkdir(outside.c_str(), 0700);
    put(victim, "victim", 0600);
    put(second, "second", 0600);
    put(source, "source", 0644);
    // As root the files the links lead to are another user's, as a victim's are.
    if (velmora::testutil::runningAsRoot()) {
      (void)!::chown(victim.c_str(), kOther, kOther);
      (void)!::chown(second.c_str(), kOther, kOther);
    }
  }
  static void put(const std::string& path, const std::string& bytes, mode_t mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    (void)!::write(fd, bytes.data(), bytes.size());
    ::fchmod(fd, mode);
    ::close(fd);
  }
  std::string at(const std::string& name) const { return shared + "/" + name; }
};

// What is planted at the name "x".
struct Plant {
  const char* what;
  EntryKind kind;
  std::function<bool(const Scene&)> make;  // false: cannot be made here
};

const std::vector<Plant>& plants() {
  static const std::vector<Plant> list = {
      {"a link to another's file", EntryKind::Link,
       [](const Scene& s) { return ::symlink(s.victim.c_str(), s.at("x").c_str()) == 0; }},
      {"a dangling link", EntryKind::Link,
       [](const Scene& s) { return ::symlink(s.nowhere.c_str(), s.at("x").c_str()) == 0; }},
      {"a link to a device", EntryKind::Link,
       [](const Scene& s) { return ::symlink("/dev/null", s.at("x").c_str()) == 0; }},
      {"a FIFO", EntryKind::Fifo, [](const Scene& s) { return ::mkfifo(s.at("x").c_str(), 0666) == 0; }},
      {"a device", EntryKind::Device,
       [](const Scene& s) { return ::mknod(s.at("x").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
      {"a folder", EntryKind::Folder, [](const Scene& s) { return ::mkdir(s.at("x").c_str(), 0777) == 0; }},
      {"a second name of another's file", EntryKind::HardLinked,
       [](const Scene& s) { return ::link(s.second.c_str(), s.at("x").c_str()) == 0; }},
  };
  return list;
}

// What an operation may do with a planted entry.
enum class Outcome {
  Refused,   // refused, naming the entry and what it is
  Replaced,  // the name gets a new file; the entry's file stays as it was
  Taken,     // the name is taken (EEXIST): nothing is written
  Opened,    // opened (or locked) as the folder's file; nothing written yet
  Changed,   // done to the file itself (its mode or its mark)
  Any,       // no rule for this pair
};

// A second name of a file is written through where the system lets a user
// link only what he may write himself (its files are then no one else's to
// protect), and refused where anyone may link anything.
Outcome writtenThroughSecondName() { return hardLinksProtected() ? Outcome::Opened : Outcome::Refused; }
// Its mode is changed only where it is besides the user's own file: as
// root the file the plant leads to is another user's.
Outcome modeThroughSecondName() {
  return hardLinksProtected() && !velmora::testutil::runningAsRoot() ? Outcome::Changed : Outcome::Refused;
}
// A mark is written as the bytes are.
Outcome markedThroughSecondName() { return hardLinksProtected() ? Outcome::Changed : Outcome::Refused; }

struct Operation {
  const char* what;
  std::function<Status(const Scene&)> run;
  // The outcome for a link, a FIFO or a device; for a second name of a file
  // elsewhere; for a folder.
  Outcome special, hardLinked, folder;
};

const std::vector<Operation>& operations() {
  static const std::vector<Operation> list = {
      {"open for writing",
       [](const Scene& s) {
         Status held;
         const HeldFolder f = HeldFolder::openDisk(s.shared, "", &held);
         Descriptor fd;
         return f.openForWriting("x", fd);
       },
       Outcome::Refused, writtenThroughSecondName(), Outcome::Refused},
      {"open for writing or make",
       [](const Scene& s) {
         const HeldFolder f = HeldFolder::openDisk(s.shared, "", nullptr);
         Descriptor fd;
         return f.openForWriting("x", fd, HeldFolder::IfMissing::Create);
       },
       Outcome::Refused, writtenThroughSecondName(), Outcome::Refused},
      {"make", [](const Scene& s) {
         const HeldFolder f = HeldFolder::openDisk(s.shared, "", nullptr);
         Descriptor fd;
         return f.createFile("x", fd);
       },
       Outcome::Taken, Outcome::Taken, Outcome::Taken},
      {"replace whole", [](const Scene& s) { return writeWholeFile(s.at("x"), "new"); }, Outcome::Refused,
       Outcome::Replaced, Outcome::Refused},
      {"copy over", [](const Scene& s) { return copyFile(s.source, s.at("x")); }, Outcome::Refused,
       Outcome::Replaced, Outcome::Refused},
      {"lock", [](const Scene& s) { return FileLock(s.at("x"), 1, 1).openStatus(); }, Outcome::Refused,
       writtenThroughSecondName(), Outcome::Refused},
      {"shared write", [](const Scene& s) { return writeSharedFile(s.at("x"), "new"); }, Outcome::Refused,
       Outcome::Replaced, Outcome::Refused},
      {"shared read",
       [](const Scene& s) {
         std::string bytes;
         return readSharedFile(s.at("x"), 100, bytes);
       },
       Outcome::Refused, Outcome::Any, Outcome::Refused},
      {"writable mark", [](const Scene& s) { return setReadOnly(s.at("x"), false, WriteBack::OwnerAndGroup); },
       Outcome::Refused, modeThroughSecondName(), Outcome::Any},
      {"hidden mark", [](const Scene& s) { return setHidden(s.at("x"), true); }, Outcome::Refused,
       markedThroughSecondName(), Outcome::Any},
      {"claim", [](const Scene& s) { return disk::claimNewFile(s.at("x")) ? Status::success() : Status::systemFailure("", errno); },
       Outcome::Taken, Outcome::Taken, Outcome::Taken},
  };
  return list;
}

}  // namespace

TEST(HeldFolder, WhatIsPlantedAtANameIsRefusedAndWhatItLeadsToStays) {
  for (const Plant& p : plants()) {
    for (const Operation& op : operations()) {
      SCOPED_TRACE(std::string(p.what) + ", " + op.what);
      Scene s;
      if (!p.make(s)) {
        ASSERT_EQ(p.kind, EntryKind::Device) << "only a device may need root to be made";
        continue;
      }
      const EntryState victim = entryState(s.victim), second = entryState(s.second), planted = entryState(s.at("x"));
      const Status status = op.run(s);
      const Outcome want = p.kind == EntryKind::HardLinked ? op.hardLinked
                           : p.kind == EntryKind::Folder   ? op.folder
                                                           : op.special;
      switch (want) {
        case Outcome::Refused:
          EXPECT_TRUE(status.is(SysCode::Refused)) << status.text;
          EXPECT_EQ(status.entry, s.at("x"));
          EXPECT_EQ(status.entryKind, p.kind);
          EXPECT_EQ(entryState(s.at("x")), planted) << "the refused entry is left as it is";
          break;
        case Outcome::Replaced:
          EXPECT_TRUE(status.ok()) << status.text;
          EXPECT_TRUE(S_ISREG(entryState(s.at("x")).type));
          break;
        case Outcome::Taken:
          EXPECT_EQ(status.error, EEXIST) << status.text;
          EXPECT_EQ(entryState(s.at("x")), planted);
          break;
        case Outcome::Opened:
          EXPECT_TRUE(status.ok()) << status.text;
          EXPECT_EQ(entryState(s.at("x")), planted);
          break;
        case Outcome::Changed:
          // Unsupported: a file system without extended attributes.
          EXPECT_TRUE(status.ok() || status.is(SysCode::Unsupported)) << status.text;
          break;
        case Outcome::Any: break;
      }
      EXPECT_EQ(entryState(s.victim), victim) << describe(entryState(s.victim));
      if (want != Outcome::Changed) EXPECT_EQ(entryState(s.second), second) << describe(entryState(s.second));
      EXPECT_FALSE(entryState(s.nowhere).exists) << "a file was made where a dangling link led";
    }
  }
}

// The places that rename or change a mode, run many times while another
// process swaps the name with a link to a private file of the user's own
// (0600): the file keeps its mode and its bytes.
TEST(HeldFolder, ARacingSwapNeverChangesTheFileALinkLeadsTo) {
  struct Racer {
    const char* what;
    std::function<void(const Scene&)> run;
  };
  const Racer racers[] = {
      {"replace whole", [](const Scene& s) { (void)writeWholeFile(s.at("x"), "new"); }},
      {"copy over", [](const Scene& s) { (void)copyFile(s.source, s.at("x")); }},
      {"lock", [](const Scene& s) { FileLock lock(s.at("x"), 1, 1); }},
      {"writable mark", [](const Scene& s) { (void)setReadOnly(s.at("x"), false, WriteBack::OwnerAndGroup); }},
      {"read-only mark", [](const Scene& s) { (void)setReadOnly(s.at("x"), true); }},
      {"shared write", [](const Scene& s) { (void)writeSharedFile(s.at("x"), "new", false); }},
  };
  for (const Racer& r : racers) {
    for (const Swap how : {Swap::Exchange, Swap::FlipLink}) {
      SCOPED_TRACE(std::string(r.what) + (how == Swap::Exchange ? ", exchanged" : ", flipped"));
      Scene s;
      // The user's own file this time: a mode change by the user's program
      // needs no more rights than the user's.
      ASSERT_EQ(::chown(s.victim.c_str(), ::geteuid(), ::getegid()), 0);
      Scene::put(s.at("x"), "first", 0644);
      const EntryState victim = entryState(s.victim);
      NameSwapper swapper(s.shared, "x", s.victim, how);
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
      int runs = 0;
      for (; runs < 2000 && (runs < 200 || std::chrono::steady_clock::now() < until); ++runs) r.run(s);
      EXPECT_TRUE(swapper.stop()) << "the swapper stopped swapping";
      EXPECT_EQ(entryState(s.victim), victim) << describe(entryState(s.victim)) << " after " << runs << " runs";
    }
  }
}

TEST(HeldFolder, ModesAreGivenOnTheDescriptorAndNeverASetId) {
  const mode_t mask = ::umask(022);
  TempFolder d;
  const std::string shared = d / "shared", plain = d / "plain";
  ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
  ASSERT_EQ(::mkdir(plain.c_str(), 0755), 0);
  const std::string source = d / "source";
  ASSERT_EQ(::mkdir(source.c_str(), 0755), 0);
  Scene::put(source + "/f", "source", 06640);
  const auto modeOf = [](const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(0);
  };
  const auto folder = [](const std::string& p) { return HeldFolder::openDisk(p, "", nullptr); };
  struct Case {
    const char* what;
    std::function<Status(const std::string& folder)> make;  // makes or changes folder + "/f"
    mode_t before;                                          // the mode "f" has first; 0: none there
    mode_t shared, plain;                                   // the mode it has after
  };
  const Case cases[] = {
      {"made", [&](const std::string& f) { Descriptor fd; return folder(f).createFile("f", fd); }, 0, 0664, 0644},
      {"opened for writing", [&](const std::string& f) {
         Descriptor fd;
         return folder(f).openForWriting("f", fd, HeldFolder::IfMissing::Create);
       },
       0644, 0644, 0644},
      {"made to be written", [&](const std::string& f) {
         Descriptor fd;
         return folder(f).openForWriting("f", fd, HeldFolder::IfMissing::Create);
       },
       0, 0664, 0644},
      {"replaced", [&](const std::string& f) { return folder(f).replace("f", "new"); }, 0640, 0640, 0640},
      {"replaced set-user-ID", [&](const std::string& f) { return folder(f).replace("f", "new"); }, 06755, 0755,
       0755},
      {"replaced new", [&](const std::string& f) { return folder(f).replace("f", "new"); }, 0, 0664, 0644},
      {"given a mode on its path descriptor", [&](const std::string& f) {
         Descriptor fd;
         const Status opened = folder(f).openEntry("f", fd);
         return opened ? setMode(fd.get(), 06775) : opened;
       },
       0644, 0775, 0775},
      {"copied in keeping its rights", [&](const std::string& f) { return folder(f).copyFrom(folder(source), "f", true); },
       0, 0660, 0640},
      {"a folder made", [&](const std::string& f) { return folder(f).makeFolder("f"); }, 0, 02775, 0755},
      {"a folder given a mode", [&](const std::string& f) {
         HeldFolder made;
         const Status status = folder(f).makeFolder("f", &made);
         return status ? setMode(made.fd(), 06750) : status;
       },
       0, 02750, 02750},
  };
  for (const Case& c : cases) {
    for (const bool isShared : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (isShared ? " in a shared folder" : " in a plain one"));
      const std::string f = isShared ? shared : plain;
      std::filesystem::remove_all(f + "/f");
      if (c.before != 0) {
        Scene::put(f + "/f", "old", 0600);
        ASSERT_EQ(::chmod((f + "/f").c_str(), c.before), 0);
      }
      ASSERT_TRUE(c.make(f));
      EXPECT_EQ(modeOf(f + "/f"), isShared ? c.shared : c.plain);
    }
  }
  ::umask(mask);
}

// Below a guarded folder (the program folder) no step on the way is a
// link: a folder of it swapped for a link to a folder elsewhere is refused,
// naming it, and nothing is written there. A folder outside is the user's
// own, taken as given.
TEST(HeldFolder, BelowAGuardedFolderNoStepIsALink) {
  TempFolder d;
  const std::string program = d / "program", elsewhere = d / "elsewhere";
  ASSERT_EQ(::mkdir(program.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((program + "/DOCUM").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
  ASSERT_EQ(::symlink(elsewhere.c_str(), (program + "/DOCUM/TST").c_str()), 0);
  Scene::put(d / "source", "source", 0644);
  const std::string linked = program + "/DOCUM/TST";
  const std::string file = linked + "/x";
  struct Case {
    const char* what;
    std::function<Status()> run;
  };
  const Case cases[] = {
      {"replace whole", [&] { return writeWholeFile(file, "new"); }},
      {"copy", [&] { return copyFile(d / "source", file); }},
      {"lock", [&] { return FileLock(file, 1, 1).openStatus(); }},
      {"folder", [&] { return makeFolder(file); }},
      {"held walk", [&] {
         Status status;
         (void)HeldFolder::openDisk(program, "DOCUM/TST", &status);
         return status;
       }},
  };
  guardFolder(program + "/");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Status status = c.run();
    EXPECT_TRUE(status.is(SysCode::Refused)) << status.text;
    EXPECT_EQ(status.entry, linked);
    EXPECT_EQ(status.entryKind, EntryKind::Link);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  }
  Status beyond;
  (void)HeldFolder::openDisk(program, "DOCUM/../..", &beyond);
  EXPECT_EQ(beyond.error, EINVAL) << "a step back out of the folder";
  releaseFolder(program);
  EXPECT_TRUE(writeWholeFile(file, "new")) << "outside every guarded folder the folder is taken as given";
  EXPECT_TRUE(std::filesystem::exists(elsewhere + "/x"));
}
