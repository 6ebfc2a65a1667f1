// A program folder laid out by root for a group of stations' users, as two
// ordinary users of that group meet it one after the other: each does what a
// station does through the programs' own functions (settings, builds with
// their logs, protocols, results rows, installed and blocked tests,
// projects, the day's attempts), each writes what the other made, and
// neither can replace or add what the programs load or run. Runs as root
// (to lay the folder out and to become the two users); skipped otherwise.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classic_project.h"
#include "core/common/password_check.h"
#include "core/results/fixtures.h"
#include "core/results/protocol.h"
#include "edition51/frame/installation.h"
#include "edition51/frame/settings_line.h"
#include "edition51/protocols/protocol.h"
#include "edition51/question_editor/project_files.h"
#include "edition51/results/results_tables.h"
#include "edition51/testfiles/loaded_project.h"
#include "edition51/testfiles/test_builder.h"
#include "edition61/builder/builder.h"
#include "edition61/builder/project_management.h"
#include "edition61/frame/work_tables.h"
#include "edition61/results/installed_tests.h"
#include "edition61/results/results_tables.h"
#include "edition61/testing/attempts.h"
#include "example.h"
#include "file_bytes.h"
#include "folder_builds.h"
#include "platform/dbf/dbf.h"
#include "platform/sys/attributes.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/shared_file.h"
#include "platform/text/literal.h"
#include "station_folder.h"
#include "table_rows.h"
#include "station_user.h"

using namespace velmora;
using namespace velmora::text::literals;
using velmora::testing::classicProject;
using velmora::testing::rowsOf;
using testutil::StationUser;

