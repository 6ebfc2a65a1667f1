// Starting a run without the window: the working copy of the chosen test,
// its question lines, content and media, the question table, the draws of
// order and selection, and the description page.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"
#include "core/testing/edition.h"
#include "core/testing/session.h"
#include "core/testing/test_content.h"

namespace velmora::testing {

// What a working test holds once unpacked.
struct UnpackedTest {
  std::vector<testfiles::LoadedQuestionLine> lines;
  std::string content;  // the test content ("testc")
};

enum class LoadStatus {
  Ok,
  CopyFailed,       // the test file could not be copied to the working folder
  EntryMissing,     // "testd" or "testc" is missing or unreadable
  BadEntry,         // "testd" or "testc" does not decompress
  TooLarge,         // they unpack to more than a test's caps
  MediaFailed,      // a media entry could not be written
  TableFailed,      // the question table could not be made
};

// Copies `testFile` into `workFolder` under its own name, replacing an
// older copy; gives the copy's path ("" on failure). Paths are program texts.
std::string copyToWorkFolder(const std::string& testFile, const std::string& workFolder);

// Reads "testd" and "testc" of a working test (escape markers undone,
// decompressed within the caps of one test) and writes its media entries with plain names into
// `workFolder`.
LoadStatus unpackTest(const std::string& copy, const std::string& workFolder, UnpackedTest& out);

// The settings a start reads.
struct StartSettings {
  int qSel = 1;   // 2: random selection per section
  int qMix = 1;   // 2, 3: drawn order
};

// The blocks every page of a run is made of.
struct PageBlocks {
  std::string head, body, end;
};

// Everything of a start between the attempt count and the window: unpacks
// the chosen test (AFILETEMA[NFILETEMA]) from `testsFolder`, fills the
// question table, filters the chosen sections, draws order and selection,
// numbers the list (KOLQUETEST), fills the session from the content and
// writes the description page "sh.html" into `workFolder`, all by the
// edition's table layout, captions and page rule. On failure the question
// table is dropped again.
LoadStatus startRun(TestingSession& s, dbf::Engine& engine, const std::string& testsFolder,
                    const std::string& workFolder, const StartSettings& settings,
                    const PageBlocks& blocks, const TestingEdition& edition);

}  // namespace velmora::testing
