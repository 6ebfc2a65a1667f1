// Nothing a teacher leaves at a program folder's top runs in another user's
// program: a qt.conf sending the toolkit to a plugin folder of his, and
// plugin folders of his under the names the toolkit looks for beside a
// program (platforms/, platformthemes/, imageformats/), each holding a
// plugin that leaves a mark when loaded (teacher_plugin.cpp). A pupil's and
// root's start of both programs, offscreen, leaves no mark: with the
// teacher's files still there (as after a layout that kept them), and in a
// folder the teacher laid out as himself and root laid out again, where
// they are set aside, named. Runs as root (to become the users); skipped
// otherwise.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "layout_runs.h"
#include "pupils_folder.h"
#include "station_folder.h"
#include "station_user.h"

namespace fs = std::filesystem;
using velmora::testing::Outcome;
using velmora::testing::slurp;
using velmora::testutil::StationUser;

namespace {

using Clock = std::chrono::steady_clock;

// Far above what a loaded two-core machine needs to start a program.
constexpr std::chrono::seconds kStartBound{120};

struct Program {
  const char* file;
  const char* workLeaf;  // the start of its working folder's name
};
const Program kPrograms[] = {{"Velmora", "VR6-"}, {"Velmora5", "VR5-"}};

// The teacher's plugins: the file of each kind and the folder it goes in.
struct Plugin {
  const char* built;
  const char* folder;
};
const Plugin kPlugins[] = {{TEACHER_PLATFORM, "platforms"},
                           {TEACHER_THEME, "platformthemes"},
                           {TEACHER_IMAGE, "imageformats"}};

bool chownAll(const fs::path& top, uid_t uid) {
  if (::lchown(top.c_str(), uid, uid) != 0) return false;
  if (!fs::is_directory(fs::symlink_status(top))) return true;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(top))
    if (::lchown(e.path().c_str(), uid, uid) != 0) return false;
  return true;
}

class ToolkitPlugins : public ::testing::Test {
 protected:
  std::unique_ptr<velmora::testing::PupilsFolder> pupils;
  fs::path folder, marks;

  void SetUp() override {
    if (!velmora::testutil::runningAsRoot()) GTEST_SKIP() << "needs root to become the station's users";
    ::umask(022);
    pupils = std::make_unique<velmora::testing::PupilsFolder>(4301);
    ASSERT_TRUE(pupils->ready);
    folder = pupils->folder;
    marks = pupils->station.root / "marks";
    ASSERT_TRUE(fs::create_directory(marks));
    ASSERT_EQ(::chmod(marks.c_str(), 01777), 0);
  }

  const StationUser& teacher() const { return pupils->author; }

  // The teacher's code at the top of `top`, as root makes it for him: a
  // qt.conf naming his plugin folder "plug", that folder, his plugin folders
  // beside the programs and a link among them, all his.
  void plant(const fs::path& top) {
    {
      FILE* conf = std::fopen((top / "qt.conf").c_str(), "w");
      ASSERT_NE(conf, nullptr);
      std::fprintf(conf, "[Paths]\nPrefix=%s\nPlugins=%s\n", top.c_str(), (top / "plug").c_str());
      std::fclose(conf);
    }
    for (const fs::path& at : {top / "plug", top})
      for (const Plugin& p : kPlugins) {
        fs::create_directories(at / p.folder);
        ASSERT_TRUE(fs::copy_file(p.built, at / p.folder / "libteacher.so", fs::copy_options::overwrite_existing));
      }
    fs::create_directory_symlink(top / "plug" / "platforms", top / "platforminputcontexts");
    for (const char* name : {"qt.conf", "plug", "platforms", "platformthemes", "imageformats", "platforminputcontexts"})
      ASSERT_TRUE(chownAll(top / name, teacher().uid)) << name;
  }

  // The marks left so far ("" when none).
  std::string marksLeft() const {
    std::string left;
    for (const fs::directory_entry& e : fs::directory_iterator(marks)) left += e.path().filename().string() + " ";
    return left;
  }

