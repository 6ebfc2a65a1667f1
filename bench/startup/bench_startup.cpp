// Start-up of each program (Velmora, Velmora5) to its launcher's first shown
// frame, painted whole, against a bare Qt program showing one window of the
// launcher's size (the floor: with a page view loading a welcome page for
// Velmora; for Velmora5, whose launcher has none, the launcher's texts drawn
// plainly in its faces), started in the same run, alternately. Prints the
// figure (goal: at most 1.2 for both) with the resident memory of both once
// shown (the main process, and with the page engine's helper processes).
//
// bench_startup [rounds] [6|5]. Without a display the programs run offscreen.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_form.h"
#include "edition51/frame/installation.h"
#include "edition51/frame/settings_line.h"
#include "edition61/frame/work_tables.h"

namespace fs = std::filesystem;

namespace {

struct Sample {
  double ms = -1;
  long rssMain = 0, rssAll = 0;  // KiB
};

long rssOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

pid_t parentOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), {});
  auto close = all.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(all.substr(close + 2));
  char state;
  pid_t ppid = 0;
  rest >> state >> ppid;
  return ppid;
}

// The process and every descendant.
std::vector<pid_t> treeOf(pid_t root) {
  std::vector<pid_t> all;
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d))
      if (pid_t p = std::atoi(e->d_name); p > 0) all.push_back(p);
    closedir(d);
  }
  std::vector<pid_t> tree{root};
  for (bool grew = true; grew;) {
    grew = false;
    for (pid_t p : all)
      if (std::find(tree.begin(), tree.end(), p) == tree.end() &&
          std::find(tree.begin(), tree.end(), parentOf(p)) != tree.end()) {
        tree.push_back(p);
        grew = true;
      }
  }
  return tree;
}

Sample runOnce(const std::string& program, const std::vector<std::string>& env) {
  int out[2];
  if (pipe(out) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    dup2(out[1], 1);
    close(out[0]);
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  Sample s;
  std::string got;
  while (got.find("shown\n") == std::string::npos) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) break;
    char buf[256];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, size_t(n));
  }
  if (got.find("shown\n") != std::string::npos) {
    s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    usleep(300000);  // let the page engine settle before reading the memory
    s.rssMain = rssOf(pid);
    for (pid_t p : treeOf(pid)) s.rssAll += rssOf(p);
  }
  kill(pid, SIGTERM);
  for (int i = 0; i < 250 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) usleep(20000);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(out[0]);
  return s;
}

// One program against the bare window, alternately; false when either
// showed no frame.
bool measure(const char* name, const std::string& program, const std::string& bare, const char* bareDoes,
             const std::vector<std::string>& env, int rounds, double goal) {
  runOnce(bare, env);  // warm the file cache for both
  runOnce(program, env);
  std::vector<double> tb, tv, ratios;
  Sample lastB, lastV;
  rounds = velmora::bench::roundsOf(rounds);
  for (int i = 0; i < rounds; ++i) {
    Sample b, v;
    if (i % 2 == 0) {
      b = runOnce(bare, env);
      v = runOnce(program, env);
    } else {
      v = runOnce(program, env);
      b = runOnce(bare, env);
    }
    if (b.ms < 0 || v.ms < 0) {
      std::fprintf(stderr, "bench_startup: a program showed no frame within 60 s\n");
      return false;
    }
    tb.push_back(b.ms / 1e3);
    tv.push_back(v.ms / 1e3);
    ratios.push_back(v.ms / b.ms);
    lastB = b;
    lastV = v;
  }
  char does[300];
  std::snprintf(does, sizeof does,
                "%s, started as a program to its first frame; resident once shown: ours %.1f MiB (%.1f MiB with "
                "the page engine), bare %.1f MiB (%.1f MiB)",
                bareDoes, lastV.rssMain / 1024.0, lastV.rssAll / 1024.0, lastB.rssMain / 1024.0,
                lastB.rssAll / 1024.0);
  velmora::bench::printRounds(name, ratios, goal, tv, tb, does);
  return true;
}

}  // namespace

// bench_startup [rounds] [6|5]: both programs unless one edition is named.
int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const std::string only = argc > 2 ? argv[2] : "";
  const std::string bin = VELMORA_BINARY_DIR;
  char tmpl[] = "/tmp/velmora-bench-startup-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  if (const velmora::sys::Status laid = velmora::edition61::layOutProgramFolder(dir); !laid) {
    std::fprintf(stderr, "bench_startup: %s\n", laid.text.c_str());
    return 1;
  }
  // Edition 5.1 needs its installation values and a settings line.
  const auto inst = velmora::edition51::ensureInstallation(dir) ? velmora::edition51::readInstallation(dir) : std::nullopt;
  if (!inst || !velmora::edition51::writeSettingsFile(dir + "/Velmora.ini", inst->settingsKey,
                                                    velmora::edition51::defaultSettings("01.01.2026  00:00:00"))) {
    std::fprintf(stderr, "bench_startup: cannot lay out the settings of edition 5.1 in %s\n", dir.c_str());
    return 1;
  }
  const std::string velmora = dir + "/Velmora", velmora5 = dir + "/Velmora5";
  fs::copy_file(bin + "/bench/startup/velmora_first_frame", velmora);
  fs::copy_file(bin + "/bench/startup/velmora5_first_frame", velmora5);
  const std::string bareView = bin + "/bench/startup/startup_floor_webview";
  const std::string bareWindow = bin + "/bench/startup/startup_floor_window";
  fs::create_directories(dir + "/rt");
  fs::permissions(dir + "/rt", fs::perms::owner_all);

  std::vector<std::string> env{"XDG_RUNTIME_DIR=" + dir + "/rt", "XDG_CONFIG_HOME=" + dir + "/cfg"};
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) env.push_back("QT_QPA_PLATFORM=offscreen");
  if (getuid() == 0) env.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
  if (!std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) env.push_back("QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu");

  bool ok = true;
  if (only != "5")
    ok = measure("launcher-61-first-frame", velmora, bareView, "a bare Qt window with a web view", env, rounds, 1.2) &&
         ok;
  if (only != "6")
    ok = measure("launcher-51-first-frame", velmora5, bareWindow,
                 "a bare Qt window drawing the launcher's texts in its faces (the launcher has no web view)", env,
                 rounds, 1.2) &&
         ok;
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
