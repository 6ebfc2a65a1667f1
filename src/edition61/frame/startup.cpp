/*
 * Runs the start-up steps that need no window, in this order: the program state, the folders, the
 * trim of TSTDAY, the browser view settings, and then clearing both mode fields.
 */
#include "edition61/frame/startup.h"

#include "edition61/frame/work_tables.h"
#include "platform/sys/files.h"
#include "platform/sys/registry.h"

namespace velmora::edition61 {

using frame::enableBrowserPicturesAndAnimations;

StartUpResult startUpProgram(dbf::Engine& engine, const StartUpInput& in) {
  StartUpResult r;
  r.st = makeProgramState(in.programFile, in.workingFolder, in.screenWidth, in.screenHeight, in.userName,
                          in.computerName);
  createProgramFolders(r.st);
  // The table must not be open anywhere else; a missing one is skipped too.
  if (!missingWorkTable(r.st, {"TSTDAY"}).empty()) r.dayTableTrimmed = false;
  else r.dayTableTrimmed = trimDayAttempts(engine, r.st.workFolder, in.today);
  enableBrowserPicturesAndAnimations();
  r.st.mode = r.st.commandLineMode = common::StartMode::None;
  return r;
}

std::string missingWorkTable(const ProgramState& st, std::initializer_list<std::string_view> tables) {
  // The lookup ignores case and adds ".dbf"; names are checked in the given order, so for {"TPTL",
  // "TSTDAY"} with only TSTDAY absent the result is "TSTDAY".
  for (std::string_view t : tables)
    if (!sys::findNoCase(st.workFolder, std::string(t) + ".dbf")) return std::string(t);
  return "";
}

}  // namespace velmora::edition61
