/*
 * Saves the project file and brings chosen media files into the project's media folder, turning
 * every failure into the message to show the author. Each step builds its text from the interface
 * tables and returns it instead of raising; a success returns an empty or absent message.
 * copyIntoMediaFolder runs checkMediaChoice first, so a refused choice never reaches the copy.
 * mediaFilter gives the file dialog's filter for each media kind.
 */
#include "edition51/question_editor/project_files.h"


#include "edition51/frame/core_texts.h"
#include "core/editor/media_copy.h"
#include "core/frame/refusals.h"
#include "core/editor/media_names.h"
#include "platform/sys/files.h"
#include "core/testfiles/media_folder.h"

namespace velmora::edition51::question_editor {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The missing-file message: the table's text, then the path on a line of its own.
std::string missingFile(const InterfaceTexts& t, const std::string& path) {
  return t.at(GeneratorMsg::FileMissing) + std::string(kCrLf) + path;
}

}  // namespace

sys::Status saveProjectFile(const std::string& path, std::string_view rtf, const InterfaceTexts& texts) {
  sys::Status written = sys::writeWholeFile(path, rtf);
  // A success comes back as it is; only a failure gets a message text.
  if (written) return written;
  // "Save" - "Project file", the file, and why in the person's words.
  written.text = texts.at(EditorMenuText::Save) + " - " + texts.at(GeneratorText::ProjectFile) +
                 std::string(kCrLf) + path;
  // A refusal text from the frame wins over the errno reason; with neither, the message names only
  // the action and the file.
  if (const std::string refused = frame::refusalText(written, ClassicCoreTexts(texts)); !refused.empty())
    written.text += std::string(kCrLf) + refused;
  else if (written.error != 0)
    written.text += std::string(kCrLf) + frame::writeFailureReason(written.error, ClassicCoreTexts(texts));
  return written;
}

std::optional<std::string> checkMediaChoice(const std::string& chosen, const InterfaceTexts& texts) {
  // An empty choice is reported as missing without asking the file system, and the message then
  // ends in an empty path.
  if (chosen.empty() || !sys::fileExists(chosen)) return missingFile(texts, chosen);
  const std::string name = editor::fileNameOf(chosen);
  if (!editor::mediaNameAllowed(name)) return editor::mediaNameRefusal(name, ClassicCoreTexts(texts));
  return std::nullopt;
}

MediaFile copyIntoMediaFolder(const std::string& chosen, const std::string& mediaFolder,
                              const InterfaceTexts& texts,
                              const std::function<bool(std::string_view question)>& confirmReplace) {
  if (std::optional<std::string> refusal = checkMediaChoice(chosen, texts)) return {"", *refusal};
  const editor::MediaCopy copy = editor::copyMediaIntoProject(chosen, mediaFolder, confirmReplace);
  switch (copy.outcome) {
    case editor::MediaCopyOutcome::Copied:
    case editor::MediaCopyOutcome::Used: return {copy.name, ""};
    // Declined leaves both name and message empty, so ok() is false and there is no message to
    // show.
    case editor::MediaCopyOutcome::Declined: return {"", ""};
    case editor::MediaCopyOutcome::Link: return {"", testfiles::linkRefusal(copy.link)};
    // Failed leaves the switch and reports as missing the folder joined with the copy's name.
    case editor::MediaCopyOutcome::Failed: break;
  }
  return {"", missingFile(texts, mediaFolder + copy.name)};
}

std::string mediaFilter(MediaKind kind, const InterfaceTexts& texts) {
  switch (kind) {
    case MediaKind::Sound: return texts.at(NounText::Sound) + " WAV MID MP3 (*.wav *.mid *.mp3)";
    case MediaKind::Picture: return texts.at(NounText::Image) + " JPG GIF (*.jpg *.gif)";
    case MediaKind::Plan: break;
  }
  // Plan takes only GIF pictures; any value outside the three kinds also ends here.
  return texts.at(NounText::Image) + " GIF (*.gif)";
}

}  // namespace velmora::edition51::question_editor
