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
      if (want != Outcome::Changed) {
        EXPECT_EQ(entryState(s.second), second) << describe(entryState(s.second));
      }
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

// Whether a file of several names may be written or given a mode through
// one of them: written only where the system lets a user link only what he
// may write himself, its mode changed only when it is the user's own too.
TEST(HeldFolder, ASecondNameIsWrittenOnlyWhereLinksAreProtected) {
  constexpr uid_t kUser = 1000;
  struct Case {
    bool linksProtected;
    uid_t owner;
    ThroughName use;
    bool allowed;
  };
  const Case cases[] = {
      {true, kUser, ThroughName::Write, true},        {true, kOther, ThroughName::Write, true},
      {true, kUser, ThroughName::ChangeMode, true},   {true, kOther, ThroughName::ChangeMode, false},
      {false, kUser, ThroughName::Write, false},      {false, kOther, ThroughName::Write, false},
      {false, kUser, ThroughName::ChangeMode, false}, {false, kOther, ThroughName::ChangeMode, false},
  };
  for (const Case& c : cases) {
    struct stat st {};
    st.st_mode = S_IFREG | 0660;
    st.st_nlink = 2;
    st.st_uid = c.owner;
    EXPECT_EQ(severalNamesAllowed(st, c.use, c.linksProtected, kUser), c.allowed)
        << c.linksProtected << " " << c.owner << " " << static_cast<int>(c.use);
  }
  std::string set;
  if (FILE* f = std::fopen("/proc/sys/fs/protected_hardlinks", "re")) {
    char line[16] = {};
    if (std::fgets(line, sizeof line, f)) set = line;
    std::fclose(f);
  }
  EXPECT_EQ(hardLinksProtected(), set == "1\n") << "read from the system as it is set";
}

