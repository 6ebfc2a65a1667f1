// The test builder: turns a project into its working test file. The window
// shows the message of a stopped build, asks before an existing test file is
// replaced, and opens the build log in the text viewer.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/testfiles/build_outcome.h"
#include "core/testfiles/project_text.h"

namespace velmora::edition61 {

struct BuildRequest {
  std::string name;                      // the project's name (windows-1251)
  std::filesystem::path projectFolder;   // holds <name>.bht and the media
  std::filesystem::path testsFolder;     // TESTS: the test file goes here
  std::filesystem::path programFolder;   // the build log goes here
  std::string webAddress;                // of the log's header line
  std::string_view style = testfiles::CSTYLE();  // style block with "STYLEHINT"
};

struct BuildResult {
  testfiles::BuildOutcome outcome = testfiles::BuildOutcome::Stopped;
  std::string message;
  std::filesystem::path log;  // the build log, for the text viewer; empty when none
  std::string logText;
  std::string logFailure;     // the message when the log could not be written, else ""
};

// The build log's file in the program folder.
inline constexpr std::string_view kBuildLogFile = "projectlog.txt";

// "Файл рабочего теста существует": shown with "Продолжить" and "Отмена".
std::string_view testExistsMessage();

// Builds the working test file of the project as last saved. `confirmReplace`
// gets the message above when the test file exists and returns true for
// "Продолжить".
BuildResult buildTestFile(const BuildRequest& request,
                          const std::function<bool(std::string_view)>& confirmReplace);
// APPLP: builds the working test file from a project.
BuildResult APPLP(const BuildRequest& request,
                  const std::function<bool(std::string_view)>& confirmReplace);

}  // namespace velmora::edition61
