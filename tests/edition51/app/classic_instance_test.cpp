// The built program Velmora5 started several times on one program folder in
// one user session: while the first copy runs, every further start says
// "Программа уже запущена" and ends with exit code 0. The further starts are
// the program built with its stop message answered (velmora5_answering),
// put in place of the program file while the first runs, so all start from
// the same path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "edition51/frame/installation.h"
#include "edition51/frame/settings_line.h"
#include "platform/dbf/station.h"
#include "platform/sys/work_folder.h"
#include "held_lock.h"
#include "started_past_plants.h"
#include "program_process.h"

namespace fs = std::filesystem;
using namespace velmora::edition51;
using velmora::testing_support::TempFolder;
using velmora::sys::workFolderLeaf;
using velmora::testutil::waitExit;

namespace {

pid_t start(const std::string& program, const std::vector<std::string>& env, const std::string& out) {
  FILE* f = fopen(out.c_str(), "w");
  const pid_t pid = velmora::testutil::startProgram(program, env, f ? fileno(f) : -1);
  if (f) fclose(f);
  return pid;
}

// A program folder of edition 5.1 with its installation values and the
// default settings line.
bool layOutClassicFolder(const std::string& folder) {
  return ensureInstallation(folder) &&
         writeSettingsFile(folder + "/Velmora.ini", readInstallation(folder)->settingsKey,
                           defaultSettings("01.02.2026  10:00:00"));
}

std::string contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(ClassicInstance, FurtherStartsSayAlreadyRunningAndEnd) {
  TempFolder dir;
  ASSERT_TRUE(layOutClassicFolder(dir.path.string()));
  const std::string program = dir.file("Velmora5");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/src/edition51/app/Velmora5", program);
  fs::create_directories(dir.file("rt"));
  fs::permissions(dir.file("rt"), fs::perms::owner_all);
  const std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir.file("rt"), "XDG_CONFIG_HOME=" + dir.file("cfg"),
                                     "QT_QPA_PLATFORM=offscreen"};

  pid_t first = start(program, env, dir.file("first.out"));
  // The first copy holds the lock once it has made its working folder.
  ASSERT_TRUE(velmora::testutil::waitForPath(dir.file("rt/" + workFolderLeaf("VR5", fs::canonical(program))), 30));

  const std::string answering = dir.file("Velmora5.answering");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/tests/edition51/app/velmora5_answering", answering);
  fs::rename(answering, program);
  pid_t second = start(program, env, dir.file("second.out"));
  pid_t third = start(program, env, dir.file("third.out"));
  EXPECT_EQ(waitExit(second, 60), 0);
  EXPECT_EQ(waitExit(third, 60), 0);
  EXPECT_EQ(contents(dir.file("second.out")), "Stop: Программа уже запущена\n");
  EXPECT_EQ(contents(dir.file("third.out")), "Stop: Программа уже запущена\n");

  int st = 0;
  EXPECT_EQ(waitpid(first, &st, WNOHANG), 0) << "the first copy still runs";
  kill(first, SIGTERM);
  waitExit(first, 30);
}

// Two copies started from two program folders in one user session both run,
// each with a working folder of its own, named for its program file.
TEST(ClassicInstance, CopiesFromTwoProgramFoldersKeepTheirOwnWorkingFolders) {
  TempFolder dir;
  fs::create_directories(dir.file("rt"));
  fs::permissions(dir.file("rt"), fs::perms::owner_all);
  const std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir.file("rt"), "XDG_CONFIG_HOME=" + dir.file("cfg"),
                                     "QT_QPA_PLATFORM=offscreen"};
  std::vector<pid_t> copies;
  std::vector<std::string> work;
  for (const char* folder : {"a", "b"}) {
    fs::create_directories(dir.file(folder));
    ASSERT_TRUE(layOutClassicFolder(dir.file(folder)));
    const std::string program = dir.file(std::string(folder) + "/Velmora5");
    fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/src/edition51/app/Velmora5", program);
    copies.push_back(start(program, env, dir.file(std::string(folder) + ".out")));
    work.push_back(dir.file("rt/" + workFolderLeaf("VR5", fs::canonical(program))));
  }
  for (const std::string& w : work) EXPECT_TRUE(velmora::testutil::waitForPath(w, 30)) << w;
  EXPECT_NE(work[0], work[1]);
  // Neither copy stopped as already running, and they made no other folder.
  EXPECT_EQ(velmora::testutil::stillRunning(copies), 2);
  EXPECT_EQ(contents(dir.file("b.out")), "");
  EXPECT_EQ(velmora::testutil::entriesStartingWith(dir.file("rt"), "VR5"), 2);
  velmora::testutil::endAll(copies);
}