// With a file mask of 000, nothing the layer makes, and no mode it gives,
// is writable by others: files, folders, copies, replaced files, locks and
// marks, in a folder the stations share and in a plain one.
TEST(HeldFolder, NothingMadeIsWritableByOthersWhateverTheMask) {
  const mode_t mask = ::umask(0);
  TempFolder d;
  const std::string shared = d.folder("shared", 02777), plain = d.folder("plain", 0777);
  const std::string source = d.folder("source", 0777);
  Scene::put(source + "/f", "source", 0666);
  const auto held = [](const std::string& p) { return HeldFolder::openDisk(p, "", nullptr); };
  struct Case {
    const char* what;
    std::function<Status(const std::string& folder)> make;  // makes or changes folder + "/f"
    mode_t before;                                          // the mode "f" has first; 0: none there
  };
  const Case cases[] = {
      {"made", [&](const std::string& f) { Descriptor fd; return held(f).createFile("f", fd, 0666); }, 0},
      {"made to be written",
       [&](const std::string& f) {
         Descriptor fd;
         return held(f).openForWriting("f", fd, HeldFolder::IfMissing::Create);
       },
       0},
      {"replaced new", [&](const std::string& f) { return held(f).replace("f", "new"); }, 0},
      {"replaced", [&](const std::string& f) { return held(f).replace("f", "new"); }, 0666},
      {"replaced with a mode",
       [&](const std::string& f) {
         HeldFolder::Replace how;
         how.mode = 0666;
         return held(f).replace("f", "new", how);
       },
       0666},
      {"copied in",
       [&](const std::string& f) {
         Descriptor in;
         const Status opened = held(source).openForReading("f", in);
         return opened ? held(f).copyIn(in.get(), "f", true) : opened;
       },
       0},
      {"copied keeping its rights", [&](const std::string& f) { return held(f).copyFrom(held(source), "f", true); },
       0},
      {"a folder made", [&](const std::string& f) { return held(f).makeFolder("f"); }, 0},
      {"a folder made as a step", [&](const std::string& f) {
         Status made;
         (void)held(f).child("f", &made, true);
         return made;
       },
       0},
      {"given a mode",
       [&](const std::string& f) {
         Descriptor fd;
         const Status opened = held(f).openEntry("f", fd);
         return opened ? setMode(fd.get(), 0777) : opened;
       },
       0666},
      {"written whole", [&](const std::string& f) { return writeWholeFile(f + "/f", "new"); }, 0},
      {"written whole with a mode",
       [&](const std::string& f) {
         AtomicWriter out(f + "/f");
         out.setMode(0666);
         if (out.write("new")) out.commit();
         return out.status();
       },
       0},
      {"written shared", [&](const std::string& f) { return writeSharedFile(f + "/f", "new"); }, 0},
      {"copied", [&](const std::string& f) { return copyFile(source + "/f", f + "/f"); }, 0},
      {"a folder made by path", [&](const std::string& f) { return makeFolder(f + "/f"); }, 0},
      {"a new folder", [&](const std::string& f) { return disk::makeNewFolder(f + "/f"); }, 0},
      {"locked", [&](const std::string& f) { return FileLock(f + "/f", 1, 1).openStatus(); }, 0},
      {"claimed",
       [&](const std::string& f) {
         return disk::claimNewFile(f + "/f") ? Status::success() : Status::systemFailure("not claimed", errno);
       },
       0},
      {"made writable", [&](const std::string& f) { return setReadOnly(f + "/f", false, WriteBack::OwnerAndGroup); },
       0444},
  };
  for (const Case& c : cases) {
    for (const std::string& f : {shared, plain}) {
      SCOPED_TRACE(std::string(c.what) + (f == shared ? " in a shared folder" : " in a plain one"));
      std::filesystem::remove_all(f + "/f");
      if (c.before != 0) Scene::put(f + "/f", "old", c.before);
      const Status status = c.make(f);
      ASSERT_TRUE(status) << status.text;
      struct stat st {};
      ASSERT_EQ(::lstat((f + "/f").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & S_IWOTH, 0u) << std::oct << (st.st_mode & 07777);
      EXPECT_NE(st.st_mode & S_IWUSR, 0u) << "the maker still writes it";
      if (f == shared) {
        EXPECT_NE(st.st_mode & S_IWGRP, 0u) << "the stations' group writes it";
      }
    }
  }
  ::umask(mask);
}

// A folder the layer makes is the one it hands back, and a link where a
// folder is to be made is refused, naming it, never reported made; a folder
// found there is taken as it is.
TEST(HeldFolder, AFolderMadeIsTheOneHandedBackAndALinkIsNeverMade) {
  TempFolder d;
  const std::string top = d.folder("top", 0755), elsewhere = d.folder("elsewhere", 0755);
  ASSERT_EQ(::symlink(elsewhere.c_str(), (top + "/linked").c_str()), 0);
  d.folder("top/there", 0755);
  const HeldFolder held = HeldFolder::openDisk(top, "", nullptr);
  const auto inodeOf = [](const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const auto heldInode = [](const HeldFolder& f) {
    struct stat st {};
    return f.ok() && ::fstat(f.fd(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  struct Case {
    const char* what;
    std::function<Status(const std::string& name, HeldFolder& got)> make;
  };
  const Case cases[] = {
      {"made", [&](const std::string& n, HeldFolder& got) { return held.makeFolder(n, &got); }},
      {"a step made", [&](const std::string& n, HeldFolder& got) {
         Status s;
         got = held.child(n, &s, true);
         return s;
       }},
      {"made by path", [&](const std::string& n, HeldFolder& got) {
         const Status s = makeFolder(top + "/" + n);
         if (s) got = held.child(n);
         return s;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("new-") + c.what;
    HeldFolder got;
    const Status made = c.make(name, got);
    ASSERT_TRUE(made) << made.text;
    EXPECT_EQ(heldInode(got), inodeOf(top + "/" + name));
    HeldFolder none;
    const Status linked = c.make("linked", none);
    EXPECT_TRUE(linked.is(SysCode::Refused) || linked.error == EEXIST) << linked.text;
    EXPECT_FALSE(none.ok()) << "a link is never handed back as the folder";
    if (std::string(c.what) != "made") {
      EXPECT_EQ(linked.entryKind, EntryKind::Link);
      EXPECT_EQ(linked.entry, top + "/linked");
    }
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  }
  // Only a step made or found: a folder there is taken as it is.
  Status found;
  EXPECT_TRUE(held.child("there", &found, true).ok()) << found.text;
  EXPECT_TRUE(makeFolder(top + "/there"));
  EXPECT_EQ(held.makeFolder("there").error, EEXIST);
}

// Every failure and refusal of the layer names its entry by the path it
// has, never by the process's descriptor name.
TEST(HeldFolder, EveryFailureNamesItsEntry) {
  TempFolder d;
  const std::string top = d.folder("top", 0755);
  Scene::put(top + "/there", "there", 0644);
  ASSERT_EQ(::symlink("/nowhere", (top + "/linked").c_str()), 0);
  const std::string gone = d.folder("gone", 0755);
  const HeldFolder heldGone = HeldFolder::openDisk(gone, "", nullptr);
  ASSERT_EQ(::rmdir(gone.c_str()), 0);
  struct Case {
    const char* what;
    std::function<Status()> run;
    std::string entry;
  };
  const Case cases[] = {
      {"a write into a folder removed", [&] {
         AtomicWriter out(heldGone, "f");
         return out.status();
       },
       gone + "/f"},
      {"a mode given to a link", [&] {
         Descriptor fd(::open((top + "/linked").c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
         return setMode(fd.get(), 0644);
       },
       top + "/linked"},
      {"a copy over a file there", [&] { return copyFile(top + "/there", top + "/there", false); }, top + "/there"},
      {"a copy of nothing", [&] { return copyFile(top + "/missing", top + "/copy"); }, top + "/missing"},
      {"a file made in no folder", [&] {
         Descriptor fd;
         return HeldFolder().createFile("f", fd);
       },
       "f"},
      {"a mark of nothing", [&] {
         bool hidden = false;
         return getHidden(top + "/missing", hidden);
       },
       top + "/missing"},
      {"a whole read of a folder", [&] {
         std::string bytes;
         return readWholeFile(top, 100, bytes);
       },
       top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Status s = c.run();
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.text.find(c.entry), std::string::npos) << s.text;
    EXPECT_EQ(s.text.find("/proc/self/fd"), std::string::npos) << s.text;
  }
  Descriptor fd;
  ASSERT_TRUE(HeldFolder::openDisk(top, "", nullptr).openEntry("there", fd));
  EXPECT_EQ(entryNameOf(fd.get()), top + "/there");
}

// However a path below the program folder is spelled (a "." step, a doubled
// "/", a ".." step, relative to the working folder), it is walked from the
// program folder without following a link; and a results folder guarded
// inside it never lets a link on the way to it be followed.
TEST(HeldFolder, AnySpellingOfAPathBelowAGuardedFolderIsWalkedFromIt) {
  TempFolder d;
  const std::string program = d.folder("program", 0755), elsewhere = d.folder("elsewhere", 0755);
  d.folder("program/DOCUM", 0755);
  d.folder("elsewhere/RES", 0755);
  ASSERT_EQ(::symlink(elsewhere.c_str(), (program + "/DOCUM/TST").c_str()), 0);
  const std::string linked = program + "/DOCUM/TST";
  guardFolder(program);
  // A results folder the settings name, inside the program folder, behind
  // the link: guarded too, it still lies below the program folder.
  guardFolder(program + "/DOCUM/TST/RES");
  char* here = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(d.path().c_str()), 0);
  const std::string spellings[] = {
      program + "/DOCUM/TST/x",          program + "/./DOCUM/TST/x",     program + "//DOCUM//TST/x",
      program + "/DOCUM/../DOCUM/TST/x", "program/DOCUM/TST/x",          "./program/DOCUM/./TST/x",
      program + "/DOCUM/TST/RES/x",      "program/DOCUM/TST/RES/../RES/x",
  };
  for (const std::string& path : spellings) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(isGuarded(path));
    const Status status = writeWholeFile(path, "new");
    EXPECT_TRUE(status.is(SysCode::Refused)) << status.text;
    EXPECT_EQ(status.entry, linked);
    EXPECT_EQ(status.entryKind, EntryKind::Link);
  }
  EXPECT_FALSE(isGuarded(program + "/../elsewhere/x")) << "a path that leaves the folder is not below it";
  EXPECT_EQ(spelledOut("a/./b//../c/"), spelledOut(".") + "/a/c");
  ASSERT_EQ(::chdir(here), 0);
  std::free(here);
  releaseFolder(program + "/DOCUM/TST/RES");
  releaseFolder(program);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere + "/RES"));
  EXPECT_EQ(std::filesystem::directory_iterator(elsewhere)->path().filename(), "RES");
}

// A folder and everything in it is removed from descriptors: a link inside
// goes as a name, what it leads to stays; a folder that has taken the name
// meanwhile is left.
TEST(HeldFolder, AFolderIsRemovedWithAllInItButNothingALinkLeadsTo) {
  TempFolder d;
  const std::string top = d.folder("top", 0755), outside = d.folder("outside", 0755);
  Scene::put(outside + "/kept", "kept", 0644);
  d.folder("top/tree", 0700);
  d.folder("top/tree/deeper", 0700);
  Scene::put(top + "/tree/deeper/f", "f", 0644);
  ASSERT_EQ(::symlink(outside.c_str(), (top + "/tree/link").c_str()), 0);
  ASSERT_EQ(::symlink((outside + "/kept").c_str(), (top + "/tree/deeper/filelink").c_str()), 0);
  const HeldFolder held = HeldFolder::openDisk(top, "", nullptr);
  struct stat other {};
  ASSERT_EQ(::stat(outside.c_str(), &other), 0);
  const Status wrong = held.removeTree("tree", &other);
  EXPECT_TRUE(wrong.is(SysCode::Refused)) << wrong.text;
  EXPECT_TRUE(std::filesystem::exists(top + "/tree/deeper/f"));
  const Status removed = held.removeTree("tree");
  EXPECT_TRUE(removed) << removed.text;
  EXPECT_FALSE(std::filesystem::exists(top + "/tree"));
  EXPECT_TRUE(std::filesystem::exists(outside + "/kept"));
  EXPECT_EQ(held.removeTree("linked").error, ENOENT);
  ASSERT_EQ(::symlink(outside.c_str(), (top + "/linked").c_str()), 0);
  EXPECT_EQ(held.removeTree("linked").entryKind, EntryKind::Link);
  EXPECT_TRUE(std::filesystem::exists(outside + "/kept"));
}
