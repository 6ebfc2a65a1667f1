// bzip2 of a 20 MB test text with our library against the bzip2 command at
// -9 on the same bytes, both ways. Goal: ratio <= 1.1.
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench_text.h"
#include "platform/bz/bz.h"

extern char** environ;

using namespace velmora;
using Clock = std::chrono::steady_clock;

namespace {

// Runs `bzip2 args` with stdin and stdout on the given files; the time taken.
double runBzip2(std::vector<std::string> args, const std::string& in, const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  args.insert(args.begin(), "bzip2");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "bzip2", &actions, nullptr, argv.data(), environ) != 0) {
    std::perror("bzip2");
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  double t = bench::seconds(start);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) { std::fprintf(stderr, "bzip2 failed\n"); std::exit(1); }
  return t;
}

}  // namespace

int main() {
  const std::size_t size = 20u << 20;
  const std::string text = bench::russianHtmlText(size);
  const std::string dir = bench::tempFolder();
  const std::string plainFile = dir + "/text.html", packedFile = dir + "/text.bz2", backFile = dir + "/back";
  bench::writeBytes(plainFile, text);

  double ours = 1e9, cmd = 1e9, oursBack = 1e9, cmdBack = 1e9;
  std::string packed, back;
  for (int round = 0; round < 3; ++round) {
    auto start = Clock::now();
    if (bz::compress(text, packed) != bz::kOk) return 1;
    ours = std::min(ours, bench::seconds(start));
    cmd = std::min(cmd, runBzip2({"-9", "-c"}, plainFile, packedFile));

    start = Clock::now();
    if (bz::decompress(packed, back) != bz::kOk || back != text) return 1;
    oursBack = std::min(oursBack, bench::seconds(start));
    cmdBack = std::min(cmdBack, runBzip2({"-d", "-c"}, packedFile, backFile));
  }
  std::printf("text %zu bytes, compressed %zu bytes (command: %ju bytes)\n", text.size(), packed.size(),
              static_cast<std::uintmax_t>(std::filesystem::file_size(packedFile)));
  std::printf("compress:   ours %.3f s, bzip2 -9 %.3f s, ratio %.2f (goal <= 1.1)\n", ours, cmd, ours / cmd);
  std::printf("decompress: ours %.3f s, bzip2 -d %.3f s, ratio %.2f (goal <= 1.1)\n", oursBack, cmdBack,
              oursBack / cmdBack);
  std::filesystem::remove_all(dir);
  return 0;
}
