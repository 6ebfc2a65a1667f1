/*
 * Checks how documents, web addresses and text files are handed to an outside opener program.
 * RecordingOpener installs a shell script as both the opener and the text viewer for one test, and
 * puts xdg-open back when the test ends. The script runs apart from the test, so its argument log
 * is polled for rather than read at once. The remaining tests check the exit codes for refused
 * schemes, missing files, and viewers that fail or keep running.
 */
#include <gtest/gtest.h>

#include "clock_wait.h"
#include "platform/sys/files.h"
#include "platform/sys/launch.h"
#include "temp_folder.h"

using namespace velmora::sys;
using velmora::testutil::TempFolder;

namespace {

// A stand-in opener that writes each argument it gets on its own line, and
// adds a line with all of them to the list of its calls.
struct RecordingOpener {
  TempFolder d;
  std::string log = d / "argv.txt";
  std::string calls = d / "calls.txt";
  RecordingOpener() {
    // The script writes its arguments to a temporary file and then renames it, so waitLog never
    // sees a half-written log; "$*" appends one line per run to the calls file.
    EXPECT_TRUE(writeWholeFile(d / "opener", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"" + calls + "\"\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                                 "mv \"$0.tmp\" \"" + log + "\"\n"));
    ::chmod((d / "opener").c_str(), 0755);
    setOpener({d / "opener"});
    setTextViewer({d / "opener", "--viewer"});
  }
  ~RecordingOpener() {
    // Later tests must not inherit the script as opener or viewer.
    setOpener({"xdg-open"});
    setTextViewer({"xdg-open"});
  }
  std::string waitLog() {
    velmora::testutil::pollUntil([&] { return fileExists(log); });
    std::string s;
    (void)readWholeFile(log, 1 << 20, s);  // empty when it cannot be read
    return s;
  }
};

}  // namespace

TEST(Launch, WebAddressesGoAsOneArgumentWithoutAShell) {
  RecordingOpener o;
  // The space, semicolon, $(...) and backticks would run touch or id if a shell parsed the
  // address; the log must hold it as one unchanged line.
  std::string addr = "https://example.org/a b;touch " + (o.d / "pwned") + "&x=$(id)`id`";
  ASSERT_EQ(openDocument(addr).code, 0);
  EXPECT_EQ(o.waitLog(), addr + "\n");
  EXPECT_FALSE(fileExists(o.d / "pwned"));
}

TEST(Launch, OtherSchemesAreRefused) {
  RecordingOpener o;
  for (std::string t : {"file:///etc/passwd", "javascript:alert(1)", "ftp://host/x", "mailto:a@b",
                        "smb://host/share", "HTTPX://host"})
    EXPECT_EQ(openDocument(t).code, int(SysCode::Refused)) << t;
  // an address taken after them: when its call shows, it is the only one
  const std::string last = "https://example.org/last";
  ASSERT_EQ(openDocument(last).code, 0);
  EXPECT_EQ(o.waitLog(), last + "\n");
  std::string calls;
  EXPECT_TRUE(readWholeFile(o.calls, 1 << 20, calls));
  // Each run appends a line, so a single line proves that none of the six refused addresses
  // started the opener.
  EXPECT_EQ(calls, last + "\n");
}

TEST(Launch, FilesGoAsAbsolutePathsAndMustExist) {
  RecordingOpener o;
  // A file name beginning with '-' is recorded as the full path from the temporary folder, so it
  // does not start with '-'.
  ASSERT_TRUE(writeWholeFile(o.d / "-help.chm", ""));
  ASSERT_EQ(openDocument(o.d / "-help.chm").code, 0);
  EXPECT_EQ(o.waitLog(), o.d / "-help.chm\n");
  EXPECT_EQ(openDocument(o.d / "missing.chm").code, int(SysCode::Failed));
  // Scheme detection ignores case, and a drive letter with a backslash is not taken for a scheme.
  EXPECT_TRUE(hasScheme("HTTP://x"));
  EXPECT_FALSE(hasScheme("C:\\x"));
}

TEST(Launch, TextViewerIsASetting) {
  RecordingOpener o;
  ASSERT_TRUE(writeWholeFile(o.d / "projectlog.txt", "log"));
  ASSERT_EQ(openTextFile(o.d / "projectlog.txt").code, 0);
  // The viewer setting's extra arguments come before the file path.
  EXPECT_EQ(o.waitLog(), "--viewer\n" + (o.d / "projectlog.txt") + "\n");
}

TEST(Launch, MissingProgramFails) {
  EXPECT_EQ(spawnDetached({"/nonexistent/program"}).code, int(SysCode::Failed));
}

TEST(Launch, TextViewerThatGivesUpAtOnceIsAFailure) {
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "projectlog.txt", "log"));
  struct Case {
    const char* what;
    std::vector<std::string> viewer;
    int code;
  };
  // A viewer that exits at once with an error status, or cannot start, is Failed; one exiting 0,
  // or still running after the check, succeeds.
  const Case cases[] = {
      {"no program for text files", {"/bin/sh", "-c", "echo 'x-terminal-emulator: not found' >&2; exit 3"},
       int(SysCode::Failed)},
      {"no opener at all", {"/nonexistent/opener"}, int(SysCode::Failed)},
      {"opener handed the file on", {"/bin/sh", "-c", "exit 0"}, 0},
      {"viewer still showing the file", {"/bin/sh", "-c", "sleep 2"}, 0},
  };
  for (const Case& c : cases) {
    setTextViewer(c.viewer);
    EXPECT_EQ(openTextFile(d / "projectlog.txt").code, c.code) << c.what;
  }
  // Restores the default viewer for later tests.
  setTextViewer({"xdg-open"});
}
