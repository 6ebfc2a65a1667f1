// The program-wide state of the running program: its folders, colours,
// identity values, button styles, page building blocks and the scale of the
// testing and editor windows. Made once at start-up; every subsystem reads it.
// It is edition 6.1's program context: the program (src/edition61/app) owns it for the
// whole run and passes it down to every mode, and it holds the state of the
// testing window while testing mode is open.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/button_styles.h"
#include "core/common/colour.h"
#include "core/common/mode_slot.h"
#include "core/common/program_folders.h"
#include "core/common/start_mode.h"
#include "core/frame/program_folders.h"

namespace velmora::dbf {
class Table;
}

namespace velmora::edition61 {

struct TestingWindow;

// Web addresses of the product (settings of the installation): CWWW1, the
// product's site, and CWWW3, its page of tests.
inline constexpr std::string_view kDefaultSiteAddress = "https://velmora.example/";
inline constexpr std::string_view kDefaultTestsAddress = "https://velmora.example/tests/";

struct ProgramState {
  // Folders. appFolder has no trailing "/" (except the root itself); the
  // others end with "/".
  std::string appFolder;        // PATHAPP
  std::string testsFolder;      // PATHTESTS
  std::string documentsFolder;  // PATHDOC
  std::string projectsFolder;   // PATHPROJECT
  std::string workFolder;       // PATHWORK: the work tables
  std::string tempFolder;       // PATHTMP: the station's working folder
  std::string programFile;      // FILEEXE: appFolder + "/Velmora", target of the desktop launchers

  // ACLR: [0] light .. [2] dark
  std::array<common::Colour, 3> colours{common::CLR_LIGHT, common::CLR_MEDIUM, common::CLR_DARK};
  common::Colour textColour{35, 80, 130};  // CLRTEXT

  int screenWidth = 800, screenHeight = 600;  // NSCRWIDTH, NSCRHEIGHT

  std::string appName, version, testFormat;  // CNAMEAPP, CVER, FORMATTEST
  std::string userName;      // USERNAME, trimmed
  std::string computerName;  // COMPNAME, trimmed, upper-cased
  std::string siteAddress{kDefaultSiteAddress}, testsAddress{kDefaultTestsAddress};  // CWWW1, CWWW3

  std::array<common::ButtonStyle, 5> buttonStyles = common::ABUTSTYLES;

  // The page building blocks: CHTMLHEAD, CHTMLBODY, CHTMLEND, the hint
  // cell's two classes CNAV1 and CNAV2, and the hint button CBUTHINT.
  std::string htmlHead, htmlBody, htmlEnd, hintClass, hintHoverClass, hintButton;

  // Scale of the layouts made for 800 x 600, set by applyWindowSize (KW, KH),
  // and the sizes of the fonts that are 8 to 16 points at 800 x 600 (FONT8...).
  double widthScale = 1, heightScale = 1;
  int font8 = 8, font9 = 9, font10 = 10, font11 = 11, font12 = 12, font14 = 14, font16 = 16;

  // Launcher: the mode being run (ISTART) and the mode given on the command
  // line (ISTART1).
  common::StartMode mode = common::StartMode::None, commandLineMode = common::StartMode::None;

  // The testing window's state, made by testing mode as it opens and kept
  // until it opens again or the program ends (testing/ui/testing_window.h).
  common::ModeSlot<TestingWindow> testing;
};

// Fills the state. programFile is the path of the running executable;
// workingFolder the station's private working folder (with or without the
// trailing "/"); user and computer names as the system gives them.
ProgramState makeProgramState(std::string_view programFile, std::string_view workingFolder,
                              int screenWidth, int screenHeight, std::string_view userName,
                              std::string_view computerName);

// Scale factors and font sizes from the window-size setting (1-5), for the
// state's screen size (common/screen_scale.h). A value outside 1-5 is taken as 1.
// SETSCREEN.
void applyWindowSize(ProgramState& st, int sizeScr);
// The same from the open settings record's SIZE_SCR.
void applyWindowSize(ProgramState& st, const dbf::Table& sett);

// The mode a first command-line argument selects: testing ("T"/"t..."),
// editor ("G"/"g..."), none for anything else or no argument.
common::StartMode directMode(std::optional<std::string_view> argument);

// Makes the tests, documents, projects and working folders where they are
// missing (one level each; the WRK folder is never made) and enters the
// program folder (common::makeProgramFolders). Failures are not reported:
// later file work fails where it happens.
void createProgramFolders(const ProgramState& st);

}  // namespace velmora::edition61
