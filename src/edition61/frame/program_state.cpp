/*
 * Builds the program-wide state at start-up from the executable's path, the working folder, the
 * screen size, the user and computer names, and the program's constant texts. It also scales
 * windows and fonts from the window-size setting, reads the start mode from a command-line
 * argument, and makes the program's folders. kFolderNames tells the common folder helpers which
 * members hold the tests and work folders. Filling the folders and making them use that same
 * mapping, so both reach the same members.
 */
#include "edition61/frame/program_state.h"

#include <filesystem>

#include "core/common/program_folders.h"
#include "core/common/screen_scale.h"
#include "core/frame/html_blocks.h"
#include "core/frame/program_identity.h"
#include "edition61/frame/settings_record.h"
#include "platform/text/cp1251.h"
#include "platform/text/strings.h"

namespace velmora::edition61 {

using frame::CHTMLBODY;
using frame::CHTMLEND;
using frame::CHTMLHEAD;
using frame::CNAMEAPP;
using frame::CNAV1;
using frame::CNAV2;
using frame::CVER;
using frame::FORMATTEST;
using frame::hintButtonHtml;

namespace fs = std::filesystem;

namespace {
constexpr common::FolderNames<ProgramState> kFolderNames{.tests = &ProgramState::testsFolder,
                                                         .work = &ProgramState::workFolder};
}  // namespace

ProgramState makeProgramState(std::string_view programFile, std::string_view workingFolder,
                              int screenWidth, int screenHeight, std::string_view userName,
                              std::string_view computerName) {
  ProgramState st;
  const common::ProgramFolders folders = common::programFolders(programFile, workingFolder);
  // Fills the folder members from the computed folders; testsFolder and workFolder are reached
  // through kFolderNames.
  common::putProgramFolders(st, folders, kFolderNames);
  st.programFile = folders.file("Velmora");
  st.screenWidth = screenWidth;
  st.screenHeight = screenHeight;
  st.appName = CNAMEAPP;
  st.version = CVER;
  st.testFormat = FORMATTEST;
  st.userName = text::trim(userName);
  // The computer name is trimmed, then upper-cased, so a name given in any case is stored the same
  // way.
  st.computerName = text::upper(text::trim(computerName));
  st.htmlHead = CHTMLHEAD;
  st.htmlBody = CHTMLBODY;
  st.htmlEnd = CHTMLEND;
  st.hintClass = CNAV1;
  st.hintHoverClass = CNAV2;
  st.hintButton = hintButtonHtml(frame::coreTexts61());
  return st;
}

void applyWindowSize(ProgramState& st, int sizeScr) {
  // The scale comes from the setting together with the screen size currently stored in the state,
  // so screenWidth and screenHeight must already be set.
  common::applyScreenScale(st, common::screenScale(sizeScr, st.screenWidth, st.screenHeight));
}

void applyWindowSize(ProgramState& st, const dbf::Table& sett) {
  applyWindowSize(st, readSizeScr(sett));
}

common::StartMode directMode(std::optional<std::string_view> argument) {
  if (!argument || argument->empty()) return common::StartMode::None;
  // Only the first character counts, in either case: "test" gives Testing, "go" gives Editor, and
  // "x" or an empty argument gives None.
  const char c = text::upperChar((*argument)[0]);
  if (c == 'T') return common::StartMode::Testing;
  if (c == 'G') return common::StartMode::Editor;
  return common::StartMode::None;
}

void createProgramFolders(const ProgramState& st) {
  common::makeProgramFolders(common::programFoldersOf(st, kFolderNames));
}

}  // namespace velmora::edition61
