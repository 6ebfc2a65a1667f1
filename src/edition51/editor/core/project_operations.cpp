#include "edition51/editor/core/project_operations.h"

#include <algorithm>

#include "edition51/frame/core_texts.h"
#include "edition51/testfiles/rtf_project.h"
#include "core/frame/refusals.h"
#include "core/testfiles/media_folder.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/testfiles/project_names.h"

namespace velmora::edition51::editor {

namespace {

constexpr std::string_view kNewProjectHead =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset204 Arial;}}"
    "\\viewkind4\\uc1\\pard";

// The separator text repeated and cut to 60 characters.
std::string separatorLine(std::string_view separator) {
  if (separator.empty()) return std::string(60, ' ');
  std::string line;
  while (line.size() < 60) line += separator;
  line.resize(60);
  return line;
}

// A typed text as RTF text: "\", "{" and "}" escaped so that they stay
// characters, and each CR LF a paragraph end. The blank after "\par" ends
// the control word, so the next line's first word is not read into it.
std::string rtfText(std::string_view typed) {
  std::string out;
  for (char c : typed) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return text::replaceAll(out, "\r\n", " \\par ");
}

bool hasProject(const std::string& projectsFolder, std::string_view name) {
  return sys::findNoCase(projectsFolder, std::string(name) + ".rtf").has_value();
}

