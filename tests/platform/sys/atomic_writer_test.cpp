#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <csignal>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/sys/atomic_writer.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "file_bytes.h"
#include "station_user.h"
#include "temp_folder.h"

using namespace velmora::sys;
using namespace velmora::text::literals;
using velmora::testutil::fileBytes;
using velmora::testutil::TempFolder;

TEST(AtomicWriter, StreamsWritesAndCopiesIntoOneFile) {
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "src", "0123456789"));
  AtomicWriter out(d / "t.vrd");
  ASSERT_TRUE(out.write("head:"));
  ASSERT_TRUE(out.copyFrom(d / "src", 4));
  int in = ::open((d / "src").c_str(), O_RDONLY);
  ASSERT_TRUE(out.copyFrom(in, 6, 4));
  ::close(in);
  ASSERT_TRUE(out.writeAt(0, "HEAD"));
  EXPECT_FALSE(fileExists(d / "t.vrd"));  // nothing under the name before the commit
  ASSERT_TRUE(out.commit(false));
  EXPECT_EQ(fileBytes(d / "t.vrd"), "HEAD:01236789");
  EXPECT_EQ(listFiles(d.path(), "*"), (std::vector<std::string>{"src", "t.vrd"}));
}

TEST(AtomicWriter, ShortSourceOrNoCommitLeavesTheOldFile) {
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "src", "abc"));
  ASSERT_TRUE(writeWholeFile(d / "t", "old"));
  {
    AtomicWriter out(d / "t");
    EXPECT_FALSE(out.copyFrom(d / "src", 4));
    EXPECT_FALSE(out.ok());
    EXPECT_FALSE(out.commit());
  }
  { AtomicWriter out(d / "t"); ASSERT_TRUE(out.write("never committed")); }
  EXPECT_EQ(fileBytes(d / "t"), "old");
  EXPECT_EQ(listFiles(d.path(), "*"), (std::vector<std::string>{"src", "t"}));
}

