/*
 * Builds the classic edition's program-wide state at start-up and turns the outcome into messages.
 * startUpClassic runs the steps in a fixed order: screen size, folders, texts, installation
 * values, an optional default settings line, the settings file, and then the display pieces and
 * start mode. It returns at the first failure with a status, and classicStartMessage turns that
 * status into the closing text. The state keeps whatever steps ran before the failure.
 * setHtmlBlocks reads the interface texts, so it must run after they are loaded.
 */
#include "edition51/app/classic_state.h"

#include <ctime>

#include "edition51/frame/page_blocks.h"
#include "core/common/program_folders.h"
#include "core/common/screen_scale.h"
#include "core/frame/browser_settings.h"
#include "core/frame/program_folders.h"
#include "platform/sys/files.h"
#include "platform/text/literal.h"

namespace velmora::edition51 {

using namespace velmora::text::literals;

namespace {
// The tests folder is PATHTHEME here; the edition keeps no work tables.
constexpr common::FolderNames<ClassicState> kFolderNames{.tests = &ClassicState::testsFolder};
}  // namespace

void setClassicFolders(ClassicState& st, std::string_view programFile, std::string_view workingFolder) {
  const common::ProgramFolders folders = common::programFolders(programFile, workingFolder);
  common::putProgramFolders(st, folders, kFolderNames);
  // The settings file is named through the same folder set, so it follows the folders worked out
  // from the program file.
  st.settingsFile = folders.file(kSettingsFile);
  st.programFile = std::string(programFile);
}

void applyWindowSize(ClassicState& st) {
  // The three fixed sizes as the shared scale gives them; every other value
  // is the screen (size 4 there).
  const long size = st.settings.windowSize;
  // A setting of 2 passes 2, while 0, 5 or a negative setting all pass 4, so any value outside the
  // range falls back to the screen size.
  const int shared = size >= 1 && size <= 3 ? int(size) : 4;
  common::applyScreenScale(st, common::screenScale(shared, st.screenWidth, st.screenHeight));
}

void setHtmlBlocks(ClassicState& st) {
  st.htmlHead =
      "<html><head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n";
  st.htmlBody = std::string(kClassicHtmlBody);
  st.htmlEnd = std::string(kClassicHtmlEnd);
  // The classes keep their single quotes because they are pasted straight into the onmouseout and
  // onmouseover attribute values below.
  st.hintClass = "'navhint'";
  st.hintHoverClass = "'navhint_'";
  // The caption comes from st.text, so the interface texts must already be loaded. The onclick
  // shows the page element whose id is obv.
  st.hintButton = "<table width=100><tr><td class=\"navhint\" align=\"center\" onmouseout=\"this.className=" +
                st.hintClass + "\" onmouseover=\"this.className=" + st.hintHoverClass +
                "\"  onclick=document.getElementById(\"obv\").style.display=\"block\";>" +
                st.text(NounText::Hint) + "</td></tr></table>";
}

common::StartMode classicDirectMode(std::optional<std::string_view> argument) {
  // Only the first character counts, so "Test", "t1" and "tx" all start testing. An absent or
  // empty argument gives no mode.
  if (!argument || argument->empty()) return common::StartMode::None;
  const char c = (*argument)[0];
  if (c == 'T' || c == 't') return common::StartMode::Testing;
  if (c == 'G' || c == 'g') return common::StartMode::Editor;
  return common::StartMode::None;
}

bool writesDefaultSettings(std::optional<std::string_view> argument) {
  // Only a lower-case i counts, unlike the mode letters, which ignore case. An "i..." argument
  // matches neither mode letter, so it also gives no start mode.
  return argument && !argument->empty() && (*argument)[0] == 'i';
}

std::string settingsTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // localtime_r fills the local tm instead of the shared static result that std::localtime
  // returns.
  localtime_r(&now, &tm);
  char buf[32];
  // A four-digit year gives 10 + 2 + 8 = 20 characters plus the terminator, well inside the
  // 32-byte buffer.
  std::strftime(buf, sizeof buf, "%d.%m.%Y  %H:%M:%S", &tm);
  return buf;
}

