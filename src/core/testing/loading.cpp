#include "core/testing/loading.h"

#include "platform/sys/atomic_writer.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"
#include "platform/text/strings.h"
#include "core/testfiles/project_text.h"
#include "core/testfiles/test_format.h"
#include "core/testing/question_table.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace velmora::testing {

namespace {

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + "/" + name;
}

std::string baseName(const std::string& path) {
  std::size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(p + 1);
}

// Pages, sounds and plans name their files as the project referenced them;
// a test built elsewhere may hold such a file under a name in other letter
// case. Each referenced name that no entry has exactly gets the entry that
// equals it without regard to case under that name as well, so it is found
// on a disk that tells case apart.
void provideReferencedNames(const std::string& workFolder, const std::vector<std::string>& entries,
                            const UnpackedTest& test) {
  std::vector<std::string> wanted = testfiles::pictureSources(test.content);
  for (const testfiles::LoadedQuestionLine& q : test.lines) {
    wanted.push_back(text::trim(q.sound));
    wanted.push_back(text::trim(q.plan));
  }
  for (const std::string& name : wanted) {
    if (!testfiles::isPlainEntryName(name)) continue;
    if (std::find(entries.begin(), entries.end(), name) != entries.end()) continue;
    const std::string upper = text::upper(name);
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const std::string& e) { return text::upper(e) == upper; });
    if (entry == entries.end()) continue;
    // A file of that name left by an earlier run is replaced.
    const std::string alias = joinPath(workFolder, name);
    (void)sys::eraseFile(alias);  // one that stays is replaced by the copy
    // Without its alias the file is missing from the run, as one missing from the test is.
    (void)sys::copyFile(joinPath(workFolder, *entry), alias);
  }
}

// Files of the working folder are made again at every start from the test
// file and the run: they replace their old version whole but are not waited
// for on the disk, which would hold the start up for nothing.
bool writeWorkFile(const std::string& path, std::string_view bytes) {
  sys::AtomicWriter out(sys::diskName(path));
  return out.write(bytes) && out.commit(false);
}

}  // namespace

std::string copyToWorkFolder(const std::string& testFile, const std::string& workFolder) {
  std::uint64_t size = 0;
  const int in = sys::disk::openRegularFile(sys::diskName(testFile), &size);
  if (in < 0) return "";
  // The kernel copies the bytes: the whole file never passes through memory.
  std::string copy = joinPath(workFolder, baseName(testFile));
  bool copied = false;
  if (size <= testfiles::kMaxTestFileSize) {
    sys::AtomicWriter out(sys::diskName(copy));
    copied = out.copyFrom(in, 0, size) && out.commit(false);
  }
  ::close(in);
  return copied ? copy : "";
}

LoadStatus unpackTest(const std::string& copy, const std::string& workFolder, UnpackedTest& out) {
  // The copy is opened once for the entries and the media alike.
  const testfiles::ContainerReader reader(copy);
  testfiles::TestEntries entries;
  switch (testfiles::readTestEntries(reader, entries)) {
    case testfiles::EntriesStatus::Ok: break;
    case testfiles::EntriesStatus::Missing: return LoadStatus::EntryMissing;
    case testfiles::EntriesStatus::Damaged: return LoadStatus::BadEntry;
    case testfiles::EntriesStatus::TooLarge: return LoadStatus::TooLarge;
  }
  out.content = std::move(entries.content);
  out.lines = testfiles::readQuestionLinesLenient(entries.questions);
  // Entries whose names carry a folder or drive part are never written.
  if (!testfiles::extractMedia(reader, workFolder, true).ok()) return LoadStatus::MediaFailed;
  std::vector<std::string> written;
  for (std::string& name : testfiles::mediaEntryNames(reader))
    if (testfiles::isPlainEntryName(name)) written.push_back(std::move(name));
  provideReferencedNames(workFolder, written, out);
  return LoadStatus::Ok;
}

LoadStatus startRun(TestingSession& s, dbf::Engine& engine, const std::string& testsFolder,
                    const std::string& workFolder, const StartSettings& settings,
                    const PageBlocks& blocks, const TestingEdition& edition) {
  s.grades.clear();
  if (s.chosenTest < 1 || static_cast<std::size_t>(s.chosenTest) > s.testFiles.size())
    return LoadStatus::CopyFailed;
  const ListedTest& chosen = s.testFiles[static_cast<std::size_t>(s.chosenTest - 1)];
  // the list holds the name upper-cased: the file is found without regard to case
  std::string file = sys::findNoCase(testsFolder, chosen.fileName).value_or(joinPath(testsFolder, chosen.fileName));
  std::string copy = copyToWorkFolder(file, workFolder);
  if (copy.empty()) return LoadStatus::CopyFailed;
  UnpackedTest test;
  LoadStatus st = unpackTest(copy, workFolder, test);
  if (st != LoadStatus::Ok) return st;

  dbf::Table* table = createQuestionTable(engine, edition);
  if (!table || !fillQuestionTable(*table, test.lines)) {
    engine.drop(kQuestionTableFile);
    return LoadStatus::TableFailed;
  }
  std::string description = applyTestContent(s, std::move(test.content), chosen.creator, blocks.head, blocks.body, edition);
  filterSections(*table, s.chosenSections);
  drawOrderAndSelection(*table, s.chosenSections, settings.qSel);
  s.questionCount = numberQuestions(*table, settings.qMix, edition);
  s.minutesElapsed = 0;
  s.planMarker = PlanMarker{};
  if (!writeWorkFile(joinPath(workFolder, "sh.html"), s.pageHead + description + blocks.end)) {
    engine.drop(kQuestionTableFile);
    return LoadStatus::CopyFailed;
  }
  return LoadStatus::Ok;
}

}  // namespace velmora::testing
