// Opening a file or a web address with the user's program, and the text
// viewer. Programs are started with an argument vector (posix_spawn), never
// through a shell; web addresses are only http and https.
#pragma once
#include <string>
#include <vector>

namespace velmora::sys {

enum class LaunchResult { Started, Refused, Failed };

// The opener command ({"xdg-open"} unless replaced, e.g. by tests); the
// target is appended as the last argument.
void setOpener(std::vector<std::string> command);
// The text viewer (same default), used for logs.
void setTextViewer(std::vector<std::string> command);

// A target with a scheme ("name:") other than http/https is refused; other
// targets are files, which must exist, and are handed over as absolute paths.
LaunchResult openDocument(const std::string& target);
LaunchResult openTextFile(const std::string& path);

// Starts argv[0] (searched in PATH) with the arguments; the child is reaped
// in the background. Used by the two calls above.
LaunchResult spawnDetached(const std::vector<std::string>& argvUtf8);

// Whether the target is a web address this launcher accepts.
bool isWebAddress(const std::string& target);
// Whether the target begins with a scheme of two or more characters.
bool hasScheme(const std::string& target);

}  // namespace velmora::sys
