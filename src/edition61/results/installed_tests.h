// The working test files installed in the shared tests folder: their list,
// adding one from elsewhere, deleting, blocking (the hidden attribute, which
// testing mode skips) and the summary text of one test. Paths are program
// texts (windows-1251).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/status.h"
#include "core/testfiles/test_format.h"

namespace velmora::edition61 {

// One installed test as the list shows it.
struct InstalledTest {
  bool blocked = false;  // the file has the hidden attribute
  std::string title;     // the container comment before its first ":"; "" when unreadable
  std::string file;      // the file name as the folder gives it
  std::string date;      // the file's date, dd.mm.yyyy
};

// Every "*.vrd" file of the folder (hidden ones included), in the folder
// listing's order. A file whose comment cannot be read, and a link, are
// listed without a title, so they can still be deleted; blocking a link
// fails and deleting it removes the link alone.
std::vector<InstalledTest> listInstalledTests(const std::string& testsFolder);
// One file of the folder; `name` is its name there.
InstalledTest describeInstalledTest(const std::string& testsFolder, const std::string& name);

// Largest test file that is taken in.
using testfiles::kMaxTestFileSize;
// Longest container comment of a test file.
inline constexpr std::uint64_t kMaxTestCommentSize = 64 << 10;

// Whether `path` is a working test file that can be installed: a regular
// file of at most kMaxTestFileSize bytes, a sound container whose comment
// (at most kMaxTestCommentSize bytes) names a title, holding the entries
// "testd" and "testc", which decompress within the caps of one test. The
// message to show when not (windows-1251): a test over the caps gets
// testfiles::testTooLargeMessage(frame::coreTexts61()); nullopt when it is one.
std::optional<std::string> checkTestFile(const std::string& path);

// Where a chosen file would be installed.
struct AppendPlan {
  std::string target;      // tests folder + the file's name (an existing file of that
                           // name in any case is replaced under its own name)
  bool exists = false;     // the target is there already (ask before replacing)
  std::string refusal;     // set when the file is not to be installed at all
};
AppendPlan planAppend(const std::string& source, const std::string& testsFolder);

// Copies the source to a temporary file beside the target and renames it
// over the target, so the installed file is replaced whole or not at all.
// On failure the status's text is the message to show.
sys::Status installTest(const std::string& source, const std::string& target);

// Deletes an installed test: normal attributes first, then the erase. On
// failure the status's text is the message to show.
sys::Status eraseTest(const std::string& path);

// Blocks (hidden attribute alone) or unblocks (no attributes) a test. On
// failure (the attribute could not be stored) the status's text is the
// message to show.
sys::Status setTestBlocked(const std::string& path, bool blocked);

// The summary of an installed test for the information window, lines
// ending in CR LF; nullopt when the file or its content cannot be read.
std::optional<std::string> testInfoText(const std::string& path, std::string_view title,
                                        std::string_view file, std::string_view date);

// Messages.
std::string_view notATestMessage();       // the chosen file is no working test file
std::string_view sameFileMessage();       // the chosen file is the installed file itself
std::string_view blockedTargetMessage();  // a blocked test of that name is installed
std::string_view testUnreadableMessage(); // the information could not be read

}  // namespace velmora::edition61
