// Opening a file or a web address with the user's program, and the text
// viewer. Programs are started with an argument vector (posix_spawn), never
// through a shell; web addresses are only http and https.
#pragma once
#include <string>
#include <vector>

#include "platform/sys/status.h"

namespace velmora::sys {

// Each call below succeeds when the program started, fails with
// SysCode::Refused for a target it does not take, and otherwise with
// SysCode::Failed (with the errno when a system call said why).

// The opener command ({"xdg-open"} unless replaced, e.g. by tests); the
// target is appended as the last argument.
void setOpener(std::vector<std::string> command);
// The text viewer (same default), used for logs.
void setTextViewer(std::vector<std::string> command);
std::vector<std::string> textViewer();

// A target with a scheme ("name:") other than http/https is refused; other
// targets are files, which must exist, and are handed over as absolute paths.
Status openDocument(const std::string& target);
// The opener on a file, its exit awaited for a moment as for the text
// viewer below: Failed when the file is missing or the opener gives up at
// once (nothing on the machine opens such files).
Status openFileWatched(const std::string& path);
// The text viewer on a file. An opener that gives up at once (no program
// for text files on the desktop) is Failed, so the caller can show the
// text itself: the viewer's exit is awaited for a moment.
Status openTextFile(const std::string& path);
inline constexpr int kViewerWatchMs = 1500;

// Starts argv[0] (searched in PATH) with the arguments; the child is reaped
// in the background. Used by the two calls above.
Status spawnDetached(const std::vector<std::string>& argvUtf8);
// Starts it and waits up to watchMs for it to end: Failed when it could not
// start or ended with a failure, Started when it ended well or still runs.
Status spawnWatched(const std::vector<std::string>& argvUtf8, int watchMs);

// Whether the target is a web address this launcher accepts.
bool isWebAddress(const std::string& target);
// Whether the target begins with a scheme of two or more characters.
bool hasScheme(const std::string& target);

}  // namespace velmora::sys
