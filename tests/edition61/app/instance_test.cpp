// The built program started twice on one program folder: the second start
// shows "Программа уже запущена" and ends with exit code 0 while the first
// keeps running. The second start is the program built with its stop
// message answered at once and written to its output (velmora_answering),
// put in place of the program file while the first runs, so both start from
// the same path.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "edition61/frame/work_tables.h"
#include "platform/dbf/station.h"
#include "platform/sys/work_folder.h"
#include "started_past_plants.h"
#include "program_process.h"

namespace fs = std::filesystem;
using velmora::testing_support::TempFolder;

using velmora::sys::workFolderLeaf;
using velmora::testutil::startProgram;
using velmora::testutil::waitExit;
using velmora::testutil::waitForPath;

TEST(Instance, SecondStartShowsTheMessageAndEnds) {
  TempFolder dir;
  ASSERT_TRUE(velmora::edition61::layOutProgramFolder(dir.path.string()));
  const std::string program = dir.file("Velmora");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/src/edition61/app/Velmora", program);
  fs::create_directories(dir.file("rt"));
  fs::permissions(dir.file("rt"), fs::perms::owner_all);
  const std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir.file("rt"), "XDG_CONFIG_HOME=" + dir.file("cfg"),
                                     "QT_QPA_PLATFORM=offscreen", "QTWEBENGINE_DISABLE_SANDBOX=1",
                                     "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"};

  pid_t first = startProgram(program, env, -1);
  // The first copy holds the lock once it has made its working folder.
  ASSERT_TRUE(waitForPath(dir.file("rt/" + workFolderLeaf("VR6", fs::canonical(program))), 30));

  const std::string out = dir.file("second.out");
  FILE* f = fopen(out.c_str(), "w");
  const std::string answering = dir.file("Velmora.answering");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/tests/edition61/app/velmora_answering", answering);
  fs::rename(answering, program);
  pid_t second = startProgram(program, env, fileno(f));
  fclose(f);
  EXPECT_EQ(waitExit(second, 60), 0);
  std::string said;
  if (FILE* in = fopen(out.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, in)) said += buf;
    fclose(in);
  }
  EXPECT_EQ(said, "Stop: Программа уже запущена\n");

  int st = 0;
  EXPECT_EQ(waitpid(first, &st, WNOHANG), 0) << "the first copy still runs";
  kill(first, SIGTERM);
  waitExit(first, 30);
}

// Two copies started from two program folders in one user session both run,
// each with a working folder of its own, named for its program file.
TEST(Instance, CopiesFromTwoProgramFoldersKeepTheirOwnWorkingFolders) {
  TempFolder dir;
  fs::create_directories(dir.file("rt"));
  fs::permissions(dir.file("rt"), fs::perms::owner_all);
  const std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir.file("rt"), "XDG_CONFIG_HOME=" + dir.file("cfg"),
                                     "QT_QPA_PLATFORM=offscreen", "QTWEBENGINE_DISABLE_SANDBOX=1",
                                     "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"};
  std::vector<pid_t> copies;
  std::vector<std::string> work;
  for (const char* folder : {"a", "b"}) {
    fs::create_directories(dir.file(folder));
    ASSERT_TRUE(velmora::edition61::layOutProgramFolder(dir.file(folder)));
    const std::string program = dir.file(std::string(folder) + "/Velmora");
    fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/src/edition61/app/Velmora", program);
    copies.push_back(startProgram(program, env, -1));
    work.push_back(dir.file("rt/" + workFolderLeaf("VR6", fs::canonical(program))));
  }
  for (const std::string& w : work) EXPECT_TRUE(waitForPath(w, 30)) << w;
  EXPECT_NE(work[0], work[1]);
  // Neither copy stopped as already running, and they made no other folder.
  EXPECT_EQ(velmora::testutil::stillRunning(copies), 2);
  EXPECT_EQ(velmora::testutil::entriesStartingWith(dir.file("rt"), "VR6"), 2);
  velmora::testutil::endAll(copies);
}

// Another user took the names of the working folder and of the lock folder
// in the temporary folder: the program runs all the same, in a private
// folder of its own, and a second start still says it runs.
TEST(Instance, StartsWhereAnotherUserTookItsNames) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's folder can be made only by root";
  TempFolder dir;
  ASSERT_TRUE(velmora::edition61::layOutProgramFolder(dir.path.string()));
  const std::string program = dir.file("Velmora");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/src/edition61/app/Velmora", program);
  const std::string answering = dir.file("Velmora.answering");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/tests/edition61/app/velmora_answering", answering);
  EXPECT_EQ(velmora::testutil::startPastAnotherUsersNames(
                dir.path.string(), program, answering, "VR6",
                {"XDG_CONFIG_HOME=" + dir.file("cfg"), "QT_QPA_PLATFORM=offscreen", "QTWEBENGINE_DISABLE_SANDBOX=1",
                 "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"}),
            "");
}