  // Starts `program` "t" from the folder as `user` (root when none) in his
  // session, offscreen, with `extra` environment, waits until it has made
  // its working folder (its application object is made then) and a little
  // more, then ends it. "" when it started and ran until ended.
  std::string startAndEnd(const Program& program, const StationUser* user, const std::vector<std::string>& extra = {}) {
    const fs::path home = user ? pupils->homeOf(*user) : pupils->station.root / "home0";
    if (!user) {
      fs::create_directories(home);
      ::chmod(home.c_str(), 0700);
    }
    for (const fs::directory_entry& e : fs::directory_iterator(home))
      if (e.path().filename().string().rfind(program.workLeaf, 0) == 0) fs::remove_all(e.path());
    std::vector<std::string> words;
    if (user)
      words = {"setpriv", "--reuid=" + std::to_string(user->uid), "--regid=" + std::to_string(user->uid),
               "--groups=" + std::to_string(user->stations) +
                   (user->authors ? "," + std::to_string(user->authors) : std::string()),
               "--inh-caps=-all"};
    words.push_back((folder / program.file).string());
    words.push_back("t");
    const fs::path log = pupils->station.root / "program.log";
    const pid_t pid = ::fork();
    if (pid == 0) {
      FILE* out = std::fopen(log.c_str(), "w");
      if (out) {
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(out), 2);
      }
      for (const std::string& v : {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                   "XDG_RUNTIME_DIR=" + home.string(), std::string("QT_QPA_PLATFORM=offscreen"),
                                   "VELMORA_TEACHER_MARKS=" + marks.string()})
        ::putenv(::strdup(v.c_str()));
      for (const std::string& v : extra) ::putenv(::strdup(v.c_str()));
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    const auto started = [&] {
      for (const fs::directory_entry& e : fs::directory_iterator(home))
        if (e.path().filename().string().rfind(program.workLeaf, 0) == 0) return true;
      return false;
    };
    std::string report;
    int status = 0;
    bool ended = false;
    for (const Clock::time_point end = Clock::now() + kStartBound; !started() && Clock::now() < end;) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
      if (!started()) report = "no working folder after " + std::to_string(kStartBound.count()) + " s; ";
      // Its first window is made meanwhile, with its pictures.
      std::this_thread::sleep_for(std::chrono::seconds(3));
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      if (ended) report += "ended by itself; ";
    } else {
      report += "ended before its working folder was made; ";
    }
    if (!ended) {
      ::kill(pid, SIGTERM);
      for (const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
           !(ended = ::waitpid(pid, &status, WNOHANG) == pid) && Clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
      }
    }
    return report.empty() ? "" : report + "its output:\n" + slurp(log);
  }

  // A pupil's and root's start of both programs: no mark.
  void noStartRunsTheTeachersCode() {
    for (const Program& p : kPrograms)
      for (const StationUser* user : std::vector<const StationUser*>{&pupils->pupil, nullptr}) {
        SCOPED_TRACE(std::string(p.file) + (user ? " of the pupil" : " of root"));
        EXPECT_EQ(startAndEnd(p, user), "");
        EXPECT_EQ(marksLeft(), "");
      }
  }
};

// The teacher's files at the top of a folder root laid out: the programs
// read none of them. The plugins are the toolkit's kind: named in the
// user's own QT_PLUGIN_PATH (his choice, kept) the platform's is loaded.
TEST_F(ToolkitPlugins, NoProgramRunsWhatIsBesideIt) {
  plant(folder);
  noStartRunsTheTeachersCode();
  // The plugins would run, were they looked for there.
  (void)startAndEnd(kPrograms[0], nullptr, {"QT_PLUGIN_PATH=" + (folder / "plug").string()});
  EXPECT_NE(marksLeft(), "") << "the teacher's plugin never ran: the test shows nothing";
}

// A folder the teacher laid out as himself, with his code at its top, laid
// out again by root for the stations: what is not the layout's is set
// aside, named, into a folder of root's no one else may enter; nothing at
// the top is then a station user's or writable by others (the files the
// stations write are the group's), and no start runs the teacher's code.
TEST_F(ToolkitPlugins, RootsLayoutSetsTheTeachersCodeAside) {
  ASSERT_TRUE(chownAll(folder, teacher().uid));
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  plant(folder);
  const Outcome o = velmora::testing::runCommand({"bash", std::string(VELMORA_SOURCE_DIR) + "/dist/layout.sh", "--group",
                         std::to_string(pupils->pupil.stations), "--authors", std::to_string(teacher().authors),
                         VELMORA_BINARY_DIR, folder.string()});
  ASSERT_EQ(o.status, 0) << o.output;
  const std::vector<std::string> planted = {"qt.conf", "plug", "platforms", "platformthemes", "imageformats",
                                            "platforminputcontexts"};
  for (const std::string& name : planted)
    EXPECT_NE(o.output.find((folder / name).string()), std::string::npos) << name << " not named in:\n" << o.output;
  const std::set<std::string> groupWritten = {"std.dvr", "tst.dvr", "Velmora.ini", "projectlog.txt",
                                              "projectlog.html", "WRK", "DOCUM", "TESTS", "PROJECT"};
  fs::path aside;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    struct stat st {};
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_uid, 0u) << name;
    EXPECT_FALSE(S_ISLNK(st.st_mode)) << name;
    EXPECT_EQ(st.st_mode & S_IWOTH, 0u) << name;
    if (st.st_mode & S_IWGRP) {
      EXPECT_TRUE(groupWritten.count(name)) << name << " is writable by its group";
    }
    if (name.rfind("set-aside-", 0) == 0) {
      EXPECT_TRUE(S_ISDIR(st.st_mode)) << name;
      EXPECT_EQ(st.st_mode & 07777, 0700u) << name;
      aside = e.path();
    }
  }
  ASSERT_FALSE(aside.empty()) << "no set-aside folder";
  for (const std::string& name : planted) EXPECT_TRUE(fs::exists(fs::symlink_status(aside / name))) << name;
  noStartRunsTheTeachersCode();
  // Laid out once more: the set-aside folder is kept as it is, and nothing
  // else is set aside.
  const Outcome again = velmora::testing::runCommand({"bash", std::string(VELMORA_SOURCE_DIR) + "/dist/layout.sh", "--group",
                             std::to_string(pupils->pupil.stations), "--authors", std::to_string(teacher().authors),
                             VELMORA_BINARY_DIR, folder.string()});
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(again.output.find("set aside"), std::string::npos) << again.output;
  EXPECT_TRUE(fs::exists(aside / "qt.conf"));
}

}  // namespace
