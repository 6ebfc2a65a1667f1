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

#include "frame/core/work_tables.h"
#include "platform/dbf/station.h"

namespace fs = std::filesystem;
using velmora::testing_support::TempFolder;

namespace {

pid_t start(const std::string& program, const std::vector<std::string>& env, int outFd) {
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    if (outFd >= 0) dup2(outFd, 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int waitExit(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 50; ++i) {
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
    usleep(20000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1000;
}

}  // namespace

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

  pid_t first = start(program, env, -1);
  // The first copy holds the lock once it has made its working folder.
  for (int i = 0; i < 1500 && !fs::exists(dir.file("rt/VR6")); ++i) usleep(20000);
  ASSERT_TRUE(fs::exists(dir.file("rt/VR6")));

  const std::string out = dir.file("second.out");
  FILE* f = fopen(out.c_str(), "w");
  const std::string answering = dir.file("Velmora.answering");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/tests/app/velmora_answering", answering);
  fs::rename(answering, program);
  pid_t second = start(program, env, fileno(f));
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
