/*
 * Loads the chosen test for a run. The test file is copied into the work folder and its two data
 * entries are unpacked, while its other entries are extracted there. Then the in-memory question
 * table is built and the content applied to the session. Finally questions are selected and
 * numbered, and the first page is written as sh.html. Each failing step returns its own
 * LoadStatus.
 */
#include "testing/core/loading.h"

#include "frame/core/byte_escape.h"
#include "platform/bz/bz.h"
#include "platform/sys/files.h"
#include "platform/text/cp1251.h"
#include "platform/text/strings.h"
#include "testfiles/core/container.h"
#include "testing/core/question_table.h"

#include <optional>

namespace velmora::testing {

namespace {

std::string joinPath(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name, and a trailing separator is not doubled.
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + "/" + name;
}

std::string baseName(const std::string& path) {
  std::size_t p = path.find_last_of("/\\");
  // Both separators are searched, since paths may use either.
  return p == std::string::npos ? path : path.substr(p + 1);
}

LoadStatus readEntry(const std::string& copy, std::string_view name, std::string_view first,
                     std::string_view second, std::string& out) {
  bool ok = false;
  std::string stored = testfiles::STRFROMARH(copy, name, false, &ok);
  if (!ok) return LoadStatus::EntryMissing;
  // The stored bytes are unmasked with the two given markers first, and only then decompressed.
  std::string packed = frame::UNMASKBINDATA(stored, first, second);
  if (bz::decompress(packed, out) != bz::kOk) return LoadStatus::BadEntry;
  return LoadStatus::Ok;
}

}  // namespace

std::string copyToWorkFolder(const std::string& testFile, const std::string& workFolder) {
  std::optional<std::string> bytes = sys::readWholeFile(testFile);
  if (!bytes) return "";
  // The copy keeps the test file's own name, so it replaces any earlier copy of that test.
  std::string copy = joinPath(workFolder, baseName(testFile));
  return sys::writeWholeFile(copy, *bytes) ? copy : "";
}

LoadStatus unpackTest(const std::string& copy, const std::string& workFolder, UnpackedTest& out) {
  std::string lines;
  // The testd entry holds the question lines and testc the content. Both must read and decode,
  // otherwise nothing else is extracted.
  LoadStatus st = readEntry(copy, "testd", "%DATA", "%RND0", lines);
  if (st != LoadStatus::Ok) return st;
  st = readEntry(copy, "testc", "%QUE0", "%TEST", out.content);
  if (st != LoadStatus::Ok) return st;
  out.lines = parseQuestionLines(lines);
  bool ok = false;
  for (const auto& name : testfiles::LISTFILEARH(copy, &ok)) {
    if (text::prefixEquals(name, "testd") || text::prefixEquals(name, "testc")) continue;
    // entries whose names carry a folder or drive part are never written
    if (!testfiles::isPlainEntryName(name)) continue;
    // Any failed extraction stops the loop; entries already extracted stay in the work folder.
    if (testfiles::FILEFROMARH(copy, {name}, false, workFolder) != testfiles::kArhOk)
      return LoadStatus::MediaFailed;
  }
  // A failed listing reports EntryMissing even though both data entries were read.
  return ok ? LoadStatus::Ok : LoadStatus::EntryMissing;
}

LoadStatus startRun(TestingSession& s, dbf::Engine& engine, const std::string& testsFolder,
                    const std::string& workFolder, const StartSettings& settings,
                    const PageBlocks& blocks) {
  // The grading table is cleared first, so a failed load keeps none from the previous test.
  s.ARESULT.clear();
  // NFILETEMA is 1-based; 0 or a position past the list returns before anything on disk is
  // touched.
  if (s.NFILETEMA < 1 || static_cast<std::size_t>(s.NFILETEMA) > s.AFILETEMA.size())
    return LoadStatus::CopyFailed;
  const ListedTest& chosen = s.AFILETEMA[static_cast<std::size_t>(s.NFILETEMA - 1)];
  // the list holds the name upper-cased: the file is found without regard to case
  std::string file = sys::findNoCase(testsFolder, chosen.fileName).value_or(joinPath(testsFolder, chosen.fileName));
  std::string copy = copyToWorkFolder(file, workFolder);
  if (copy.empty()) return LoadStatus::CopyFailed;
  UnpackedTest test;
  LoadStatus st = unpackTest(copy, workFolder, test);
  if (st != LoadStatus::Ok) return st;

  dbf::Table* table = CREATEDBFTESTMEM(engine);
  if (!table || !fillQuestionTable(*table, test.lines)) {
    // Dropping the table means a failed load leaves no half-filled question table behind.
    engine.drop(kQuestionTableFile);
    return LoadStatus::TableFailed;
  }
  std::string description = applyTestContent(s, test.content, chosen.creator, blocks.head, blocks.body);
  // The table is narrowed to the chosen sections, then the draw and order are applied, and only
  // then are questions numbered into KOLQUETEST.
  filterSections(*table, s.ASECTIONSEL);
  drawOrderAndSelection(*table, s.ASECTIONSEL, settings.qSel);
  s.KOLQUETEST = numberQuestions(*table, settings.qMix);
  s.NTMR1 = 0;
  // The elapsed minutes and the plan marker start fresh for the new run.
  s.ARCZONA = PlanMarker{};
  // The first page is the page head, the description and the end block; failing to write it also
  // drops the table.
  if (!sys::writeWholeFile(joinPath(workFolder, "sh.html"), s.CZAGHTML + description + blocks.end)) {
    engine.drop(kQuestionTableFile);
    return LoadStatus::CopyFailed;
  }
  return LoadStatus::Ok;
}

}  // namespace velmora::testing