namespace {

// What the programs load or run from the folder's top.
const std::vector<std::string> kLoaded = {
#ifdef VELMORA_PROGRAMS_BUILT
    "Velmora", "Velmora5", "velmora_web_engine.so", "velmora_sound_player.so",
#endif
    "Velmora.png", "installation.cfg"};

constexpr gid_t kStations = 4242;
// Two users with different uids in the one group. They are told apart only by uid, so any user
// whose uid is not kFirst's is named "the second user".
const StationUser kFirst{4241, kStations}, kSecond{4243, kStations};
// The default order for inTurn. The first user always goes before the second, so the second user's
// pass meets what the first one left.
const StationUser kUsers[] = {kFirst, kSecond};

// The protocols test stores these names as the run's person and searches the list protocols for
// both strings, so the two names must stay distinct.
std::string userName(const StationUser& u) { return u.uid == kFirst.uid ? "the first user" : "the second user"; }

// "" when `ok`, else what failed.
std::string check(bool ok, const std::string& what) { return ok ? "" : what; }
// Returns "" when the status is ok, so reports can be joined and stay empty while everything
// passes. On failure it adds the status text and errno to `what`, for example "save: <text> (errno
// N)".
std::string check(const sys::Status& s, const std::string& what) {
  return s.ok() ? "" : what + ": " + s.text + " (errno " + std::to_string(s.error) + ")";
}

// What a test compares of one directory entry, before and after the users act. The inode shows
// whether a file was replaced rather than written in place, which owner and mode alone cannot
// show.
struct Entry {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  ino_t inode = 0;
};
Entry entryOf(const fs::path& p) {
  struct stat st {};
  // lstat describes a symlink itself rather than its target. A missing entry gets owner (uid_t)-1,
  // which never equals the expected owner 0, so an owner check fails instead of passing on zeros.
  if (::lstat(p.c_str(), &st) != 0) return {static_cast<uid_t>(-1), 0, 0, 0};
  // Only the low twelve mode bits are kept: the permissions plus setuid, setgid and sticky. This
  // lets the file type bits stay out of comparisons such as top.mode == 02755.
  return {st.st_uid, st.st_gid, st.st_mode & 07777, st.st_ino};
}

// Writes `bytes` over a file in place, as root, keeping its owner and mode.
void overwrite(const fs::path& file, const std::string& bytes) {
  // Truncating the existing file rather than making a new one keeps its inode, owner and mode. The
  // builds test depends on this to plant an earlier log that root still owns.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}


class StationUsers : public ::testing::Test {
 protected:
  std::unique_ptr<velmora::testing::StationFolder> station;
  fs::path folder;

  void SetUp() override {
    if (!testutil::runningAsRoot()) GTEST_SKIP() << "needs root to lay the folder out and to become two users";
    // What the folder's layout and the users do not rely on: root's own mask.
    ::umask(022);
    // The group is passed to the layout by its numeric id. ASSERT_TRUE on laidOut ends SetUp at
    // once, so no test body runs over a folder that was not laid out.
    station = std::make_unique<velmora::testing::StationFolder>(
        std::vector<std::string>{"--group", std::to_string(kStations)});
    ASSERT_TRUE(station->laidOut);
    folder = station->folder;
    // The users reach the folder through the temporary folder around it.
    ASSERT_EQ(::chmod(station->root.c_str(), 0755), 0);
  }

  // Turns a path into the program's text form, which the edition functions take in place of
  // fs::path.
  std::string text(const fs::path& p) const { return sys::Path(p).text(); }
  fs::path wrk() const { return folder / "WRK"; }

  // Runs `work` as each user in turn; a failure names the user.
  void inTurn(const std::function<std::string(const StationUser&)>& work, std::vector<StationUser> users = {}) {
    // An empty list means both users, first then second. Tests pass their own list to run a single
    // user or to repeat one, as in {kFirst, kSecond, kFirst}.
    if (users.empty()) users.assign(std::begin(kUsers), std::end(kUsers));
    // Each user's result is an EXPECT, so one user's failure still lets the next user run. The
    // message names the user whose work returned a non-empty report.
    for (const StationUser& u : users)
      EXPECT_EQ(testutil::runAsUser(u, [&] { return work(u); }), "") << userName(u);
  }
};

TEST_F(StationUsers, TheLayoutGivesTheFolderAndItsFilesTheirOwners) {
  const Entry top = entryOf(folder);
  EXPECT_EQ(top.owner, 0u);
  EXPECT_EQ(top.group, kStations);
  // 02755 means root owns the top folder with setgid set and no group write. Entries made inside
  // take the stations group, but members cannot add, remove or rename anything at the top.
  EXPECT_EQ(top.mode, 02755u);
  for (const char* f : {"std.dvr", "tst.dvr", "Velmora.ini", "projectlog.txt", "projectlog.html"}) {
    const Entry e = entryOf(folder / f);
    EXPECT_EQ(e.owner, 0u) << f;
    EXPECT_EQ(e.group, kStations) << f;
    // The shared data files at the top must be exactly 0664: group members may write them in place
    // but not replace them.
    EXPECT_EQ(e.mode, 0664u) << f;
  }
  for (const std::string& f : kLoaded) {
    const Entry e = entryOf(folder / f);
    EXPECT_EQ(e.owner, 0u) << f;
    // Neither the group nor others may write a loaded file. The next check only asks that at least
    // one of group-read or other-read is set.
    EXPECT_EQ(e.mode & 022, 0u) << f;
    EXPECT_NE(e.mode & 044, 0u) << f << " unreadable";
  }
  for (const char* f : {"WRK", "DOCUM", "DOCUM/STD", "DOCUM/TST", "TESTS", "PROJECT"}) {
    const Entry e = entryOf(folder / f);
    EXPECT_EQ(e.group, kStations) << f;
    // Each working folder needs setgid plus full group rights. Only those bits are masked, so
    // extra bits such as other-read do not fail the check.
    EXPECT_EQ(e.mode & 02770, 02770u) << f;
  }
  for (const fs::path& f : {wrk() / "TPTL.dbf", wrk() / "test1.dbf", folder / "DOCUM" / "prti1.rtf"}) {
    const Entry e = entryOf(f);
    EXPECT_EQ(e.group, kStations) << f;
    EXPECT_EQ(e.mode & 0660, 0660u) << f;
  }
}

TEST_F(StationUsers, NeitherUserCanReplaceOrAddWhatTheProgramsLoadOrRun) {
  // The loaded files' entries are recorded in kLoaded order, so index i after the users act is
  // compared with index i here.
  std::vector<Entry> before;
  for (const std::string& f : kLoaded) before.push_back(entryOf(folder / f));
  // Root makes a file in TESTS, which users can write. It serves as the source for the rename and
  // hard-link attempts onto the top folder.
  ASSERT_TRUE(sys::disk::writeWholeFile((folder / "TESTS" / "mine").string(), "x"));
  inTurn([&](const StationUser&) {
    std::string report;
    // Every action in this pass is expected to fail. refused adds a line to the report only when
    // one succeeded.
    const auto refused = [&report](bool done, const std::string& what) {
      if (done) report += what + " was allowed; ";
    };
    for (const std::string& name : kLoaded) {
      const fs::path f = folder / name;
      // Each call tries a different route. Opening for write tests the file's own mode. Unlink,
      // rename and link test the top folder's lack of group write. Chmod tests ownership, since
      // only the owner or root may change a mode.
      const int fd = ::open(f.c_str(), O_WRONLY);
      refused(fd >= 0, std::string("opening ") + name + " for writing");
      // The descriptor is closed only when the open was wrongly allowed, so that attempt leaks
      // nothing.
      if (fd >= 0) ::close(fd);
      refused(sys::writeSharedFile(f.string(), "x").ok(), std::string("writing ") + name);
      refused(::unlink(f.c_str()) == 0, std::string("removing ") + name);
      refused(::rename((folder / "TESTS" / "mine").c_str(), f.c_str()) == 0, std::string("renaming over ") + name);
      refused(::chmod(f.c_str(), 0777) == 0, std::string("changing the mode of ") + name);
    }
    for (const char* name : {"Velmora.lng", "velmora_other.so", "Velmora.chm"}) {
      const fs::path f = folder / name;
      // O_EXCL makes the open fail if the name already exists, so only a genuinely new entry
      // counts as "making" it.
      const int fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      refused(fd >= 0, std::string("making ") + name);
      if (fd >= 0) ::close(fd);
      refused(sys::writeSharedFile(f.string(), "x").ok(), std::string("writing ") + name);
      // The link target does not matter. Only the creation of a new entry at the top is being
      // tested.
      refused(::symlink("/tmp", f.c_str()) == 0, std::string("linking ") + name);
      refused(::link((folder / "TESTS" / "mine").c_str(), f.c_str()) == 0, std::string("hard-linking ") + name);
    }
    refused(::mkdir((folder / "lib").c_str(), 0777) == 0, "making a folder at the top");
    refused(::chmod(folder.c_str(), 0777) == 0, "changing the folder's mode");
    return report;
  });
  for (std::size_t i = 0; i < kLoaded.size(); ++i) {
    const Entry e = entryOf(folder / kLoaded[i]);
    // An unchanged inode means no rename or replacement happened, even if the bytes were the same.
    EXPECT_EQ(e.inode, before[i].inode) << kLoaded[i];
    EXPECT_EQ(e.mode, before[i].mode) << kLoaded[i];
  }
  for (const char* name : {"Velmora.lng", "velmora_other.so", "Velmora.chm", "lib"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / name))) << name;
}

// Edition 5.1's settings saved with the password by either user, and by
// root: the file stays where and as the layout made it.
TEST_F(StationUsers, SettingsAreSavedWithThePasswordByEitherUser) {
  const fs::path ini = folder / "Velmora.ini";
  // Recorded before any save. After the users and root have all saved, the file's owner, group and
  // mode must still match these.
  const Entry made = entryOf(ini);
  const auto save = [&](const StationUser& u) -> std::string {
    const std::optional<edition51::Installation> inst = edition51::readInstallation(text(folder));
    if (!inst) return "no installation values";
    std::optional<edition51::SettingsLine> line = edition51::readSettingsFile(text(ini), inst->settingsKey);
    if (!line) return "the settings line does not read";
    // The first user sets the password. The second user must find it admitted, which shows the
    // second user read the line the first one saved.
    if (u.uid == kFirst.uid) {
      line->password = common::makePasswordValue("secret").value_or("");
    } else if (!edition51::settingsPasswordAdmits(line->password, "secret")) {
      return "the first user's password is not there";
    }
    // The user's uid is written into protocol[3] as a marker. Reading the line back and finding it
    // proves this user's save landed, not an older line.
    line->protocol[3] = static_cast<long>(u.uid);
    if (std::string failed = check(edition51::writeSettingsFile(text(ini), inst->settingsKey, *line), "save"); !failed.empty())
      return failed;
    line = edition51::readSettingsFile(text(ini), inst->settingsKey);
    return check(line && line->protocol[3] == static_cast<long>(u.uid), "the saved line does not read back");
  };
  inTurn(save);
  const std::string key = edition51::readInstallation(text(folder))->settingsKey;
  // Root saves the line unchanged between the rounds. The first user's later save and the entry
  // checks then cover a file that root has just written.
  ASSERT_TRUE(edition51::writeSettingsFile(text(ini), key, *edition51::readSettingsFile(text(ini), key)))
      << "root's save";
  inTurn(save, {kFirst});
  const Entry now = entryOf(ini);
  EXPECT_EQ(now.owner, made.owner);
  EXPECT_EQ(now.group, made.group);
  EXPECT_EQ(now.mode, made.mode);
}

// Both editors build, and the log each build writes and shows is its own;
// a log that cannot be written is told and the old one is not offered.
TEST_F(StationUsers, BuildsInBothEditorsWriteAndShowTheirOwnLog) {
  const fs::path log61 = folder / "projectlog.txt", log51 = folder / "projectlog.html";
  const std::string example = layout::exampleName();
  using Build = std::function<std::string(std::string& log, std::string& failure)>;
  const Build build61 = [&](std::string& log, std::string& failure) -> std::string {
    const edition61::BuildResult r = velmora::testing::build61In(folder, example);
    // An empty r.log means no log was written, so the judge sees an empty log. Otherwise the text
    // the build reports is kept to compare with the file on disk.
    log = r.log.empty() ? std::string() : r.logText;
    failure = r.logFailure;
    return check(r.outcome == testfiles::BuildOutcome::Built, "6.1: no test built: " + r.message);
  };
  const Build build51 = [&](std::string& log, std::string& failure) -> std::string {
    // five.rtf is the 5.1 project the first user saves just below, before any build. The build
    // must also rewrite it (projectSaved).
    const edition51::BuildReport r = velmora::testing::build51In(folder, "five.rtf");
    log = r.logPath.empty() ? std::string() : r.logHtml;
    failure = r.logFailure;
    if (!r.ok()) return "5.1: no test built: " + r.message;
    return check(r.projectSaved, "5.1: the project file was not rewritten");
  };
  EXPECT_EQ(testutil::runAsUser(kFirst, [&] {
              // Done once, as the first user, so the second user's build must rewrite a project
              // file the first user made.
              return check(edition51::question_editor::saveProjectFile(text(folder / "PROJECT" / "five.rtf"),
                                                                      classicProject("Five"), edition51::builtInTexts()),
                           "5.1 project save");
            }),
            "");
  // Both editions build as `user` over logs that hold an earlier build's;
  // `judge` tells what is wrong with a build's log, its file and its message.
  using Judge = std::function<std::string(const fs::path& file, const std::string& log, const std::string& failure)>;
  const auto buildBoth = [&](const StationUser& user, const Judge& judge) {
    // Root overwrites both logs in place before each user's builds. A log the build failed to
    // rewrite still holds this text, and the judge's byte comparison catches it.
    overwrite(log61, "an earlier build's log");
    overwrite(log51, "an earlier build's log");
    return testutil::runAsUser(user, [&] {
      std::string report;
      // Each build is paired with its own log path. The 6.1 build runs first, then the 5.1 build.
      for (const auto& [build, file] : {std::pair{build61, log61}, std::pair{build51, log51}}) {
        std::string log, failure;
        report += build(log, failure);
        report += judge(file, log, failure);
      }
      return report;
    });
  };
  for (const StationUser& u : kUsers) {
    EXPECT_EQ(buildBoth(u, [](const fs::path& file, const std::string& log, const std::string& failure) {
                std::string report = failure.empty() ? "" : "told: " + failure + "; ";
                if (log.empty()) report += file.filename().string() + " not written; ";
                else if (testutil::diskFileBytes(file) != log) report += file.filename().string() + " is not this build's; ";
                return report;
              }),
              "")
        << userName(u);
  }
  // After both users have built, projectlog.txt is still root's. The builds therefore wrote it in
  // place rather than putting a new file in its place.
  EXPECT_EQ(entryOf(log61).owner, 0u) << "written in place";

  // A log the second user may not write: the build says so, and nothing
  // takes the old log for this build's.
  ASSERT_EQ(::chmod(log61.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(log51.c_str(), 0644), 0);
  // Each build must return no log and a failure equal to the write-error text followed by that
  // log's path.
  EXPECT_EQ(buildBoth(kSecond, [&](const fs::path& file, const std::string& log, const std::string& failure) {
              return check(log.empty(), file.filename().string() + " offered as written; ") +
                     check(failure == std::string("Ошибка записи файла "_w) + text(file), "not told: \"" + failure + "\"; ");
            }),
            "");
  // The planted text survives, so the failed build neither truncated nor replaced the log.
  EXPECT_EQ(testutil::diskFileBytes(log61), "an earlier build's log");
}

TEST_F(StationUsers, ResultsRowsOfBothEditionsAreWrittenByEitherUser) {
  inTurn([&](const StationUser&) {
    std::string report;
    results::TestRun run = sampleRun(1);
    {
      // Each edition's engine lives in its own block, so the 6.1 tables are closed before the 5.1
      // engine opens its own.
      dbf::Engine e;
      results::ResultsSession session{&e};
      e.open(text(wrk() / "STD.dbf"), "STD", true);
      e.open(text(wrk() / "GRP.dbf"), "GRP", true);
      report += check(edition61::openResultsTables(e, wrk()), "6.1: the results tables do not open; ");
      report += check(edition61::APPTEST1(session, run, true), "6.1: no run row; ");
      report += check(edition61::APPTEST2(session, run.questions[0], true), "6.1: no answer row; ");
      report += check(edition61::ENDTEST1(session, run, 3, 1, "5", true), "6.1: no run end; ");
    }
    {
      dbf::Engine e;
      results::ResultsSession session{&e};
      edition51::SettingsLine settings;
      settings.recordResults = 1;
      const std::string key = edition51::readInstallation(text(folder))->resultsKey;
      const std::string opened = edition51::openClassicResultsTables(e, text(folder));
      report += check(opened.empty(), "5.1: " + opened + "; ");
      using edition51::Write;
      // Any result other than Write::Written counts as a failure for that row.
      report += check(edition51::writeClassicRunRow(session, run, settings, key) == Write::Written, "5.1: no run row; ");
      report += check(edition51::writeClassicAnswerRow(session, run.questions[0], key) == Write::Written,
                      "5.1: no answer row; ");
      report += check(edition51::writeClassicRunEnd(session, run, 2, 1, "5") == Write::Written, "5.1: no run end; ");
    }
    return report;
  });
  // After both turns, each of the four tables must hold exactly two rows. Neither user's write may
  // have replaced or lost the other's.
  EXPECT_EQ(rowsOf(wrk() / "test1.dbf"), 2);
  EXPECT_EQ(rowsOf(wrk() / "test2.dbf"), 2);
  EXPECT_EQ(rowsOf(folder / "std.dvr"), 2);
  EXPECT_EQ(rowsOf(folder / "tst.dvr"), 2);
}

// Protocols of both editions, individual and list: each user's run goes
// into the list protocol the other user's run began.
TEST_F(StationUsers, ProtocolsOfBothEditionsAreWrittenByEitherUser) {
  inTurn([&](const StationUser& u) {
    std::string report;
    results::TestRun run = sampleRun(2);
    run.person = userName(u);
    // A fixed date, so both users' protocols are placed by the same day and the second user's list
    // entries go into the files the first user began.
    const results::ProtocolPlace place{folder / "DOCUM", {2014, 2, 5}};
    run.testFile = "six.vrd";
    for (const results::ProtocolResult& r :
         {results::PROTOCOLSTD(place, run, "1", "5", 3, results::protocolForm61()),
          results::PROTOCOLTST(place, run, "2", "5", 3)})
      report += check(r.written, "6.1: " + r.message + "; ");
    run.testFile = "five.vrd";
    edition51::SettingsLine settings;
    const edition51::InterfaceTexts texts = edition51::builtInTexts();
    const edition51::ProtocolRun in{run, "", false, settings, texts};
    for (const auto kind : {edition51::ProtocolKind::Individual, edition51::ProtocolKind::List}) {
      const results::ProtocolResult r = edition51::PROTOCOL(place, in, kind == edition51::ProtocolKind::List ? "2" : "1",
                                                            "5", 3, kind);
      report += check(r.written, "5.1: " + r.message + "; ");
    }
    return report;
  });
  // Exactly two list protocols are expected, one per edition, and each must name both users.
  std::vector<std::string> lists;
  for (const auto& e : fs::directory_iterator(folder / "DOCUM" / "TST"))
    if (e.path().extension() == ".rtf") lists.push_back(testutil::diskFileBytes(e.path()));
  ASSERT_EQ(lists.size(), 2u);
  for (const std::string& list : lists) {
    EXPECT_NE(list.find(userName(kFirst)), std::string::npos);
    EXPECT_NE(list.find(userName(kSecond)), std::string::npos);
  }
  int individual = 0;
  for (const auto& e : fs::directory_iterator(folder / "DOCUM" / "STD")) individual += e.path().extension() == ".rtf";
  // Each user writes one individual protocol per edition: 2 users × 2 editions = 4 files.
  EXPECT_EQ(individual, 4);
}

// The installed-tests page: a test one user installs the other blocks,
// unblocks and installs again over it.
TEST_F(StationUsers, TestsAreInstalledAndBlockedByEitherUser) {
  const fs::path source = station->root / "source.vrd";
  // The source sits outside the folder and is made readable by both users.
  fs::copy_file(folder / "TESTS" / sys::Path::fromText(layout::exampleName() + ".vrd"), source);
  ASSERT_EQ(::chmod(source.c_str(), 0644), 0);
  bool hidden = false;
  // The hidden-mark probe runs on the source as root. A file system without the mark skips the
  // test rather than failing every block step.
  if (sys::getHidden(text(source), hidden).is(sys::SysCode::Unsupported))
    GTEST_SKIP() << "this file system keeps no hidden mark";
  const std::string installed = text(folder / "TESTS" / "shared.vrd");
  const auto install = [&](const StationUser&) { return check(edition61::installTest(text(source), installed), "install"); };
  // The returned lambda captures `blocked` by value because it outlives this call. The other
  // captures refer to locals of the test body, which outlive every inTurn.
  const auto block = [&](bool blocked) {
    return [&, blocked](const StationUser&) {
      // `now` starts as the opposite of the wanted state, so a getHidden that never sets it reads
      // as wrong.
      bool now = !blocked;
      const std::string set = check(edition61::setTestBlocked(installed, blocked), blocked ? "block" : "unblock");
      return set + check(sys::getHidden(installed, now).ok() && now == blocked, " the mark is not as set");
    };
  };
  // The users alternate, so each step acts on an installed file whose state the other user set
  // last.
  inTurn(install, {kFirst});
  inTurn(block(true), {kSecond});
  inTurn(block(false), {kFirst});
  inTurn(install, {kSecond});
  inTurn(block(true), {kFirst});
  // And the test the layout built.
  const std::string example = text(folder / "TESTS" / sys::Path::fromText(layout::exampleName() + ".vrd"));
  // Both users unblock the example the layout built, not just the test installed here.
  inTurn([&](const StationUser&) { return check(edition61::setTestBlocked(example, false), "unblock the example"); });
}

// Projects of both editions saved in PROJECT by either user, into the
// folders the other one made.
TEST_F(StationUsers, ProjectsAreSavedByEitherUser) {
  const fs::path picture = station->root / "picture.gif", sound = station->root / "sound.wav";
  fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "dist" / "example" / "sound.wav", sound);
  // Only a GIF header is written. The copy's question callback below accepts every prompt, so
  // content is not judged.
  std::ofstream(picture, std::ios::binary) << "GIF89a";
  const std::string page = "[HEADER] Shared [HEADER][DESCR] About [DESCR][SECTION] 1:Part:1:0:0* [SECTION]"
                           "[RESULT][RESULT][QUE] Capital? [DETAIL]SMoscow:1:1[DETAIL] [QUE]";
  inTurn([&](const StationUser&) {
    edition61::ProjectList list{folder / "PROJECT", {}, 0};
    std::string told;
    edition61::ProjectDialogs dialogs;
    // The dialogs are replaced by callbacks. The form is given directly, and any message is kept
    // in `told` to explain a failure.
    dialogs.newProject = [] { return edition61::NewProjectForm{"Shared", "", 1, 1, true, "shared"}; };
    dialogs.message = [&told](std::string_view m) { told = std::string(m); };
    return check(edition61::makeNewProject(list, dialogs), "6.1: no new project: " + told);
  }, {kFirst});
  // Both users save into the project the first user made. The first copies the picture into five/
  // and the second the sound, so both must be there afterwards.
  inTurn([&](const StationUser& u) {
    std::string report;
    const edition61::ProjectRow row{"shared", folder / "PROJECT" / "shared"};
    report += check(edition61::saveProject(row, page), "6.1 save");
    const std::string rtf = text(folder / "PROJECT" / "five.rtf"), media = text(folder / "PROJECT" / "five") + "/";
    const edition51::InterfaceTexts texts = edition51::builtInTexts();
    report += check(edition51::question_editor::saveProjectFile(rtf, classicProject("Five"), texts), "5.1 save");
    const fs::path& chosen = u.uid == kFirst.uid ? picture : sound;
    const edition51::question_editor::MediaFile m =
        edition51::question_editor::copyIntoMediaFolder(text(chosen), media, texts, [](std::string_view) { return true; });
    report += check(m.ok(), "5.1 media copy: " + m.message);
    return report;
  });
  EXPECT_TRUE(fs::exists(folder / "PROJECT" / "five" / "picture.gif"));
  EXPECT_TRUE(fs::exists(folder / "PROJECT" / "five" / "sound.wav"));
}

// The day's attempts: each user's start is counted in the table the other
// one's start-up trim wrote anew.
TEST_F(StationUsers, DayAttemptsAreCountedByEitherUser) {
  const text::Date today = text::today();
  inTurn([&](const StationUser&) {
    dbf::Engine e;
    std::string report = check(edition61::trimDayAttempts(e, text(wrk()) + "/", today), "trim; ");
    dbf::Table* t = e.open(text(wrk() / "TSTDAY.dbf"), "TSTDAY", true);
    if (!t) return report + "TSTDAY does not open";
    return report + check(velmora::testing::countStart(*t, "Ivanov", "Algebra", 5, "PC", today) ==
                              velmora::testing::StartCount::Counted,
                          "not counted");
  }, {kFirst, kSecond, kFirst});
  dbf::Engine e;
  dbf::Table* t = e.open(text(wrk() / "TSTDAY.dbf"), "TSTDAY", true, true);
  ASSERT_TRUE(t);
  t->top();
  // Three starts of the same pupil, test and day should leave 3 in the top record, so no trim
  // dropped an earlier count from today.
  EXPECT_EQ(t->getNumber("TEST_REP"), 3);
}

}  // namespace
