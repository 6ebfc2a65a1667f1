// The classic edition's program-wide state: folders, colours, identity and
// installation values, the interface texts, the settings line, the screen
// scale, the HTML pieces of question pages and the launcher's modes. Made
// once at start-up (startUpClassic) and read by every window of the edition.
#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "edition51/frame/installation.h"
#include "edition51/frame/settings_line.h"
#include "edition51/frame/text_tables.h"
#include "edition51/kit/colours.h"
#include "edition51/testfiles/symbol_tables.h"
#include "core/common/colour.h"
#include "core/common/start_mode.h"

namespace velmora::edition51 {

struct ClassicState {
  // appFolder as the disk spells it, without a trailing "/"; the folders end
  // with "/".
  std::string appFolder;        // PATHAPP
  std::string testsFolder;      // PATHTHEME
  std::string documentsFolder;  // PATHDOC
  std::string projectsFolder;   // PATHPROJECT
  std::string tempFolder;       // PATHTMP: the station's working folder
  std::string mediaFolder;      // PATHMEDIA: the editor's project media folder; "" at start
  std::string settingsFile;     // FILEINI: appFolder + "/Velmora.ini"
  std::string programFile;      // FILEEXE: the running program file, target and icon of the desktop launcher

  std::array<common::Colour, 3> colours = kit::ACLR;  // ACLR
  common::Colour titleColour = kit::CLRBTIT;          // CLRBTIT

  int screenWidth = 800, screenHeight = 600;  // NSCRWIDTH, NSCRHEIGHT
  // CNAMEAPP, CVER, FORMATTEST
  std::string appName{"Velmora-KD"}, version{"5.1"}, testFormat{"vr10~htmdb"};
  std::string webAddress, settingsKey, resultsKey;  // the installation's values: CWWW, KDCHAR, CCRX

  std::string startKeyboardLayout;  // KEYBLOAD: the keyboard layout active at start
  bool pictureService = false;      // LGDI: the picture service could be started

  InterfaceTexts texts = builtInTexts();
  SettingsLine settings;  // AINISTART, AINITEST, AINIPROT

  // The symbol tables (ARRAYSYMB): ASYMB, AWINGS, AGRECK.
  std::span<const SymbolRow> symbols, wingSymbols, greekSymbols;

  // The page building blocks: CHTMLHEAD, CHTMLBODY, CHTMLEND, the hint
  // cell's two classes CNAV1 and CNAV2, and the hint button CNAVHINT.
  std::string htmlHead, htmlBody, htmlEnd, hintClass, hintHoverClass, hintButton;

  // KW, KH and the font sizes FONT8...
  double widthScale = 1, heightScale = 1;
  int font8 = 8, font9 = 9, font10 = 10, font11 = 11, font12 = 12, font14 = 14, font16 = 16;

  // The mode being run (ISTART) and the one given on the command line
  // (ISTART1).
  common::StartMode mode = common::StartMode::None, commandLineMode = common::StartMode::None;

  // Entry `index` (from 1) of an interface text table.
  const std::string& text(TextId id) const { return texts.at(id); }
};

// Folders and file names for the program file `programFile` and the
// station's working folder (ending in "/" or not).
void setClassicFolders(ClassicState& st, std::string_view programFile, std::string_view workingFolder);

// KW, KH and the font sizes from the window-size setting: 1 800 x 600,
// 2 1024 x 768, 3 1280 x 720, any other value the screen.
void applyWindowSize(ClassicState& st);
// SETSCREEN: sets the scale and font sizes from the window-size setting.
void SETSCREEN(ClassicState& st);

// The HTML pieces of question pages; the hint button's caption is the
// interface text "Подсказка" of the nouns table, so the texts come first.
void setHtmlBlocks(ClassicState& st);

// The mode the first argument asks for: testing ("T..."/"t..."),
// editor ("G..."/"g..."), else none.
common::StartMode classicDirectMode(std::optional<std::string_view> argument);
// Whether the argument asks for the default settings line first (it begins
// with a lower-case "i").
bool writesDefaultSettings(std::optional<std::string_view> argument);

// "dd.mm.yyyy  hh:mm:ss" of the local time now, as a save stamps the line.
std::string settingsTimeNow();

// What the start-up of the settings gave.
// BusySettings: another station kept the settings file locked for longer
// than the wait; the file is whole, and the next start reads it.
enum class ClassicStart { Ready, NoInstallation, NoSettingsFile, BadSettings, BusySettings };

struct ClassicStartInput {
  std::string programFile;    // path of the running program
  std::string workingFolder;  // the station's private working folder
  int screenWidth = 800, screenHeight = 600;
  std::optional<std::string> argument;  // the first command-line argument
  std::string keyboardLayout;           // the layout active now
  bool pictureService = true;           // the picture reader can be used
};

struct ClassicStartResult {
  ClassicStart status = ClassicStart::Ready;
  std::string problem;  // why the installation file was refused
  bool defaultsWritten = false;
  bool defaultsFailed = false;  // the "i" argument's line could not be written
  sys::Status defaults;         // why it could not
};

// The start-up steps that need no window, in order: folders made (one
// level each) and the program folder made current, the keyboard layout,
// the interface texts, the installation values, the default settings line
// for an "i..." argument, the settings line read, the page-view registry
// values, the screen scale, the HTML pieces, the symbol tables, the start
// mode and the picture service. Stops at the first failure of the
// installation or the settings line; the state holds what was done.
ClassicStartResult startUpClassic(ClassicState& st, const ClassicStartInput& in);

// The message that ends the program for a start-up failure (windows-1251).
std::string classicStartMessage(const ClassicState& st, const ClassicStartResult& r);

// "Файл настройки не записан: " + the settings file, and when another
// station held it, CR LF and the edition's "Занята другим пользователем".
std::string settingsNotWrittenMessage(const ClassicState& st, const sys::Status& why);

}  // namespace velmora::edition51
