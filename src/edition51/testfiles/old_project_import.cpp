#include "edition51/testfiles/old_project_import.h"

#include <unistd.h>

#include <algorithm>

#include "edition51/testfiles/project_tags.h"
#include "edition51/testfiles/rtf_project.h"
#include "edition51/testfiles/rtf_to_html.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/held_folder.h"
#include "core/testfiles/media_folder.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"

namespace velmora::edition51 {

using namespace text::literals;

namespace {

// The content of an older tag in a text as it is.
std::string tagContentIn(std::string_view name, std::string_view source) {
  const std::string opening = "[" + std::string(name) + ":";
  const std::string closing = std::string(name) + "]";
  const std::size_t open = source.find(opening);
  const std::size_t close = source.find(closing);
  if (open == std::string_view::npos || close == std::string_view::npos) return {};
  const std::size_t from = open + opening.size();
  if (close < from) return {};
  return text::trim(source.substr(from, close - from));
}

}  // namespace

std::string oldTagContent(std::string_view name, std::string_view text, int mode) {
  if (mode != kTag4Plain) return tagContentIn(name, text);
  return tagContentIn(name, rtfPlainText(text));
}

namespace {

// One question of the older project as a classic question block.
// The block is read after the head read once, not with it.
std::string convertQuestion(const ProjectHead& head, std::string_view block) {
  const std::string plain = head.plainText(block);
  // The answer key is the first ":" field of the block's first line.
  const std::size_t lineEnd = block.find("\\par");
  const std::string firstLine =
      lineEnd == std::string_view::npos ? std::string() : head.plainText(block.substr(0, lineEnd));
  const std::string answer = text::trim(std::string_view(firstLine).substr(0, firstLine.find(':')));

  // A blank ends each "\\par" that text follows, so the text's first word
  // can't run into the control word ("\\parWord").
  std::string out = "[QUE] \\par [DETAIL] " + answer + ":0:1 [DETAIL] \\par ";
  const std::string questionText = oldTagContent("TEXT", block);
  const std::string picture = tagContentIn("PICT", plain);
  if (!picture.empty())
    out += " \\par ~" + picture + " :L ~ " + questionText + " \\par ";
  else
    out += questionText + " \\par";
  if (const std::string wave = tagContentIn("WAVE", plain); !wave.empty())
    out += "[WAVE] " + wave + " [WAVE] \\par";
  if (const std::string plan = tagContentIn("PLAN", plain); !plan.empty())
    out += "[PLAN] " + plan + " [PLAN] \\par";
  if (const std::string hint = oldTagContent("HINT", block); !hint.empty())
    out += "[HINT] \\par " + hint + "\\par [HINT] \\par";
  out += "[QUE] \\par\\par";
  return out;
}

}  // namespace

std::string convertOldProjectText(std::string_view oldText, std::string_view charsetRtf) {
  // The older editor raised and lowered text by 12 half-points, the classic one by 8.
  const std::string raised = text::replaceAll(text::replaceAll(oldText, "\\up12", "\\up8"), "\\dn12", "\\dn8");
  // Read, and written, in the project's charset: the new project's font
  // table names it, so any reader shows the Cyrillic its text is written in.
  const std::string source = withProjectCharset(raised, charsetRtf);
  const std::string head = documentHead(source);
  const std::string header = oldTagContent("HEADER", source, kTag4Plain);
  const std::string title = text::trim(text::tokenAt(header, 1, ":"));
  const std::string count = text::trim(text::tokenAt(header, 2, ":"));
  const std::string minutes = text::trim(text::tokenAt(header, 3, ":"));
  const std::string select = text::trim(text::tokenAt(header, 4, ":"));

  std::string out = head;
  out += "[HEADER] " + title + " [HEADER]  \\par\\par";
  out += "[DESCR] " + oldTagContent("DESCR", source) + " [DESCR] \\par";
  if (const std::string grading = oldTagContent("REZULT", source, kTag4Plain); !grading.empty())
    out += "[RESULT] \\par PROC: " + grading + "\\par [RESULT] \\par\\par";
  out += "[SECTION] \\par 1:" + title + ":" + count + ":" + select + ":" + minutes + "\\par [SECTION] \\par\\par";

  // A count beyond what a project holds would only write empty questions
  // nobody reads (and a count of billions would never finish).
  const double wanted = std::clamp(text::toNumber(count), 0.0, static_cast<double>(kMostImportedQuestions));
  const ProjectHead headRead(head);
  for (long i = 1; i <= static_cast<long>(wanted); ++i)
    out += convertQuestion(headRead, oldTagContent("QUE" + std::to_string(i), source));
  out += " }";
  return out;
}

ImportResult importOldProject(const std::string& oldProject, std::string_view newName,
                              const std::string& projectsFolder, const InterfaceTexts& texts) {
  if (oldProject.empty()) return {};
  const std::string name = text::trim(newName);
  const auto refuse = [](std::string message) {
    return ImportResult{ImportStatus::Refused, std::move(message), {}, {}};
  };
  if (name.empty()) return refuse(texts.at(GeneratorMsg::NoFileName));
  if (!sys::isPlainName(name)) return refuse(std::string("Недопустимое имя проекта: \""_w) + name + "\"");
  const std::string projectFile = projectFilePath(projectsFolder, name);
  // The project list takes "*.rtf" in any case, so "Name.RTF" is the same project.
  if (sys::findNoCase(projectsFolder, name + ".rtf"))
    return refuse(projectFile + " " + texts.at(GeneratorMsg::AlreadyExists));

  // Neither the older media folder nor the new one is reached through a
  // link: files would be read from, or written to, somewhere else.
  const std::string oldMediaPath = mediaFolderOf(oldProject);
  const std::string oldMediaName = sys::baseNameOf(oldMediaPath.substr(0, oldMediaPath.size() - 1));
  sys::PlainStep oldWhy = sys::PlainStep::Ok;
  std::string oldAt;
  const sys::HeldFolder oldMedia = sys::HeldFolder::open(sys::folderOf(oldProject), oldMediaName, &oldWhy, &oldAt);
  if (oldWhy == sys::PlainStep::Link) return refuse(testfiles::linkRefusal(oldAt));
  const std::string newMediaPath = mediaFolderOf(projectFile);
  if (const testfiles::MediaFolder probe = testfiles::openMediaFolder(newMediaPath); !probe.link.empty())
    return refuse(testfiles::linkRefusal(probe.link));

  std::string oldText;
  if (!sys::readWholeFile(oldProject, kMostProjectBytes, oldText))
    return refuse(std::string(kImportReadError) + oldProject);
  if (!sys::writeWholeFile(projectFile, convertOldProjectText(oldText, texts.charsetRtf)))
    return refuse(std::string(kImportWriteError) + projectFile);

  ImportResult result{ImportStatus::Imported, {}, projectFile, {}};
  const testfiles::MediaFolder newMedia = testfiles::openMediaFolder(newMediaPath, true);
  if (!oldMedia.ok()) return result;
  for (const std::string& file : sys::listFiles(oldMedia.heldPath(""), "*")) {
    // Only files that are what their entry names: a link could lead out of
    // the folder or to a device. A copy gets the mode of the program's new
    // files, so a private file of the older project is not opened to others
    // unless the author says so.
    const std::string disk = sys::diskName(file);
    if (!sys::isPlainName(file) || oldMedia.entryKind(disk) != sys::PlainStep::Ok) continue;
    const int from = oldMedia.openFile(disk);
    const bool copied = from >= 0 && newMedia.folder.copyIn(from, disk, false);
    if (from >= 0) ::close(from);
    if (!copied) result.notCopied.push_back(file);
  }
  return result;
}

std::string EXTRTAG4(std::string_view name, std::string_view text, int mode) { return oldTagContent(name, text, mode); }

ImportResult CONVERT(const std::string& oldProject, std::string_view newName, const std::string& projectsFolder,
                     const InterfaceTexts& texts) {
  return importOldProject(oldProject, newName, projectsFolder, texts);
}

}  // namespace velmora::edition51