std::string withoutSlash(const std::string& folder) {
  return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

// The names (disk names) in the held folder, sorted by byte.
std::vector<std::string> sortedEntries(const sys::HeldFolder& folder) {
  std::vector<std::string> names = folder.entries();
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::optional<std::string> plainName(std::string_view typed) { return testfiles::plainProjectName(typed); }
std::string refusedName(std::string_view typed, const InterfaceTexts& texts) {
  return testfiles::refusedNameMessage(typed, ClassicCoreTexts(texts));
}

std::vector<std::string> listProjects(const std::string& projectsFolder) {
  std::vector<std::string> names;
  for (const std::string& file : sys::listFiles(projectsFolder, "*.rtf"))
    names.push_back(file.substr(0, file.rfind('.')));
  return names;
}

std::string projectFileOf(const std::string& projectsFolder, std::string_view name) {
  if (auto found = sys::findNoCase(projectsFolder, std::string(name) + ".rtf")) return *found;
  return projectFilePath(projectsFolder, name);
}

std::string newProjectText(const NewProjectValues& v, std::string_view sectionWord) {
  const std::string title = rtfText(text::trim(v.title));
  const std::string separator = separatorLine(v.separator);
  std::string t(kNewProjectHead);
  t += "[HEADER] " + title + " [HEADER]  \\par\\par";
  t += "[DESCR] \\par " + rtfText(text::trim(v.description)) + " \\par [DESCR] \\par\\par";
  t += "[RESULT] \\par\\par [RESULT] \\par\\par";
  if (v.sections < 2) {
    t += "[SECTION] \\par 1:" + title + ":0:0:0 \\par ";
  } else {
    t += "[SECTION] \\par ";
    for (int i = 1; i <= v.sections; ++i)
      t += std::to_string(i) + ": " + std::string(sectionWord) + " N" + std::to_string(i) + ":0:0:0 \\par ";
  }
  t += "[SECTION] \\par\\par ";
  t += separator + " \\par ";
  for (int i = 0; i < v.questions; ++i) {
    t += "[QUE] \\par[DETAIL] 000000000:0:1 [DETAIL] \\par\\par\\par [QUE] \\par";
    t += separator + " \\par";
  }
  t += " }";
  return t;
}

OperationResult createProject(const std::string& projectsFolder, const NewProjectValues& v,
                              const InterfaceTexts& texts) {
  if (text::trim(v.title).empty()) return {false, texts.at(GeneratorMsg::NoTestName), {}};
  if (text::trim(v.fileName).empty()) return {false, texts.at(GeneratorMsg::NoFileName), {}};
  const std::optional<std::string> name = plainName(v.fileName);
  if (!name) return {false, refusedName(v.fileName, texts), {}};
  const std::string file = projectsFolder + *name + ".RTF";
  if (hasProject(projectsFolder, *name)) return {false, file + " " + texts.at(GeneratorMsg::AlreadyExists), {}};
  if (const sys::Status written = sys::writeWholeFile(file, newProjectText(v, texts.at(NounText::Section))); !written)
    return {false, frame::withRefusal(std::string(kWriteError) + file, written), {}};
  OperationResult r{true, {}, *name};
  const std::string media = withoutSlash(mediaFolderOf(file));
  if (const sys::Status made = sys::makeFolder(media); !made) r.message = frame::withRefusal(std::string(kFolderError) + media, made);
  return r;
}

OperationResult deleteProject(const std::string& projectFile) {
  const std::string media = mediaFolderOf(projectFile);
  std::vector<std::string> failed;
  // The media folder is reached without following a link: a link put in
  // its place leads to files that are not the project's, and stays.
  const testfiles::MediaFolder held = testfiles::openMediaFolder(media);
  if (held.ok()) {
    for (const std::string& entry : sortedEntries(held.folder)) {
      // Files and links (a link itself goes, never what it leads to); a
      // sub-folder, and whatever it holds, stays with the folder.
      if (held.folder.entryKind(entry) == sys::PlainStep::NotPlain) continue;
      if (!held.folder.remove(entry)) failed.push_back(media + sys::programName(entry));
    }
    sys::Status projects;
    const sys::HeldFolder above = sys::HeldFolder::of(sys::diskName(sys::folderOf(withoutSlash(media))), &projects);
    if (above.ok()) (void)above.removeFolder(sys::diskName(sys::baseNameOf(withoutSlash(media))));
  } else if (!held.link.empty()) {
    failed.push_back(withoutSlash(media) + "\r\n" + testfiles::linkRefusal(held.link));
  }
  OperationResult r;
  r.done = sys::eraseFile(projectFile) || !sys::fileExists(projectFile);
  if (!r.done) failed.insert(failed.begin(), projectFile);
  for (const std::string& f : failed) r.message += (r.message.empty() ? "" : "\r\n") + std::string(kEraseError) + f;
  return r;
}

OperationResult copyProject(const std::string& projectsFolder, const std::string& projectFile,
                            std::string_view typedName, const InterfaceTexts& texts) {
  if (text::trim(typedName).empty()) return {};
  const std::optional<std::string> name = plainName(typedName);
  if (!name) return {false, refusedName(typedName, texts), {}};
  const std::string extension = projectFile.size() >= 3 ? projectFile.substr(projectFile.size() - 3) : "rtf";
  const std::string copy = projectsFolder + *name + "." + extension;
  if (sys::fileExists(copy) || hasProject(projectsFolder, *name))
    return {false, copy + " " + texts.at(GeneratorMsg::AlreadyExists), {}};
  // The copy gets its mode on its own descriptor and takes its name only
  // while the name is free: nothing is changed by name afterwards.
  if (const sys::Status copied = sys::copyFile(projectFile, copy, false); !copied)
    return {false, frame::withRefusal(std::string(kCopyError) + projectFile, copied), {}};

  OperationResult r{true, {}, *name};
  std::vector<std::string> failed;
  const std::string to = projectsFolder + *name;
  // Both media folders are reached without following a link, and each file
  // is read and written in them held open.
  const testfiles::MediaFolder toMedia = testfiles::openMediaFolder(to, true);
  if (!toMedia.ok()) {
    r.message = std::string(kFolderError) + to + (toMedia.link.empty() ? "" : "\r\n" + testfiles::linkRefusal(toMedia.link));
    return r;
  }
  const std::string from = mediaFolderOf(projectFile);
  const testfiles::MediaFolder fromMedia = testfiles::openMediaFolder(from);
  if (!fromMedia.link.empty()) failed.push_back(withoutSlash(from) + "\r\n" + testfiles::linkRefusal(fromMedia.link));
  for (const std::string& entry : sortedEntries(fromMedia.folder)) {
    // Only files that are what their entry names: a link could lead out of the folder.
    if (fromMedia.folder.entryKind(entry) != sys::PlainStep::Ok) continue;
    // The copy keeps the file's rights, the group's too in a shared folder.
    if (const sys::Status copied = toMedia.folder.copyFrom(fromMedia.folder, entry, false); !copied)
      failed.push_back(frame::withRefusal(from + sys::programName(entry), copied));
  }
  for (const std::string& f : failed) r.message += (r.message.empty() ? "" : "\r\n") + std::string(kCopyError) + f;
  return r;
}

}  // namespace velmora::edition51::editor
