// Writing and reading a 50 MB working test (large media entries plus the
// two packed entries) against a copy of the same bytes into a fresh file,
// flushed as the container is; reading, against the same entries' bytes
// copied each into a fresh file on as many threads as the extraction uses.
// Goal: ratio <= 1.5 both ways.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "bench_form.h"
#include "bench_text.h"
#include "core/testfiles/container.h"
#include "core/testfiles/test_format.h"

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

// The floor: the file's bytes copied into a fresh file, flushed to disk and
// renamed into place with its folder flushed when `flush`, as the
// container's writer does.
void copyFile(const std::string& from, const std::string& to, bool flush) {
  const std::string temp = to + ".tmp";
  fs::copy_file(from, temp, fs::copy_options::overwrite_existing);
  if (flush) {
    int fd = ::open(temp.c_str(), O_WRONLY);
    ::fsync(fd);
    ::close(fd);
  }
  fs::rename(temp, to);
  if (flush) {
    int fd = ::open(fs::path(to).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(fd);
    ::close(fd);
  }
}

// The floor of the extraction: each entry's bytes of the container copied
// by the kernel into a fresh file of its own and renamed into place,
// unflushed, the entries shared out over `threads` threads as they come.
bool copyEntries(const std::string& container, const std::vector<ContainerEntry>& entries, const std::string& folder,
                 std::size_t threads) {
  const int in = ::open(container.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> good{true};
  const auto work = [&] {
    for (std::size_t k = next++; k < entries.size(); k = next++) {
      const std::string to = folder + "/" + entries[k].name, temp = to + ".tmp";
      const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      loff_t from = static_cast<loff_t>(entries[k].offset);
      std::uint64_t left = entries[k].size;
      while (out >= 0 && left > 0) {
        const ssize_t n = ::copy_file_range(in, &from, out, nullptr, left, 0);
        if (n <= 0) break;
        left -= static_cast<std::uint64_t>(n);
      }
      good = out >= 0 && left == 0 && ::close(out) == 0 && ::rename(temp.c_str(), to.c_str()) == 0 && good;
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
  ::close(in);
  return good;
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
  if (!packEntry(bench::russianHtmlText(200u << 10, 2), kQuestionsMarkers, testd)) return 1;
  if (!packEntry(bench::russianHtmlText(6u << 20, 3), kContentMarkers, testc)) return 1;
  items.push_back("~testd" + std::string(14, ' ') + testd);
  items.push_back("~testc" + std::string(14, ' ') + testc);

  const std::string target = dir + "/test.vrd", copy = dir + "/copy.vrd";
  fs::create_directory(dir + "/work");
  fs::create_directory(dir + "/copies");
  // the floors copy a container of the same bytes
  const std::string model = dir + "/model.vrd";
  if (CREATEARHFILE(model, items, false, "Title:creator!!1:a:1:0:0*").code != 0) return 1;
  bool good = true;
  bench::compare("container-write-50MB", 1.5,
                 "the same bytes copied into a fresh file, flushed and renamed, its folder flushed", 9,
                 [&] { good = CREATEARHFILE(target, items, false, "Title:creator!!1:a:1:0:0*").ok() && good; },
                 [&] { copyFile(model, copy, true); });
  // the extraction's threads: one an entry, four at most, for 50 MB
  const std::vector<ContainerEntry> entries = ContainerReader(model).entries();
  const std::size_t threads = std::min<std::size_t>(entries.size(), 4);
  bench::compare("container-read-50MB", 1.5,
                 "the same " + std::to_string(entries.size()) + " entries' bytes copied by the kernel each into a fresh "
                 "file on " + std::to_string(threads) + " threads as the extraction uses, unflushed as extraction is",
                 9, [&] { good = FILEFROMARH(target, {}, false, dir + "/work").ok() && good; },
                 [&] { good = copyEntries(model, entries, dir + "/copies", threads) && good; });
  if (!good || fs::file_size(target) != fs::file_size(model)) {
    std::printf("bench_container: the container was not written or read\n");
    return 1;
  }
  fs::remove_all(dir);
  return 0;
}
