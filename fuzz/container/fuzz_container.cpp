// Every container reader on arbitrary bytes: no fault, and extraction writes
// plain-named regular files into the target folder and nowhere else.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/testfiles/container.h"
#include "core/testfiles/test_format.h"

using namespace velmora::testfiles;
namespace fs = std::filesystem;

namespace {

// A temporary folder made once per process, on the first call, with an empty "out" folder inside
// it; every later run reuses the same path, so the input file and extraction target stay in one
// place.
const std::string& root() {
  static const std::string path = [] {
    char pattern[] = "/tmp/velmora_fuzz_XXXXXX";
    std::string p = ::mkdtemp(pattern);
    fs::create_directory(p + "/out");
    return p;
  }();
  return path;
}

void check(bool condition) {
  if (!condition) std::abort();
}

// Aborts unless the root holds exactly "in.vrd" and "out", and each entry of "out" is a regular
// file, not a link, with a plain entry name; each checked file is then removed, so the next
// extraction starts from an empty "out".
void checkFolders() {
  std::set<std::string> top;
  for (const auto& e : fs::directory_iterator(root())) top.insert(e.path().filename().string());
  check(top == std::set<std::string>{"in.vrd", "out"});
  for (const auto& e : fs::directory_iterator(root() + "/out")) {
    check(e.is_regular_file() && !e.is_symlink());
    check(isPlainEntryName(e.path().filename().string()));
    fs::remove(e.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = root() + "/in.vrd";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  int fd = ::open(path.c_str(), O_RDONLY);
  auto items = READDESCRARH(fd);
  ::close(fd);

  std::vector<std::string> names;
  const bool listed = listEntryNames(path, names).ok();
  // Listing the names must succeed exactly when READDESCRARH returns items, and then items has one
  // element more than the names: three names mean four items.
  check(listed == items.has_value());
  if (items) check(names.size() + 1 == items->size());
  std::string comment;
  check(readContainerComment(path, comment).ok() == items.has_value());
  for (const std::string& name : names) STRFROMARH(path, name, false);
  STRFROMARH(path, "", true);

  // Outside input may fail in any way; only what is left on the disk is checked.
  (void)FILEFROMARH(path, {}, false, root() + "/out");
  checkFolders();
  (void)FILEFROMARH(path, {}, true, root() + "/out/");
  checkFolders();
  (void)extractMedia(path, root() + "/out");
  checkFolders();
  readWorkingTest(path, velmora::testfiles::Edition::v61);
  return 0;
}
