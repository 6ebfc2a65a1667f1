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

#include "frame/edition61/work_tables.h"
#include "platform/dbf/station.h"
#include "program_process.h"

namespace fs = std::filesystem;
using velmora::testing_support::TempFolder;

using velmora::testutil::startProgram;
using velmora::testutil::waitExit;

TEST(Instance, SecondStartShowsTheMessageAndEnds) {
  TempFolder dir;
  ASSERT_TRUE(velmora::frame::layOutProgramFolder(dir.path.string(), nullptr));
  const std::string program = dir.file("Velmora");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/src/app/Velmora", program);
  fs::create_directories(dir.file("rt"));
  fs::permissions(dir.file("rt"), fs::perms::owner_all);
  const std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir.file("rt"), "XDG_CONFIG_HOME=" + dir.file("cfg"),
                                     "QT_QPA_PLATFORM=offscreen", "QTWEBENGINE_DISABLE_SANDBOX=1",
                                     "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"};

  pid_t first = startProgram(program, env, -1);
  // The first copy holds the lock once it has made its working folder.
  for (int i = 0; i < 1500 && !fs::exists(dir.file("rt/VR6")); ++i) usleep(20000);
  ASSERT_TRUE(fs::exists(dir.file("rt/VR6")));

  const std::string out = dir.file("second.out");
  FILE* f = fopen(out.c_str(), "w");
  const std::string answering = dir.file("Velmora.answering");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/tests/app/velmora_answering", answering);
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