namespace {

// Each folder is entered, or made (one level) when it cannot be entered;
// then the program folder becomes the current folder, where bare file
// names are looked for.
void makeClassicFolders(const ClassicState& st) {
  common::makeProgramFolders(common::programFoldersOf(st, kFolderNames));
}

}  // namespace

ClassicStartResult startUpClassic(ClassicState& st, const ClassicStartInput& in) {
  // r starts as Ready, so a run that reaches the end reports success without setting it.
  ClassicStartResult r;
  st.screenWidth = in.screenWidth;
  st.screenHeight = in.screenHeight;
  // Folders come first because the texts and the installation are read from appFolder.
  setClassicFolders(st, in.programFile, in.workingFolder);
  makeClassicFolders(st);
  st.startKeyboardLayout = in.keyboardLayout;
  st.texts = loadInterfaceTexts(st.appFolder);

  Installation inst;
  // A refused installation keeps the reader's text in problem. classicStartMessage shows that text
  // on the line before the stop text.
  if (const sys::Status read = readInstallation(st.appFolder, inst); !read) {
    r.problem = read.text;
    r.status = ClassicStart::NoInstallation;
    return r;
  }
  st.webAddress = inst.webAddress;
  st.settingsKey = inst.settingsKey;
  st.resultsKey = inst.resultsKey;

  // The default line is written before the existence check, so an "i" argument can create a
  // missing settings file. A failed write is only recorded here, and the start goes on to the
  // check.
  if (writesDefaultSettings(in.argument)) {
    r.defaults = writeSettingsFile(st.settingsFile, st.settingsKey, defaultSettings(settingsTimeNow()));
    r.defaultsWritten = r.defaults.ok();
    r.defaultsFailed = !r.defaultsWritten;
  }
  if (!sys::fileExists(st.settingsFile)) {
    r.status = ClassicStart::NoSettingsFile;
    return r;
  }
  // Reading needs the installation's settingsKey, so the installation must be read first.
  if (const sys::Status read = readSettingsFile(st.settingsFile, st.settingsKey, st.settings); !read) {
    // A file another station keeps locked is whole: told as busy, never as
    // damaged.
    r.status = read.is(SettingsCode::Busy) ? ClassicStart::BusySettings : ClassicStart::BadSettings;
    return r;
  }

  // From here on no step reports a failure; the display steps run only once both files have been
  // accepted.
  frame::enableBrowserPicturesAndAnimations();
  applyWindowSize(st);
  setHtmlBlocks(st);
  st.symbols = edition51::ASYMB();
  st.wingSymbols = edition51::AWINGS();
  st.greekSymbols = edition51::AGRECK();
  // Both fields get the same value. commandLineMode keeps the argument's choice while mode can
  // change later.
  st.mode = st.commandLineMode = classicDirectMode(in.argument);
  st.pictureService = in.pictureService;
  return r;
}

std::string classicStartMessage(const ClassicState& st, const ClassicStartResult& r) {
  const std::string& stop = st.text(StartText::WorkStopped);
  // Ready gives an empty message. Each failure ends with the WorkStopped text: after a CR LF for
  // an installation problem, and after a blank otherwise.
  switch (r.status) {
    case ClassicStart::Ready: return "";
    case ClassicStart::NoInstallation: return r.problem + "\r\n" + stop;
    case ClassicStart::NoSettingsFile: return st.text(StartText::NoSettingsFile) + " " + stop;
    case ClassicStart::BadSettings: return st.text(StartText::SettingsDamaged) + " " + stop;
    case ClassicStart::BusySettings: return st.settingsFile + ": " + st.text(TestingMsg::TableBusy) + " " + stop;
  }
  // Reached only for a value outside the enumeration.
  return "";
}

std::string settingsNotWrittenMessage(const ClassicState& st, const sys::Status& why) {
  std::string message = "Файл настройки не записан: "_s + st.settingsFile;
  // The busy text is added on its own line only for a Busy status; any other failure gives just
  // the file name.
  if (why.is(SettingsCode::Busy)) message += "\r\n" + st.text(TestingMsg::TableBusy);
  return message;
}

void SETSCREEN(ClassicState& st) { applyWindowSize(st); }

}  // namespace velmora::edition51
