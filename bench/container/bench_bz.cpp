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

#include "bench_form.h"
#include "bench_text.h"
#include "platform/bz/bz.h"

// The current environment, handed to the child by posix_spawnp so that bzip2 runs with the bench's
// own variables.
extern char** environ;

using namespace velmora;
using Clock = std::chrono::steady_clock;

namespace {

// Runs `bzip2 args` with stdin and stdout on the given files; the time taken.
double runBzip2(std::vector<std::string> args, const std::string& in, const std::string& out) {
  // In the child, stdin is opened read-only on `in`, and stdout is created or truncated at `out`
  // with mode 0644, so `-c` writes the stream into that file.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // "bzip2" becomes argv[0], and argv points into the strings of `args`, so `args` must not change
  // until the spawn returns.
  args.insert(args.begin(), "bzip2");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The clock starts before the spawn, so the time includes process start-up and the wait as well
  // as the work.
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
  // A run killed by a signal or ending nonzero stops the bench with 1 rather than giving a time.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) { std::fprintf(stderr, "bzip2 failed\n"); std::exit(1); }
  return t;
}

}  // namespace

int main() {
  // 20 << 20 = 20,971,520 bytes.
  const std::size_t size = 20u << 20;
  const std::string text = bench::russianHtmlText(size);
  const std::string dir = bench::tempFolder();
  const std::string plainFile = dir + "/text.html", packedFile = dir + "/text.bz2", backFile = dir + "/back";
  bench::writeBytes(plainFile, text);

  std::string packed, back;
  bool good = true;
  // The compress rounds fill `packed` and packedFile, which the decompress comparison below reads,
  // so the two comparisons must stay in this order; `good` keeps any failure from any round.
  bench::compare("bz-compress-20MB", 1.1, "the bzip2 command at -9 on the same bytes, file to file", 3,
                 [&] { good = bz::compress(text, packed) == bz::kOk && good; },
                 [&] { return runBzip2({"-9", "-c"}, plainFile, packedFile); });
  bench::compare("bz-decompress-20MB", 1.1, "the bzip2 command -d on the same packed bytes, file to file", 3,
                 [&] { good = bz::decompress(packed, back) == bz::kOk && back == text && good; },
                 [&] { return runBzip2({"-d", "-c"}, packedFile, backFile); });
  if (!good) {
    std::printf("bench_bz: the text did not compress and decompress back\n");
    return 1;
  }
  // The temporary folder is removed only on the success path.
  std::filesystem::remove_all(dir);
  return 0;
}
