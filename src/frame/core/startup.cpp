/*
 * Starts the program. It makes the program state and folders, trims the day-attempts table only
 * when TSTDAY.dbf is present, turns on browser pictures and animations in the registry, and clears
 * both start modes.
 */
#include "frame/core/startup.h"

#include "frame/core/work_tables.h"
#include "platform/sys/files.h"
#include "platform/sys/registry.h"

namespace velmora::frame {

StartUpResult startUpProgram(dbf::Engine& engine, const StartUpInput& in) {
  StartUpResult r;
  r.st = makeProgramState(in.programFile, in.workingFolder, in.screenWidth, in.screenHeight, in.userName,
                          in.computerName);
  createProgramFolders(r.st);
  // The table must not be open anywhere else; a missing one is skipped too.
  if (!missingWorkTable(r.st, {"TSTDAY"}).empty()) r.dayTableTrimmed = false;
  else r.dayTableTrimmed = trimDayAttempts(engine, r.st.PATHWORK, in.today);
  enableBrowserPicturesAndAnimations();
  // Both start modes are cleared after the state is made, so nothing counts as launched yet.
  r.st.ISTART = r.st.ISTART1 = 0;
  return r;
}

void enableBrowserPicturesAndAnimations() {
  static const std::string key = "Software\\Microsoft\\Internet Explorer\\Main";
  if (!sys::registryKeyExists(key)) return;
  for (const char* name : {"Display Inline Images", "Play_Animations"}) {
    auto v = sys::registryRead(key, name);
    // A value is written only when it is missing or does not begin with "yes". For example, "no"
    // becomes "yes", while "yes" is left alone.
    if (!v || v->compare(0, 3, "yes") != 0) sys::registryWrite(key, name, "yes");
  }
}

// WRITEREGISTRYIE: turns on pictures and animations of the browser settings key.
void WRITEREGISTRYIE() { enableBrowserPicturesAndAnimations(); }

// Returns the first listed table whose .dbf file is not found in PATHWORK, matching the name
// without regard to case. Returns "" when every table is found.
std::string missingWorkTable(const ProgramState& st, std::initializer_list<std::string_view> tables) {
  for (std::string_view t : tables)
    if (!sys::findNoCase(st.PATHWORK, std::string(t) + ".dbf")) return std::string(t);
  return "";
}

}  // namespace velmora::frame
