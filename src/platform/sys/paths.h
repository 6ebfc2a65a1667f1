// The edge between the program's texts and names on disk. Inside the program a
// path is windows-1251 bytes like every other text; the disk sees UTF-8.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::sys {

// A path as the disk spells it (a std::filesystem::path, UTF-8) that knows
// its program text: the one path type of the file services. Program texts
// become a Path with fromText where they meet the disk, and a Path shows as
// a program text again with text().
class Path : public std::filesystem::path {
 public:
  using std::filesystem::path::path;
  Path(const std::filesystem::path& p) : std::filesystem::path(p) {}
  Path(std::filesystem::path&& p) : std::filesystem::path(std::move(p)) {}
  static Path fromText(std::string_view cp1251);
  std::string text() const;
};

std::string diskName(std::string_view cp1251);     // program text -> UTF-8 for system calls
std::string programName(std::string_view utf8);    // name from the disk -> program text

// Folder part ("/a/b/" of "/a/b/c.txt", "" without a slash) and last part.
std::string folderOf(std::string_view path);
std::string baseNameOf(std::string_view path);
// Joins a folder and a name with exactly one "/".
std::string joinPath(std::string_view folder, std::string_view name);

// Value of an environment variable, "" when unset.
std::string envValue(const char* name);
// The user's home folder (UTF-8 on disk, returned as program text).
std::string homeFolder();

}  // namespace velmora::sys