// Without a settings line, with a damaged one, and with a whole one that
// another station holds, the program stops with its message before any
// window; without the installation file it says which file is missing.
TEST(ClassicInstance, StartWithoutAUsableSettingsLineStops) {
  TempFolder dir;
  const std::string folder = dir.path.string();
  ASSERT_TRUE(ensureInstallation(folder));
  const std::string program = dir.file("Velmora5");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/tests/edition51/app/velmora5_answering", program);
  fs::create_directories(dir.file("rt"));
  fs::permissions(dir.file("rt"), fs::perms::owner_all);
  const std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir.file("rt"), "QT_QPA_PLATFORM=offscreen"};

  EXPECT_EQ(waitExit(start(program, env, dir.file("none.out")), 60), 1);
  EXPECT_EQ(contents(dir.file("none.out")), "Velmora-KD: Отсутствует файл настройки Работа прекращена\n");

  std::ofstream(dir.file("Velmora.ini")) << "not a settings line";
  EXPECT_EQ(waitExit(start(program, env, dir.file("bad.out")), 60), 1);
  EXPECT_EQ(contents(dir.file("bad.out")), "Velmora-KD: Нарушена структура файла настройки Работа прекращена\n");

  // A whole line that another station keeps locked past the wait is told
  // busy, not damaged.
  ASSERT_TRUE(writeSettingsFile(dir.file("Velmora.ini"), readInstallation(folder)->settingsKey,
                                defaultSettings("01.02.2026  10:00:00")));
  fs::permissions(dir.file("Velmora.ini"), fs::perms(0644));
  {
    velmora::testutil::HeldLock held(dir.file("Velmora.ini"), F_WRLCK, std::chrono::minutes(1));
    ASSERT_TRUE(held.taken());
    EXPECT_EQ(waitExit(start(program, env, dir.file("busy.out")), 60), 1);
  }
  EXPECT_EQ(contents(dir.file("busy.out")),
            "Velmora-KD: " + dir.file("Velmora.ini") + ": Занята другим пользователем Работа прекращена\n");

  fs::remove(dir.file("installation.cfg"));
  EXPECT_EQ(waitExit(start(program, env, dir.file("inst.out")), 60), 1);
  EXPECT_NE(contents(dir.file("inst.out")).find("installation.cfg is missing"), std::string::npos);
}

// Another user took the names of the working folder and of the lock folder
// in the temporary folder: the program runs all the same, in a private
// folder of its own, and a second start still says it runs.
TEST(ClassicInstance, StartsWhereAnotherUserTookItsNames) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's folder can be made only by root";
  TempFolder dir;
  ASSERT_TRUE(layOutClassicFolder(dir.path.string()));
  const std::string program = dir.file("Velmora5");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/src/edition51/app/Velmora5", program);
  const std::string answering = dir.file("Velmora5.answering");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/tests/edition51/app/velmora5_answering", answering);
  EXPECT_EQ(velmora::testutil::startPastAnotherUsersNames(dir.path.string(), program, answering, "VR5",
                                                          {"XDG_CONFIG_HOME=" + dir.file("cfg"),
                                                           "QT_QPA_PLATFORM=offscreen"}),
            "");
}
