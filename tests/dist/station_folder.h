// A laid-out program folder as a station meets it: the example folder laid
// out in a fresh temporary folder (a path the build never saw), and commands
// run with the build tree out of reach (a private mount namespace with a
// blank file system over it).
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::testing {

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `word` quoted for the shell.
inline std::string shellQuoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string shellLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) line += (line.empty() ? "" : " ") + shellQuoted(w);
  return line;
}

// `command` run in a private mount namespace where the build tree is an
// empty folder; the words to run (the last word of `command` replaces the
// shell, so the process started is the command itself).
inline std::vector<std::string> withBuildTreeHidden(const std::vector<std::string>& command) {
  std::vector<std::string> words{"unshare", "-m", "sh", "-c", "mount -t tmpfs tmpfs \"$0\" && exec \"$@\"",
                                 VELMORA_BINARY_DIR};
  words.insert(words.end(), command.begin(), command.end());
  return words;
}

// A fresh temporary folder `root` (in `place`) holding the laid-out program
// folder `folder` (root/p), with the example unless `example` is false, laid
// out with the layout's `options` besides; removed with everything in it at
// the end.
struct StationFolder {
  std::filesystem::path root, folder;
  bool laidOut = false;
  explicit StationFolder(const std::vector<std::string>& options = {}, bool example = true,
                         const std::filesystem::path& place = std::filesystem::temp_directory_path()) {
    std::string t = (place / "velmora-station-XXXXXX").string();
    root = ::mkdtemp(t.data());
    folder = root / "p";
    std::vector<std::string> words{"bash", std::string(VELMORA_SOURCE_DIR) + "/dist/layout.sh"};
    if (example) words.push_back("--example");
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), {VELMORA_BINARY_DIR, folder.string()});
    const std::string layout = shellLine(words) + " >/dev/null";
    laidOut = std::system(layout.c_str()) == 0;
  }
  ~StationFolder() { std::filesystem::remove_all(root); }
  StationFolder(const StationFolder&) = delete;
  StationFolder& operator=(const StationFolder&) = delete;
};

}  // namespace velmora::testing
