// The program-wide state of the running program: its folders, colours,
// identity values, button styles, page building blocks and the scale of the
// testing and editor windows. Made once at start-up; every subsystem reads it.
// It is edition 6.1's program context: the program (src/app) owns it for the
// whole run and passes it down to every mode, and it holds the state of the
// testing window while testing mode is open.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/button_styles.h"
#include "common/colour.h"
#include "common/mode_slot.h"
#include "common/program_folders.h"
#include "frame/core/program_folders.h"

namespace velmora::dbf {
class Table;
}

namespace velmora::testing {
struct TestingWindow;
}

namespace velmora::frame {

// Web addresses of the product (settings of the installation).
inline constexpr std::string_view CWWW1_DEFAULT = "https://velmora.example/";
inline constexpr std::string_view CWWW3_DEFAULT = "https://velmora.example/tests/";

struct ProgramState {
  // Folders. PATHAPP has no trailing "/" (except the root itself); the
  // others end with "/".
  std::string PATHAPP, PATHTESTS, PATHDOC, PATHPROJECT, PATHWORK, PATHTMP;
  std::string FILEEXE;  // PATHAPP + "/Velmora": target of the desktop launchers

  // [0] light .. [2] dark
  std::array<common::Colour, 3> ACLR{common::CLR_LIGHT, common::CLR_MEDIUM, common::CLR_DARK};
  common::Colour CLRTEXT{35, 80, 130};

  int NSCRWIDTH = 800, NSCRHEIGHT = 600;

  std::string CNAMEAPP, CVER, FORMATTEST;
  std::string USERNAME;  // trimmed
  std::string COMPNAME;  // trimmed, upper-cased
  std::string CWWW1{CWWW1_DEFAULT}, CWWW3{CWWW3_DEFAULT};

  std::array<common::ButtonStyle, 5> ABUTSTYLES = common::ABUTSTYLES;

  std::string CHTMLHEAD, CHTMLBODY, CHTMLEND, CNAV1, CNAV2, CBUTHINT;

  // Scale of the layouts made for 800 x 600, set by SETSCREEN.
  double KW = 1, KH = 1;
  int FONT8 = 8, FONT9 = 9, FONT10 = 10, FONT11 = 11, FONT12 = 12, FONT14 = 14, FONT16 = 16;

  // Launcher: the mode being run and the mode given on the command line
  // (0 none, 1 testing, 2 editor).
  int ISTART = 0, ISTART1 = 0;

  // The testing window's state, made by testing mode as it opens and kept
  // until it opens again or the program ends (testing/ui/testing_window.h).
  common::ModeSlot<testing::TestingWindow> testing;
};

// Fills the state. programFile is the path of the running executable;
// workingFolder the station's private working folder (with or without the
// trailing "/"); user and computer names as the system gives them.
ProgramState makeProgramState(std::string_view programFile, std::string_view workingFolder,
                              int screenWidth, int screenHeight, std::string_view userName,
                              std::string_view computerName);

// Scale factors and font sizes from the window-size setting (1-5), for the
// state's screen size (common/screen_scale.h). A value outside 1-5 is taken as 1.
void SETSCREEN(ProgramState& st, int sizeScr);
// The same from the open settings record's SIZE_SCR.
void SETSCREEN(ProgramState& st, const dbf::Table& sett);

// The mode a first command-line argument selects: 1 testing ("T"/"t..."),
// 2 editor ("G"/"g..."), 0 for anything else or no argument.
int directMode(std::optional<std::string_view> argument);

// Makes the tests, documents, projects and working folders where they are
// missing (one level each; the WRK folder is never made) and enters the
// program folder (common::makeProgramFolders). Failures are not reported:
// later file work fails where it happens.
void createProgramFolders(const ProgramState& st);

}  // namespace velmora::frame
