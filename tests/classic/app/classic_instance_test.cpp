// The built program Velmora5 started several times on one program folder in
// one user session: while the first copy runs, every further start says
// "Программа уже запущена" and ends with exit code 0. The further starts are
// the program built with its stop message answered (velmora5_answering),
// put in place of the program file while the first runs, so all start from
// the same path.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "classic/frame/installation.h"
#include "classic/frame/settings_line.h"
#include "platform/dbf/station.h"
#include "program_process.h"

namespace fs = std::filesystem;
using namespace velmora::classic;
using velmora::testing_support::TempFolder;
using velmora::testutil::waitExit;

namespace {

pid_t start(const std::string& program, const std::vector<std::string>& env, const std::string& out) {
  FILE* f = fopen(out.c_str(), "w");
  const pid_t pid = velmora::testutil::startProgram(program, env, f ? fileno(f) : -1);
  if (f) fclose(f);
  return pid;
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
  const std::string folder = dir.path.string();
  ASSERT_TRUE(ensureInstallation(folder));
  ASSERT_TRUE(writeSettingsFile(dir.file("Velmora.ini"), readInstallation(folder)->settingsKey,
                                defaultSettings("01.02.2026  10:00:00")));
  const std::string program = dir.file("Velmora5");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/src/classic/app/Velmora5", program);
  fs::create_directories(dir.file("rt"));
  fs::permissions(dir.file("rt"), fs::perms::owner_all);
  const std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir.file("rt"), "XDG_CONFIG_HOME=" + dir.file("cfg"),
                                     "QT_QPA_PLATFORM=offscreen"};

  pid_t first = start(program, env, dir.file("first.out"));
  // The first copy holds the lock once it has made its working folder.
  for (int i = 0; i < 1500 && !fs::exists(dir.file("rt/VR5")); ++i) usleep(20000);
  ASSERT_TRUE(fs::exists(dir.file("rt/VR5")));

  const std::string answering = dir.file("Velmora5.answering");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/tests/classic/app/velmora5_answering", answering);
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

// Without a settings line, and with a damaged one, the program stops with
// its message before any window; without the installation file it says
// which file is missing.
TEST(ClassicInstance, StartWithoutAUsableSettingsLineStops) {
  TempFolder dir;
  const std::string folder = dir.path.string();
  ASSERT_TRUE(ensureInstallation(folder));
  const std::string program = dir.file("Velmora5");
  fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/tests/classic/app/velmora5_answering", program);
  fs::create_directories(dir.file("rt"));
  fs::permissions(dir.file("rt"), fs::perms::owner_all);
  const std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir.file("rt"), "QT_QPA_PLATFORM=offscreen"};

  EXPECT_EQ(waitExit(start(program, env, dir.file("none.out")), 60), 1);
  EXPECT_EQ(contents(dir.file("none.out")), "Velmora-KD: Отсутствует файл настройки Работа прекращена\n");

  std::ofstream(dir.file("Velmora.ini")) << "not a settings line";
  EXPECT_EQ(waitExit(start(program, env, dir.file("bad.out")), 60), 1);
  EXPECT_EQ(contents(dir.file("bad.out")), "Velmora-KD: Нарушена структура файла настройки Работа прекращена\n");

  fs::remove(dir.file("installation.cfg"));
  EXPECT_EQ(waitExit(start(program, env, dir.file("inst.out")), 60), 1);
  EXPECT_NE(contents(dir.file("inst.out")).find("installation.cfg is missing"), std::string::npos);
}
