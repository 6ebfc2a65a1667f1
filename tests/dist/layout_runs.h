// Running the layout (or any command) from a test and reading what it said:
// its output and errors together, and how it ended.
#pragma once
#include <stdio.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "station_folder.h"

namespace velmora::testing {

struct Outcome {
  int status = -1;  // the exit status; -1 when it did not exit
  std::string output;
};

inline Outcome runCommand(const std::vector<std::string>& words) {
  Outcome o;
  FILE* p = ::popen((shellLine(words) + " 2>&1").c_str(), "r");
  if (!p) return o;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) o.output.append(buf, n);
  const int status = ::pclose(p);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

// A build folder in `root` that holds the layout's own tools alone, so a
// layout from it copies no program in.
inline std::filesystem::path toolsOnlyBuild(const std::filesystem::path& root) {
  const std::filesystem::path build = root / "tools";
  std::filesystem::create_directories(build / "dist");
  for (const char* tool : {"velmora_layout", "velmora_rights"})
    if (!std::filesystem::exists(std::filesystem::symlink_status(build / "dist" / tool)))
      std::filesystem::create_symlink(std::filesystem::path(VELMORA_BINARY_DIR) / "dist" / tool, build / "dist" / tool);
  return build;
}

}  // namespace velmora::testing
