// Writing and reading a 50 MB working test (large media entries plus the
// two packed entries) against a plain copy of the same bytes. Goal: ratio <= 1.5.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "bench_text.h"
#include "testfiles/core/container.h"
#include "testfiles/core/test_format.h"

using namespace velmora;
using namespace velmora::testfiles;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

std::string noiseBytes(std::size_t size, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::string s(size, '\0');
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    std::uint64_t v = rng();
    for (int k = 0; k < 8; ++k) s[i + k] = static_cast<char>(v >> (8 * k));
  }
  return s;
}

// The floor: copy a file, flushed to disk when asked, as a careful writer would.
double copyFile(const std::string& from, const std::string& to, bool flush) {
  auto start = Clock::now();
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  if (flush) {
    int fd = ::open(to.c_str(), O_WRONLY);
    ::fsync(fd);
    ::close(fd);
  }
  return bench::seconds(start);
}

}  // namespace

int main() {
  const std::string dir = bench::tempFolder();
  std::vector<std::string> items;
  for (int i = 0; i < 4; ++i) {
    std::string path = dir + "/picture" + std::to_string(i) + ".jpg";
    bench::writeBytes(path, noiseBytes(12u << 20, static_cast<unsigned>(i + 1)));
    items.push_back(path);
  }
  std::string testd, testc;
  packEntry(bench::russianHtmlText(200u << 10, 2), kQuestionsMarkers, testd);
  packEntry(bench::russianHtmlText(6u << 20, 3), kContentMarkers, testc);
  items.push_back("~testd" + std::string(14, ' ') + testd);
  items.push_back("~testc" + std::string(14, ' ') + testc);

  const std::string target = dir + "/test.vrd", copy = dir + "/copy.vrd";
  fs::create_directory(dir + "/work");
  fs::create_directory(dir + "/copies");
  double write = 1e9, read = 1e9, copyFlushed = 1e9, copyPlain = 1e9, copyRead = 1e9;
  for (int round = 0; round < 5; ++round) {
    auto start = Clock::now();
    if (CREATEARHFILE(target, items, false, "Title:creator!!1:a:1:0:0*").codeText() != kArhOk) return 1;
    write = std::min(write, bench::seconds(start));
    copyFlushed = std::min(copyFlushed, copyFile(target, copy, true));
    copyPlain = std::min(copyPlain, copyFile(target, copy, false));

    start = Clock::now();
    if (FILEFROMARH(target, {}, false, dir + "/work") != kArhOk) return 1;
    read = std::min(read, bench::seconds(start));
    copyRead = std::min(copyRead, copyFile(target, dir + "/copies/test.vrd", false));
  }
  std::printf("container %ju bytes\n", static_cast<std::uintmax_t>(fs::file_size(target)));
  std::printf("write: CREATEARHFILE %.3f s, flushed copy %.3f s, ratio %.2f (goal <= 1.5); "
              "unflushed copy %.3f s, ratio %.2f\n",
              write, copyFlushed, write / copyFlushed, copyPlain, write / copyPlain);
  std::printf("read:  FILEFROMARH of every entry %.3f s, copy %.3f s, ratio %.2f (goal <= 1.5)\n", read,
              copyRead, read / copyRead);
  fs::remove_all(dir);
  return 0;
}
