// A fresh folder for one test, removed afterwards, with small file helpers.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace velmora::testsupport {

// Makes a uniquely named folder under /tmp on construction and removes it with all its contents on
// destruction.
struct TempDir {
  std::string path;
  TempDir() {
    char pattern[] = "/tmp/velmora_test_XXXXXX";
    // mkdtemp replaces the XXXXXX of the local pattern in place and returns it, and path takes a
    // copy.
    path = ::mkdtemp(pattern);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  // Joins a name under the folder with "/", so a nested name such as "sub/a" works too.
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  // Replaces the file's contents; binary mode keeps line ends and zero bytes as given.
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  // Copies the whole file through its stream buffer, so embedded zero bytes are kept.
  s << in.rdbuf();
  return s.str();
}

// Names in a folder (not recursive).
inline std::set<std::string> listDir(const std::string& path) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path))
    names.insert(e.path().filename().string());
  return names;
}

}  // namespace velmora::testsupport
