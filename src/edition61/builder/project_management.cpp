/*
 * Keeps the list of projects under one root folder and the files behind it. It makes a project
 * from a generated template page, saves the edited page back as the compressed project file, opens
 * a row to read its text and heading, and deletes or copies the chosen project's folder. The
 * list's 1-based openRow, 0 for none, is the shared state: opening sets it, adding points it at
 * the new last row, deletion resets it, and delete and copy act on it. Folder changes go through
 * folders held open under the root, and dialogs come in through ProjectDialogs.
 */
#include "edition61/builder/project_management.h"

#include <system_error>

#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/frame/refusals.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"
#include "edition61/builder/project_file.h"
#include "core/testfiles/project_text.h"

namespace velmora::edition61 {

using testfiles::bracketMismatchMessage;
using testfiles::countQueTags;
using testfiles::kPlainText;
using testfiles::kProjectExtension;
using testfiles::plainProjectName;
using testfiles::ProjectRead;
using testfiles::readProjectFile;
using testfiles::refusedNameMessage;
using testfiles::repairTags;
using testfiles::TAG_HEADER;
using testfiles::TagRepair;
using testfiles::textBetweenTags;
using testfiles::writeProjectFile;

namespace fs = std::filesystem;
using namespace velmora::text::literals;

// Builds the starting page: the header, the description, an empty result block, the section list,
// and `questions` question blocks, each a pair of [QUE] tags around a default [DETAIL] line. For
// example, sections=3 gives descriptors 1 to 3 named "Раздел N1" to "Раздел N3", and sections=1 or
// 0 gives one section named after the title.
std::string projectTemplate(std::string_view title, std::string_view description, int sections,
                            int questions, bool separator) {
  std::string t = "[HEADER] " + std::string(title) + " [HEADER]  <BR><BR>";
  t += "[DESCR] <BR> " + std::string(description) + " <BR> [DESCR] <BR><BR>";
  t += "[RESULT] <BR><BR> [RESULT] <BR><BR>";
  // Each section descriptor ends with "*", as the builder and the question
  // insertion split the list.
  if (sections < 2) {
    t += "[SECTION] <BR> 1:" + std::string(title) + ":0:0:0* <BR> ";
  } else {
    t += "[SECTION] <BR> ";
    for (int i = 1; i <= sections; ++i)
      t += std::to_string(i) + std::string(": Раздел N"_w) + std::to_string(i) + ":0:0:0* <BR> ";
  }
  t += "[SECTION] <BR><HR> ";
  // A negative `questions` writes no question blocks.
  for (int i = 0; i < questions; ++i) {
    t += "[QUE] <BR>[DETAIL] 000000000:0:1 [DETAIL] <BR><BR><BR> [QUE] <BR>";
    if (separator) t += "<HR>";
  }
  return t;
}

namespace {

// Gives <folder>/<name>.bht. The extension is appended to the name, so a dot already in the name
// is kept.
fs::path projectFile(const ProjectRow& row) {
  fs::path p = row.folder / sys::Path::fromText(row.name);
  p += std::string(kProjectExtension);
  return p;
}

// Rows are 1-based, so row 1 is projects[0]; 0 and any row past the end are invalid.
bool validRow(const ProjectList& list, int row) {
  return row >= 1 && static_cast<std::size_t>(row) <= list.projects.size();
}

// Whether `p` exists in any form (a dangling link counts).
bool anythingAt(const fs::path& p) {
  // symlink_status does not follow a final link, so a dangling link still counts as taken. An
  // error reading the status counts as nothing there.
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Folder text as the messages show it, with a closing "/".
std::string folderText(const fs::path& p) { return sys::Path(p).text() + "/"; }

bool holdsBracket(std::string_view s) {
  return s.find('[') != std::string_view::npos || s.find(']') != std::string_view::npos;
}

// Appends the project under the root and makes it the open row, now the last one.
void add(ProjectList& list, const std::string& name) {
  list.projects.push_back({name, list.root / sys::Path::fromText(name)});
  list.openRow = static_cast<int>(list.projects.size());
}

}  // namespace

sys::Status saveProject(const ProjectRow& project, std::string_view bodyHtml) {
  // Pictures inserted from the project folder are referenced by bare names.
  std::string prefix = "file://" + folderText(project.folder);
  std::string html = text::replaceAll(bodyHtml, prefix, "");
  TagRepair repaired = repairTags(html);
  if (!repaired.ok) return sys::Status::failure(sys::SysCode::Refused, std::string(bracketMismatchMessage()));
  sys::Status written = writeProjectFile(project.folder / sys::Path::fromText(project.name), repaired.text);
  if (!written) written.text = std::string("Ошибка записи файла "_w) + sys::Path(projectFile(project)).text();
  return written;
}

// PROJECTSAVE: saves the edited page as the project file.
sys::Status PROJECTSAVE(const ProjectRow& project, std::string_view bodyHtml) {
  return saveProject(project, bodyHtml);
}

std::string projectHeading(std::string_view projectText) {
  std::size_t tags = countQueTags(projectText);
  // An odd count means one [QUE] tag has no partner, so five tags give "2.5".
  std::string count = std::to_string(tags / 2) + (tags % 2 ? ".5" : "");
  return textBetweenTags(TAG_HEADER, projectText, kPlainText) + " - " + count;
}

std::optional<std::string> savedProjectHeading(const ProjectRow& project) {
  ProjectRead read = readProjectFile(projectFile(project));
  if (!read.ok()) return std::nullopt;
  return projectHeading(read.text);
}

std::optional<OpenedProject> openProjectRow(ProjectList& list, int row, const ProjectDialogs& dialogs) {
  // openRow is set before the file is read, so a row whose file cannot be read stays chosen; an
  // invalid row clears it to 0.
  list.openRow = validRow(list, row) ? row : 0;
  if (list.openRow == 0) return std::nullopt;
  const ProjectRow& project = list.projects[static_cast<std::size_t>(row - 1)];
  ProjectRead read = readProjectFile(projectFile(project));
  if (!read.ok()) {
    if (dialogs.message) dialogs.message(project.name);
    return std::nullopt;
  }
  OpenedProject opened;
  opened.label = projectHeading(read.text);
  opened.text = std::move(read.text);
  return opened;
}

// PROJECTCHANGE: opens the project of the chosen row.
std::optional<OpenedProject> PROJECTCHANGE(ProjectList& list, int row, const ProjectDialogs& dialogs) {
  return openProjectRow(list, row, dialogs);
}

// The checks run in order: a form was given, the title is present, the project name is present,
// plainProjectName accepts it, there are no brackets, and nothing stands at the folder. Only then
// is the folder made and the template written.
bool makeNewProject(ProjectList& list, const ProjectDialogs& dialogs) {
  std::optional<NewProjectForm> form = dialogs.newProject ? dialogs.newProject() : std::nullopt;
  if (!form) return false;
  std::string title = text::trim(form->title);
  std::string description = text::trim(form->description);
  if (title.empty()) {
    dialogs.message("Отсутствует наименование теста"_w);
    return false;
  }
  if (text::trim(form->name).empty()) {
    dialogs.message("Отсутствует наименование проекта"_w);
    return false;
  }
  std::optional<std::string> name = plainProjectName(form->name);
  if (!name) {
    dialogs.message(refusedNameMessage(form->name, frame::coreTexts61()));
    return false;
  }
  // The brackets would make tags of the template's text.
  if (holdsBracket(title) || holdsBracket(description)) {
    dialogs.message("Наименование и описание теста не могут содержать [ ]"_w);
    return false;
  }
  fs::path folder = list.root / sys::Path::fromText(*name);
  if (anythingAt(folder)) {
    dialogs.message(*name + " " + std::string("уже существует"_w));
    return false;
  }
  sys::Status held;
  // A root that cannot be held open skips makeFolder, and the message carries the cause from
  // `held`.
  const sys::HeldFolder root = sys::HeldFolder::of(list.root.string(), &held);
  if (held) held = root.makeFolder(folder.filename().string());
  if (!held) {
    dialogs.message(frame::withRefusal(std::string("Ошибка создания папки "_w) + folderText(folder), held));
    return false;
  }
  // The title and the description are HTML-escaped, line breaks in the description become <BR>,
  // and a negative question count becomes 0.
  std::string page = projectTemplate(
      text::htmlEscape(title), text::replaceAll(text::htmlEscape(description), "\r\n", " <BR>"),
      form->sections, form->questions < 0 ? 0 : form->questions, form->separator);
  if (const sys::Status written = writeProjectFile(folder / sys::Path::fromText(*name), page); !written) {
    (void)root.removeFolder(folder.filename().string());  // an empty folder goes with the failed write
    dialogs.message(frame::withRefusal(std::string("Ошибка записи файла "_w) + folderText(folder), written));
    return false;
  }
  // The project joins the list only after its folder and file both exist.
  add(list, *name);
  return true;
}

// NEWTEMA: makes a new project.
bool NEWTEMA(ProjectList& list, const ProjectDialogs& dialogs) { return makeNewProject(list, dialogs); }

bool deleteChosenProject(ProjectList& list, const ProjectDialogs& dialogs) {
  if (!validRow(list, list.openRow)) return false;
  std::size_t index = static_cast<std::size_t>(list.openRow - 1);
  std::string name = list.projects[index].name;
  // The stored name must equal its own plain form, so a name that plainProjectName would change or
  // refuse never builds a path for deletion.
  std::optional<std::string> plain = plainProjectName(name);
  if (!plain || *plain != name) {
    dialogs.message(refusedNameMessage(name, frame::coreTexts61()));
    return false;
  }
  if (!dialogs.confirm(std::string("Удалить проект "_w) + name)) return false;

  // Only the plain files of the project's own folder go, reached without
  // following a link: a folder that is a link stays, and so does what it
  // leads to; a folder holding anything else keeps what is not a plain file.
  fs::path folder = list.root / sys::Path::fromText(name);
  const sys::HeldFolder root = sys::HeldFolder::of(list.root.string(), nullptr);
  // If the project folder cannot be held open, nothing is removed on disk, but the row still
  // leaves the list.
  if (const sys::HeldFolder project = root.child(folder.filename().string()); project.ok()) {
    for (const std::string& entry : project.entries()) {
      const sys::EntryKind kind = project.kindOf(entry);
      // Regular files, hard-linked files and the links themselves go; other entries stay. The
      // result of removeFolder is ignored, so a folder that cannot go stays on disk while its row
      // leaves the list.
      if (kind == sys::EntryKind::Regular || kind == sys::EntryKind::HardLinked || kind == sys::EntryKind::Link)
        (void)project.remove(entry);
    }
    (void)root.removeFolder(folder.filename().string());
  }
  list.projects.erase(list.projects.begin() + static_cast<std::ptrdiff_t>(index));
  // After a deletion the first row is chosen, or none when the list is empty.
  list.openRow = list.projects.empty() ? 0 : 1;
  return true;
}

// DELTEMA: deletes the chosen project.
bool DELTEMA(ProjectList& list, const ProjectDialogs& dialogs) { return deleteChosenProject(list, dialogs); }

bool copyChosenProject(ProjectList& list, const ProjectDialogs& dialogs) {
  if (!validRow(list, list.openRow)) return false;
  std::string oldName = list.projects[static_cast<std::size_t>(list.openRow - 1)].name;
  std::optional<std::string> plainOld = plainProjectName(oldName);
  if (!plainOld || *plainOld != oldName) {
    dialogs.message(refusedNameMessage(oldName, frame::coreTexts61()));
    return false;
  }
  std::optional<std::string> typed = dialogs.copyName(std::string("Копировать проект:  "_w) + oldName);
  if (!typed || text::trim(*typed).empty()) return false;
  // The new project takes the plain form of the typed name, which may differ from what was typed.
  std::optional<std::string> newName = plainProjectName(*typed);
  if (!newName) {
    dialogs.message(refusedNameMessage(*typed, frame::coreTexts61()));
    return false;
  }
  fs::path from = list.root / sys::Path::fromText(oldName);
  fs::path to = list.root / sys::Path::fromText(*newName);
  // The copy is refused when anything stands at the target, even a dangling link.
  if (anythingAt(to)) {
    dialogs.message(folderText(to) + " " + std::string("уже существует"_w));
    return false;
  }
  // Both folders are held open, reached without following a link: each
  // plain file of the old one is read there and made anew in the new one,
  // which no name another user puts there can lead elsewhere.
  sys::Status held;
  const sys::HeldFolder root = sys::HeldFolder::of(list.root.string(), &held);
  sys::HeldFolder copy;
  // makeFolder hands the new folder back already held open in `copy`.
  if (held) held = root.makeFolder(to.filename().string(), &copy);
  if (!held) {
    dialogs.message(frame::withRefusal(std::string("Ошибка создания папки "_w) + folderText(to), held));
    return false;
  }
  // Only regular entries are copied, so hard-linked files, links and subfolders are left out. If
  // the old folder cannot be held open, the new folder stays empty, yet the row is still added.
  if (const sys::HeldFolder original = root.child(from.filename().string()); original.ok()) {
    for (const std::string& entry : original.entries())
      if (original.kindOf(entry) == sys::EntryKind::Regular) (void)copy.copyFrom(original, entry, false);
  }
  // The copied project file is renamed to match the new name, so old.bht becomes new.bht; the
  // result of the rename is ignored.
  fs::path oldFile = sys::Path::fromText(oldName);
  oldFile += std::string(kProjectExtension);
  fs::path newFile = sys::Path::fromText(*newName);
  newFile += std::string(kProjectExtension);
  (void)copy.rename(oldFile.string(), newFile.string());
  // The copy becomes the open row, as a new project does.
  add(list, *newName);
  return true;
}

// COPYTEMA: copies the chosen project under a new name.
bool COPYTEMA(ProjectList& list, const ProjectDialogs& dialogs) { return copyChosenProject(list, dialogs); }

}  // namespace velmora::edition61
