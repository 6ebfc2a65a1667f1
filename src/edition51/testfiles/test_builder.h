// The classic edition's test builder. Entry point for the editor window:
//
//   edition51::BuildReport edition51::buildTestFromProject(const LoadedProject& project, const BuildPlace& place);
//
// It works on the project as the editor holds it (LoadedProject, filled by
// loadProject), converts the whole project RTF
// to HTML, checks it, writes TESTS/<name>.vrd through the shared working-test
// writer only when no question or media problem was found, writes the build
// log as the HTML page "projectlog.html" in the program folder, and writes
// the tag-repaired project text back into the project file. The report says
// how it ended, the message box text of a stopped build, and the log's path
// and text for the editor's browser.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "edition51/frame/text_tables.h"
#include "edition51/testfiles/loaded_project.h"
#include "edition51/testfiles/project_tags.h"
#include "edition51/testfiles/rtf_to_html.h"
#include "core/testfiles/build_outcome.h"

namespace velmora::edition51 {

// Where and with what the build runs.
struct BuildPlace {
  std::string testsFolder;    // TESTS, ending with the folder separator
  std::string programFolder;  // the log goes here, ending with the folder separator
  std::string webAddress;     // of the log's head line
  InterfaceTexts texts = builtInTexts();
  std::string soundExtensions = "WAV MP3 MID";
  // Asked with the "generated before" message when the test file exists:
  // true to go on and replace it. Not given = go on.
  std::function<bool(std::string_view)> confirmReplace;
  // Shown while the project is converted.
  ConversionProgress progress;
};

struct BuildReport {
  testfiles::BuildOutcome outcome = testfiles::BuildOutcome::Stopped;
  std::string message;      // Stopped: the box text; otherwise a write failure, if any
  std::string testFile;     // the working test file's path
  std::string logPath;      // "projectlog.html" when written, else ""
  std::string logHtml;      // the whole log page
  std::string logFailure;   // the message when the log could not be written, else ""
  bool projectSaved = false;  // the project file was rewritten
  // The converter's style list and picture list after the build, and the
  // section rows with the questions counted in each.
  std::vector<std::string> styles;
  std::vector<std::string> pictures;
  std::vector<testfiles::CountedSection> sections;
  bool ok() const { return outcome == testfiles::BuildOutcome::Built; }
};

BuildReport buildTestFromProject(const LoadedProject& project, const BuildPlace& place);
// APPLP: builds the working test file from the project.
BuildReport APPLP(const LoadedProject& project, const BuildPlace& place);

// The problems of one answer key (the text before its first ":", trimmed)
// by its type letter, as the log lists them; `plan` is the question's plan
// picture name. The right answer of typed keys is the text after the
// letter, trimmed.
std::vector<std::string> keyProblems(std::string_view answer, std::string_view plan, const InterfaceTexts& texts);

// The message of a build whose project file changed on disk after the
// project was loaded: nothing is written over the file.
std::string projectChangedMessage(const std::string& projectFile);

// The error mark of the build log, before each problem.
inline constexpr std::string_view kLogErrorMark = "<br><font color=red> ERROR! </font>";
inline constexpr std::string_view kBuildLogFile = "projectlog.html";

}  // namespace velmora::edition51
