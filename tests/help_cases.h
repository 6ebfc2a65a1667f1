// "Справка" in both editions' editors: the cases of the help file beside the
// program and the program that opens it, and what the person is told.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/launch.h"

namespace velmora::testutil {

struct HelpCase {
  const char* name;
  bool present;        // Velmora.chm in the program folder
  const char* opener;  // shell text of the desktop's opener
  bool told;           // a message box names the file
};

inline const std::vector<HelpCase>& helpCases() {
  static const std::vector<HelpCase> cases = {
      {"missing", false, "exit 0", true},
      {"nothing opens it", true, "echo 'no method available' >&2; exit 3", true},
      {"opened", true, "exit 0", false},
  };
  return cases;
}

// Runs `run` on each case after laying the help file into `programFolder`
// (or removing it) and setting the opener; the opener is put back after.
inline void runHelpCases(const std::filesystem::path& programFolder, const std::function<void(const HelpCase&)>& run) {
  for (const HelpCase& c : helpCases()) {
    const std::filesystem::path chm = programFolder / "Velmora.chm";
    if (c.present) std::ofstream(chm) << "ITSF";
    else std::filesystem::remove(chm);
    sys::setOpener({"/bin/sh", "-c", c.opener});
    run(c);
  }
  sys::setOpener({"xdg-open"});
}

}  // namespace velmora::testutil
