// The build log in a read-only window of the program's own, for a desktop
// where the text viewer cannot be started: the author always sees the log.
#pragma once
#include <string>

namespace velmora::edition61 {

inline constexpr const char* kWinLog = "WinLog";

// Shows the log text (lines ending in CR LF) in the window "WinLog", beside
// the editor; a log window still open is replaced.
void showBuildLog(const std::string& title, const std::string& log);

}  // namespace velmora::edition61
