// The start-up steps that need no window: the program-wide state, the
// program's folders, the trim of the per-day attempts table and the two
// page-view values of the registry store.
#pragma once
#include <string>
#include <string_view>

#include "core/frame/browser_settings.h"
#include "edition61/frame/program_state.h"
#include "platform/dbf/dbf.h"
#include "platform/text/strings.h"

namespace velmora::edition61 {

struct StartUpInput {
  std::string programFile;    // path of the running executable
  std::string workingFolder;  // the station's private working folder
  int screenWidth = 800, screenHeight = 600;
  std::string userName, computerName;
  text::Date today;
};

struct StartUpResult {
  ProgramState st;
  bool dayTableTrimmed = false;  // false: TSTDAY missing or held by another station
};

// Fills the state, makes the folders, trims TSTDAY when it can be had
// exclusively, sets the page-view values, and leaves the program folder as
// the current folder.
StartUpResult startUpProgram(dbf::Engine& engine, const StartUpInput& in);

// The first of the named WRK tables ("TPTL", ...) that is missing from the
// WRK folder (found without regard to case, ".dbf" added), or "" when all
// are there.
std::string missingWorkTable(const ProgramState& st, std::initializer_list<std::string_view> tables);

}  // namespace velmora::edition61