TEST(AtomicWriter, ACommitThatMustNotReplaceKeepsTheFileThere) {
  TempFolder d;
  {
    AtomicWriter first(d / "t");
    ASSERT_TRUE(first.write("first"));
    ASSERT_TRUE(first.commit(false, false));
  }
  {
    AtomicWriter second(d / "t");
    ASSERT_TRUE(second.write("second"));
    EXPECT_FALSE(second.commit(false, false));
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_EQ(fileBytes(d / "t"), "first");
  EXPECT_EQ(listFiles(d.path(), "*"), (std::vector<std::string>{"t"})) << "no temporary file is left";
}

// A folder of all the stations' users (set-group-ID) holding a file of the
// authors' group: replaced by root or by an author, the file stays the
// authors', so the other stations' users (pupils) still may not write it;
// likewise a file of the stations' group in a folder of the authors'.
TEST(AtomicWriter, AReplacedFileKeepsItsGroupWhereTheWriterMayGiveIt) {
  if (!velmora::testutil::runningAsRoot()) GTEST_SKIP() << "needs root to play a user of two groups";
  constexpr gid_t kStations = 4262, kAuthors = 4264;
  const velmora::testutil::StationUser author{4263, kStations, kAuthors};
  struct Case {
    const char* what;
    gid_t folderGroup, fileGroup;
    bool byRoot;
  };
  for (const Case& c : {Case{"root, a file of the authors in the stations' folder", kStations, kAuthors, true},
                        Case{"an author, the same", kStations, kAuthors, false},
                        Case{"an author, a file of the stations in the authors' folder", kAuthors, kStations, false}}) {
    SCOPED_TRACE(c.what);
    TempFolder d;
    ASSERT_EQ(::chmod(d.path().c_str(), 0755), 0);
    const std::string folder = d / "shared", file = folder + "/settings";
    ASSERT_EQ(::mkdir(folder.c_str(), 0775), 0);
    ASSERT_EQ(::chown(folder.c_str(), 0, c.folderGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
    ASSERT_TRUE(writeWholeFile(file, "old"));
    ASSERT_EQ(::chown(file.c_str(), 0, c.fileGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    const auto replace = [&]() -> std::string {
      AtomicWriter out(file);
      return out.write("new") && out.commit(false) ? "" : "not replaced: " + out.status().text;
    };
    EXPECT_EQ(c.byRoot ? replace() : velmora::testutil::runAsUser(author, replace), "");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(fileBytes(file), "new");
    EXPECT_EQ(st.st_gid, c.fileGroup);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
  }
}

TEST(FileLock, OneHolderAtATimeAcrossProcesses) {
  TempFolder d;
  const std::string lockFile = d / ".lock";
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    FileLock held(lockFile, 1, 1);
    char c = held.held() ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_FALSE(FileLock(lockFile, 2, 1).held());
  (void)!::write(done[1], &c, 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(FileLock(lockFile, 2, 1).held());
  EXPECT_FALSE(FileLock(d / "no/such/.lock", 1, 1).held());
}

namespace {

// Makes an entry look last changed two days ago (a link itself, not its target).
void ageEntry(const std::string& path) {
  timespec old[2];
  old[0].tv_sec = old[1].tv_sec = ::time(nullptr) - 2 * 24 * 60 * 60;
  old[0].tv_nsec = old[1].tv_nsec = 0;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The names of the folder's entries that start with ".".
std::vector<std::string> dotNames(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string()[0] == '.') out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(AtomicWriter, AKilledWritersLeftoverGoesAtTheNextWriteALiveOnesAndLookAlikesStay) {
  TempFolder d;
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  // A station killed while it writes a list protocol.
  const pid_t killed = ::fork();
  if (killed == 0) {
    AtomicWriter out(d / "LOAD_1.rtf");
    (void)!out.write("{\\rtf1 partial");
    char c = 'k';
    (void)!::write(ready[1], &c, 1);
    for (;;) ::pause();
  }
  // A station still writing: its file must survive other writes.
  const pid_t live = ::fork();
  if (live == 0) {
    AtomicWriter out(d / "LOAD_2.rtf");
    (void)!out.write("{\\rtf1 whole}");
    char c = 'l';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(go[0], &c, 1);
    _exit(out.commit() ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::kill(killed, SIGKILL);
  int status = 0;
  ::waitpid(killed, &status, 0);
  std::vector<std::string> temps = dotNames(d.path());
  ASSERT_EQ(temps.size(), 2u);
  const std::string leftover = temps[0].starts_with(".LOAD_1") ? temps[0] : temps[1];
  const std::string liveTemp = temps[0].starts_with(".LOAD_1") ? temps[1] : temps[0];
  ASSERT_TRUE(leftover.starts_with(".LOAD_1.rtf.~")) << leftover;
  ageEntry(d / leftover);  // the killed station's file is old by now

  // Files of users with names like the temporary ones, all as old.
  const std::vector<std::string> lookAlikes = {"LOAD_1.rtf.~abc123", ".LOAD_1.rtf.~abc12", ".LOAD_1.rtf.~abc-12",
                                               ".LOAD_1.rtf~abc123", ".~abc123",          ".folder.~abc123",
                                               ".link.~abc123"};
  for (const std::string& n : lookAlikes) {
    if (n == ".folder.~abc123") std::filesystem::create_directory(d / n);
    else if (n == ".link.~abc123") std::filesystem::create_symlink(d / "LOAD_1.rtf.~abc123", d / n);
    else ASSERT_TRUE(writeWholeFile(d / n, "a user's file"));
  }
  for (const std::string& n : lookAlikes) ageEntry(d / n);

  // The next write of the folder.
  ASSERT_TRUE(writeWholeFile(d / "LOAD_3.rtf", "{\\rtf1 next}"));
  EXPECT_FALSE(std::filesystem::exists(d / leftover));
  EXPECT_TRUE(std::filesystem::exists(d / liveTemp));
  for (const std::string& n : lookAlikes)
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(d / n))) << n;

  (void)!::write(go[1], &c, 1);
  ::waitpid(live, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(fileBytes(d / "LOAD_2.rtf"), "{\\rtf1 whole}");
}

// A writer in a process of its own, as a station runs one: it reports its
// temporary file's name and then waits, either to be killed or to commit.
// `away`: the process that makes the temporary file ends at once and leaves
// the write to a child of its own, so the number in the name runs no process
// here while the write goes on, as a station of another machine looks from
// here.
struct StationWriter {
  pid_t pid = -1;  // the number in the temporary name
  int go = -1, done = -1;
  std::string temp;

  StationWriter(const TempFolder& d, const std::string& name, const std::string& machine, bool away = false) {
    int ready[2], start[2], result[2];
    if (::pipe(ready) != 0 || ::pipe(start) != 0 || ::pipe(result) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      AtomicWriter out(d / name, machine);
      (void)!out.write("whole " + name);
      if (away && ::fork() != 0) _exit(0);
      char c = 'r';
      (void)!::write(ready[1], &c, 1);
      (void)!::read(start[0], &c, 1);
      c = out.commit() ? 'y' : 'n';
      (void)!::write(result[1], &c, 1);
      _exit(0);
    }
    if (away) ::waitpid(pid, nullptr, 0);
    go = start[1];
    done = result[0];
    char c = 0;
    (void)!::read(ready[0], &c, 1);
    for (const auto& e : std::filesystem::directory_iterator(d.path()))
      if (e.path().filename().string().starts_with("." + name + ".~")) temp = e.path().filename().string();
  }
  void kill() const {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  bool commit() const {
    char c = 'g';
    (void)!::write(go, &c, 1);
    const bool committed = ::read(done, &c, 1) == 1 && c == 'y';
    ::waitpid(pid, nullptr, 0);
    return committed;
  }
};

// Sets an entry's times `days` from now (negative: ago).
void dateEntry(const std::string& path, int days) {
  timespec at[2];
  at[0].tv_sec = at[1].tv_sec = ::time(nullptr) + days * 24 * 60 * 60;
  at[0].tv_nsec = at[1].tv_nsec = 0;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), at, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(AtomicWriter, LeftoversGoOnlyWhenThisMachineFindsTheirWriterGoneWhateverTheirAge) {
  TempFolder d;
  const std::string other = machineName("station-b", "another boot", 1);
  ASSERT_NE(thisMachine(), other);
  // Another machine's writers: one still writing, one whose number is no
  // process here (as most of another machine's numbers are not).
  StationWriter otherLive(d, "a.vrd", other), otherGoneHere(d, "b.vrd", other);
  // This machine's writers: one still writing, one killed mid-write.
  StationWriter live(d, "c.vrd", thisMachine()), killed(d, "d.vrd", thisMachine());
  for (const StationWriter* w : {&otherLive, &otherGoneHere, &live, &killed}) ASSERT_FALSE(w->temp.empty());
  otherGoneHere.kill();
  killed.kill();
  EXPECT_EQ(temporaryOwner(killed.temp)->pid, killed.pid);
  EXPECT_EQ(temporaryOwner(killed.temp)->machine, thisMachine());
  EXPECT_EQ(temporaryOwner(otherLive.temp)->machine, other);
  // Age says nothing: the other machine's clocks run a day ahead or
  // behind, this machine's live file is old, its dead one brand new.
  dateEntry(d / otherLive.temp, 1);
  dateEntry(d / otherGoneHere.temp, -2);
  dateEntry(d / live.temp, -2);

  // Files of users with names like the temporary ones, all old, and a
  // writer's name of this machine that is no regular file.
  const std::string dead = std::to_string(killed.pid);
  const std::vector<std::string> users = {
      ".thesis.odt.~backup", ".budget.~2024q1", ".a.vrd.~x1Y2z3", ".a.vrd.~vltmp~abc123",
      ".a.vrd.~vltmp~" + thisMachine() + "~" + dead, ".a.vrd.~vltmp~" + thisMachine() + "~0" + dead + "~abc123",
      "a.vrd.~vltmp~" + thisMachine() + "~" + dead + "~abc123", ".a.vrd.~vltmp~" + thisMachine() + "~" + dead + "~abc12"};
  for (const std::string& n : users) {
    ASSERT_TRUE(writeWholeFile(d / n, "a user's file"));
    dateEntry(d / n, -30);
    EXPECT_FALSE(isTemporaryName(n)) << n;
  }
  const std::string folder = ".f.vrd.~vltmp~" + thisMachine() + "~" + dead + "~abc123";
  std::filesystem::create_directory(d / folder);

  // The next save into the folder.
  ASSERT_TRUE(writeWholeFile(d / "e.vrd", "next"));
  EXPECT_FALSE(std::filesystem::exists(d / killed.temp));
  for (const StationWriter* w : {&otherLive, &otherGoneHere, &live})
    EXPECT_TRUE(std::filesystem::exists(d / w->temp)) << w->temp;
  for (const std::string& n : users) EXPECT_TRUE(std::filesystem::exists(d / n)) << n;
  EXPECT_TRUE(std::filesystem::exists(d / folder));
  // No temporary file is in a list of the stations' patterns.
  EXPECT_EQ(listFiles(d.path(), "*.vrd"), (std::vector<std::string>{"e.vrd"}));

  // The live writers of both machines complete their saves.
  EXPECT_TRUE(otherLive.commit());
  EXPECT_TRUE(live.commit());
  EXPECT_EQ(fileBytes(d / "a.vrd"), "whole a.vrd");
  EXPECT_EQ(fileBytes(d / "c.vrd"), "whole c.vrd");
  // Swept as the other machine, this machine's dead writer's file would be
  // left: another machine cannot know it is dead.
  StationWriter killedAgain(d, "f.vrd", thisMachine());
  killedAgain.kill();
  EXPECT_EQ(removeLeftoverTemporaryFiles(d.path(), other), 1);  // only its own dead b.vrd
  EXPECT_TRUE(std::filesystem::exists(d / killedAgain.temp));
  EXPECT_FALSE(std::filesystem::exists(d / otherGoneHere.temp));
}

TEST(PlainName, StaysInsideItsFolder) {
  struct Case { std::string name; bool plain; } cases[] = {
      {"a.vrd", true},      {std::string("Тест 1.jpg"_w), true}, {".hidden", true},
      {"", false},          {".", false},                        {"...", false},
      {"a..b", false},      {"../a", false},                     {"a/b", false},
      {"a\\b", false},      {"c:a", false},                      {std::string("a\tb"), false},
      {std::string("a\x7F"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(isPlainName(c.name), c.plain) << c.name;
}

TEST(DiskNames, LookupAndClaimTakeNamesAsTheDiskSpellsThem) {
  TempFolder d;
  const std::string onDisk = d.path() + "/" + diskName("Протокол.RTF"_w);
  ASSERT_TRUE(disk::writeWholeFile(onDisk, "p"));
  auto found = disk::findNoCase(d.path(), "пРОТОКОЛ.rtf"_w);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, onDisk);
  std::string bytes;
  EXPECT_TRUE(disk::readWholeFile(*found, 1 << 20, bytes));
  EXPECT_EQ(bytes, "p");
  EXPECT_FALSE(disk::claimNewFile(onDisk));
  EXPECT_TRUE(disk::claimNewFile(d / "n_1.rtf"));
  EXPECT_FALSE(disk::claimNewFile(d / "n_1.rtf"));
  EXPECT_TRUE(disk::readWholeFile(d / "n_1.rtf", 1 << 20, bytes));
  EXPECT_EQ(bytes, "");
}

namespace {

std::string hostName() {
  char host[256] = {};
  return ::gethostname(host, sizeof host - 1) == 0 ? host : "";
}

std::string bootId() {
  std::string boot;
  std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
  return boot;
}

unsigned long long pidNamespace() {
  struct stat st {};
  return ::stat("/proc/self/ns/pid", &st) == 0 ? st.st_ino : 0;
}

}  // namespace

// A machine is its host name, its boot and its pid namespace, told by a
// digest of one length; each of the three tells machines apart.
TEST(TemporaryNames, AMachineIsItsHostItsBootAndItsPidNamespace) {
  const std::string host = hostName(), boot = bootId();
  const unsigned long long ns = pidNamespace();
  ASSERT_FALSE(boot.empty());
  EXPECT_EQ(thisMachine(), machineName(host, boot, ns));
  EXPECT_EQ(thisMachine().size(), 16u);
  for (const std::string& other : {machineName(host + "x", boot, ns), machineName(host, boot + "x", ns),
                                   machineName(host, boot, ns + 1), machineName(host + boot, "", ns)}) {
    EXPECT_NE(other, thisMachine());
    EXPECT_EQ(other.size(), 16u);
  }
}

// What the cleanup takes for a temporary name: exactly the program's own
// form, whatever the target's name or its cut beginning.
TEST(TemporaryNames, OnlyExactlyOurFormTellsAWriter) {
  const std::string m = machineName("station", "boot", 7);
  struct Case {
    std::string name;
    long pid;  // 0: not a temporary name
  } cases[] = {
      {".a.vrd.~vltmp~" + m + "~1234~aB3dE9", 1234},
      {"." + std::string(200, 'x') + ".~vltmp~" + m + "~4194304~000000", 4194304},  // a cut target's name
      {".a.~vltmp~b.vrd.~vltmp~" + m + "~12~abcdef", 12},                           // the mark in the target
      {".thesis.odt.~backup", 0},
      {".budget.~2024q1", 0},
      {"a.vrd.~vltmp~" + m + "~1234~aB3dE9", 0},                  // no leading dot
      {"..~vltmp~" + m + "~1234~aB3dE9", 0},                      // no target
      {".a.vrd.~vltmp~" + m.substr(1) + "~1234~aB3dE9", 0},       // a machine too short
      {".a.vrd.~vltmp~" + m + "0~1234~aB3dE9", 0},                // too long
      {".a.vrd.~vltmp~" + std::string(16, 'A') + "~1234~aB3dE9", 0},  // no hex digest
      {".a.vrd.~vltmp~station_n4026531836~1234~aB3dE9", 0},       // the older form: host and namespace
      {".a.vrd.~vltmp~" + m + "~01234~aB3dE9", 0},
      {".a.vrd.~vltmp~" + m + "~0~aB3dE9", 0},
      {".a.vrd.~vltmp~" + m + "~~aB3dE9", 0},
      {".a.vrd.~vltmp~" + m + "~1234567890~aB3dE9", 0},
      {".a.vrd.~vltmp~" + m + "~12a4~aB3dE9", 0},
      {".a.vrd.~vltmp~" + m + "~1234~aB3dE", 0},
      {".a.vrd.~vltmp~" + m + "~1234~aB3dE90", 0},
      {".a.vrd.~vltmp~" + m + "~1234~aB3-E9", 0},
      {".a.vrd.~vltmp~" + m + "~1234~aB3dE9~", 0},
      {".a.vrd.~vltmp~" + m + "~1234aB3dE9", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TemporaryOwner> owner = temporaryOwner(c.name);
    ASSERT_EQ(owner.has_value(), c.pid != 0);
    if (owner) {
      EXPECT_EQ(owner->machine, m);
      EXPECT_EQ(owner->pid, c.pid);
    }
  }
}

// Every name a folder takes can be saved: a name too long to be carried
// whole in the temporary name is cut there between two characters.
TEST(TemporaryNames, EveryNameAFolderTakesSaves) {
  TempFolder d;
  std::string cyrillic;
  for (int i = 0; i < 127; ++i) cyrillic += "\xd0\xb6";  // "ж" in UTF-8
  const std::string names[] = {"t.vrd", std::string(236, 'a') + ".vrd", std::string(255, 'b'), cyrillic + "a",
                               "a" + cyrillic};
  for (const std::string& name : names) {
    SCOPED_TRACE(std::to_string(name.size()) + " bytes");
    AtomicWriter out(d / name);
    ASSERT_TRUE(out.write("saved")) << out.status().text << " " << out.status().error;
    const std::vector<std::string> temps = dotNames(d.path());
    ASSERT_EQ(temps.size(), 1u);
    const std::string& temp = temps[0];
    EXPECT_LE(temp.size(), 255u);
    const std::optional<TemporaryOwner> owner = temporaryOwner(temp);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->machine, thisMachine());
    EXPECT_EQ(owner->pid, ::getpid());
    // It carries the target's name, or its beginning up to a character's end.
    const std::string carried = temp.substr(1, temp.rfind(".~vltmp~") - 1);
    ASSERT_TRUE(name.starts_with(carried));
    if (carried.size() < name.size()) {
      EXPECT_NE(static_cast<unsigned char>(name[carried.size()]) & 0xC0, 0x80);
    }
    EXPECT_EQ(carried.size() == name.size(), name.size() <= 200u);
    ASSERT_TRUE(out.commit(false));
    EXPECT_EQ(velmora::testutil::diskFileBytes(d / name), "saved");
    EXPECT_EQ(dotNames(d.path()), std::vector<std::string>{});
  }
}

// Stations cloned from one image share the host name, and each runs its
// first pid namespace; a process number says something only within its own
// boot and namespace. A sweep here leaves the live writes of such stations
// alone, and removes a file of this boot and namespace whose number runs no
// process.
TEST(AtomicWriter, ASweepLeavesTheFilesOfAnotherBootOrNamespaceOfThisHostName) {
  TempFolder d;
  const std::string host = hostName(), boot = bootId();
  const unsigned long long ns = pidNamespace();
  struct Case {
    const char* who;
    std::string machine;
    bool removed;
  } cases[] = {
      {"this machine", thisMachine(), true},
      {"a station cloned with this host name", machineName(host, "ad0c2a1e-0000-4000-8000-000000000001", ns), false},
      {"a container of this host in a pid namespace of its own", machineName(host, boot, ns + 1), false},
  };
  std::vector<StationWriter> writers;
  for (const Case& c : cases) writers.emplace_back(d, std::string(c.who) + ".vrd", c.machine, true);
  for (const StationWriter& w : writers) {
    ASSERT_FALSE(w.temp.empty());
    EXPECT_NE(::kill(w.pid, 0), 0) << "the number in " << w.temp << " runs a process here";
  }
  // A file of the older form, of this host and namespace, by a writer whose
  // number runs no process: no sweep can know its boot.
  std::string host_ = host;
  for (char& c : host_)
    if (!isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
  const std::string older =
      ".older.vrd.~vltmp~" + host_ + "_n" + std::to_string(ns) + "~" + std::to_string(writers[0].pid) + "~abc123";
  std::ofstream(d / older) << "an older station's save";  // no save here: it would sweep

  EXPECT_EQ(removeLeftoverTemporaryFiles(d.path()), 1);
  for (std::size_t i = 0; i < writers.size(); ++i) {
    SCOPED_TRACE(cases[i].who);
    EXPECT_EQ(std::filesystem::exists(d / writers[i].temp), !cases[i].removed);
    // Their saves complete; one whose file was removed fails.
    EXPECT_EQ(writers[i].commit(), !cases[i].removed);
  }
  EXPECT_TRUE(std::filesystem::exists(d / older));
}
