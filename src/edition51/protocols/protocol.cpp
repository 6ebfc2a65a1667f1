/*
 * Writes the protocols of a finished run. writeClassicProtocol makes both protocol folders and
 * copies the run with the settings line's values and trimmed names. It then builds the edition's
 * form and either passes an individual protocol to the shared writer or fills a list protocol
 * itself. A list protocol is a filled template appended to the test's file through appendToRtfFile
 * while the folder's list-protocol lock is held, so runs from several stations add one after
 * another. protocolsAtEnd chooses the kinds from the protocol settings.
 */
#include "edition51/protocols/protocol.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "edition51/frame/core_texts.h"
#include "edition51/protocols/merge_rtf.h"
#include "edition51/protocols/protocol_text.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/files.h"
#include "platform/text/cp1251.h"
#include "platform/text/strings.h"
#include "core/results/rtf_template.h"

namespace velmora::edition51 {

namespace fs = std::filesystem;

namespace {

const std::string kCrLf = "\r\n";

// The run with the settings in force taken from the settings line; the
// group and the test's title trimmed, as the protocols show them.
results::TestRun withSettings(const results::TestRun& run, const SettingsLine& line) {
  results::TestRun out = run;
  out.group = text::trimAll(run.group);
  out.title = text::trimAll(run.title);
  results::RunSettings& s = out.settings;
  // The two flags are on only for the value 1; any other value in slots 3 and 6 reads as off, and
  // slots 2 and 5 are not read.
  s.questionOrder = static_cast<int>(line.testing[0]);
  s.answeredMarking = static_cast<int>(line.testing[1]);
  s.timeLimit = line.testing[3] == 1;
  s.attemptsAllowed = static_cast<int>(line.testing[4]);
  s.hints = line.testing[6] == 1;
  s.readOnlyProtocols = line.protocol[4] == 1;
  return out;
}

bool holdsQuestionValue(std::string_view row, const results::ProtocolWords& words) {
  // Probes with an empty row numbered 1: the row counts as a question row when it holds the name
  // of any per-question value.
  for (const results::NamedValue& v : results::questionValues(results::QuestionRow{}, 1, words))
    if (row.find(v.first) != std::string_view::npos) return true;
  return false;
}

std::string diskText(const fs::path& file) { return text::fromUtf8(file.string()); }

// The block that opens a new list protocol: the test, its sections and the date.
std::string titleBlock(const results::TestRun& run, const InterfaceTexts& texts, const text::Date& today) {
  const auto noun = [&texts](NounText id) { return results::rtfEscape(texts.at(id)); };
  return "\\b " + noun(NounText::Test) + " : \\b0 " + results::rtfEscape(run.title) + " \\par \\b " + noun(NounText::Section) + ": \\b0 " +
         results::rtfEscape(results::sectionText(run)) + " \\par \\b " + noun(NounText::Date) + ": \\b0 " +
         text::formatDate(today) + " \\par\\par";
}

results::ProtocolResult listProtocol(const results::ProtocolPlace& place, const ProtocolRun& in,
                                     const results::TestRun& run, const results::ProtocolForm& form,
                                     std::string_view templateNumber, std::string_view grade, int points,
                                     const fs::path& folder, const sys::Status& folderMade) {
  std::string templateText;
  // The template is checked before the folder, so a missing template is reported even when the
  // folder could not be made.
  if (const sys::Status loaded = results::loadTemplate(place.docFolder, "prts", templateNumber, form, templateText);
      !loaded)
    return {false, {}, loaded.text};
  if (!folderMade) return {false, {}, results::notWrittenMessage(folder, folderMade, *form.texts)};
  const results::TemplateParts parts = results::splitTemplate(templateText, form.words);
  // A row that shows no question value is the run's own row: once, not
  // once for every question.
  results::TestRun rows = run;
  // Filling such a row once per question would repeat the run's line; a single empty question
  // makes fillProtocol go over it once.
  if (parts.hasRow && !holdsQuestionValue(parts.row, form.words)) rows.questions.assign(1, results::QuestionRow{});
  const std::string filled = results::fillProtocol(parts, rows, grade, points, place.today, form.words);

  std::string base = results::plainFileName(run.testFile);
  // Only the last extension goes: a plain name "algebra.v2.tst" with template "3" gives
  // "algebra.v2_3.rtf".
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  const fs::path file =
      sys::disk::findNoCaseOr(folder, base + "_" + results::plainFileName(templateNumber) + ".rtf");

  // Stations adding to one list protocol take turns: each reads the file,
  // adds its run and writes it whole.
  sys::FileLock lock(results::listProtocolLock(folder));
  // A lock file that cannot be opened is reported like a failed write of the protocol; a lock that
  // is not held gives the file's name and the table-busy message.
  if (!lock.opened()) return {false, {}, results::notWrittenMessage(file, lock.openStatus(), *form.texts)};
  if (!lock.held()) return {false, {}, diskText(file) + kCrLf + in.texts.at(TestingMsg::TableBusy)};
  const bool readOnly = run.settings.readOnlyProtocols;
  // titleBlock is used only when the file is new; the mode callback sets the file's mode from the
  // run's readOnlyProtocols setting.
  const sys::Status merged =
      appendToRtfFile(file.string(), filled, titleBlock(run, in.texts, place.today), results::kMostProtocolBytes,
                      [readOnly](mode_t mode) { return results::protocolMode(mode, readOnly); });
  // An existing file that could not be read is left untouched and reported as not a protocol;
  // every other failure gets the generic not-written message.
  if (merged.is(MergeCode::Unreadable))
    return {false, {}, diskText(file) + kCrLf + in.texts.at(ProtocolText::NotAProtocol)};
  if (!merged) return {false, {}, results::notWrittenMessage(file, merged, *form.texts)};
  return {true, file, {}};
}

}  // namespace

results::ProtocolResult writeClassicProtocol(const results::ProtocolPlace& place, const ProtocolRun& in,
                                             std::string_view templateNumber, std::string_view grade, int points,
                                             ProtocolKind kind) {
  // Both folders are made whatever the kind; the individual writer checks its own.
  fs::path individualFolder, listFolder;
  (void)results::protocolFolder(place.docFolder, "STD", individualFolder);
  const sys::Status listFolderMade = results::protocolFolder(place.docFolder, "TST", listFolder);
  const results::TestRun run = withSettings(in.run, in.settings);
  // form keeps a pointer to words, which lives until this function returns, past both writers that
  // use the form.
  const ClassicCoreTexts words(in.texts);
  const results::ProtocolForm form = protocolForm51(in.texts, words, std::string(in.testContent), in.foreignTest, in.htmlEditorTest);
  if (kind == ProtocolKind::Individual)
    return results::writePersonProtocol(place, run, templateNumber, grade, points, form);
  return listProtocol(place, in, run, form, templateNumber, grade, points, listFolder, listFolderMade);
}

std::vector<results::ProtocolResult> protocolsAtEnd(const results::ProtocolPlace& place, const ProtocolRun& run,
                                                    std::string_view grade, int points) {
  std::vector<results::ProtocolResult> out;
  // Slots 0 and 1 switch the individual and list protocols on; slots 2 and 3 hold their template
  // numbers, passed as decimal text.
  const std::array<long, 5>& p = run.settings.protocol;
  if (p[0] == 1)
    out.push_back(writeClassicProtocol(place, run, std::to_string(p[2]), grade, points, ProtocolKind::Individual));
  if (p[1] == 1)
    out.push_back(writeClassicProtocol(place, run, std::to_string(p[3]), grade, points, ProtocolKind::List));
  return out;
}

results::ProtocolResult PROTOCOL(const results::ProtocolPlace& place, const ProtocolRun& in,
                                 std::string_view templateNumber, std::string_view grade, int points,
                                 ProtocolKind kind) {
  return writeClassicProtocol(place, in, templateNumber, grade, points, kind);
}

}  // namespace velmora::edition51
