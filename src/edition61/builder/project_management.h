// Managing the projects of the editor without its window: saving the edited
// page, opening a project, creating one from the template, deleting and
// copying one. The editor passes in its list of projects and its dialogs;
// after an operation that changed the list it opens the chosen row again.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/core_texts.h"
#include "core/testfiles/project_names.h"
#include "platform/sys/status.h"

namespace velmora::edition61 {

// One row of the editor's project list: the project's name (its folder's
// name) and its folder (projects folder + name).
struct ProjectRow {
  std::string name;                // windows-1251
  std::filesystem::path folder;
};

// The editor's list of projects and the row last opened (0 = none).
struct ProjectList {
  std::filesystem::path root;      // the projects folder PROJECT
  std::vector<ProjectRow> projects;  // APROJECTS
  int openRow = 0;  // NROWPRJ: the row last opened, from 1 (0 = none)
};

// The filled new-project form.
struct NewProjectForm {
  std::string title;               // "Наименование теста"
  std::string description;         // "Текст описания теста"
  int sections = 1;                // "Количество разделов"
  int questions = 25;              // "Количество вопросов"
  bool separator = true;           // "Разделитель вопросов": "  Да"
  std::string name;                // "Имя проекта"
};

// The dialogs an operation may show; each one the window provides.
struct ProjectDialogs {
  // The new-project form; nothing when cancelled.
  std::function<std::optional<NewProjectForm>()> newProject;
  // The copy form with its title; the typed name, nothing when cancelled.
  std::function<std::optional<std::string>(std::string_view title)> copyName;
  // A message box with "Продолжить" and "Отмена": true for "Продолжить".
  std::function<bool(std::string_view text)> confirm;
  // A message box.
  std::function<void(std::string_view text)> message;
};

// The template project text of a new project (title and description as
// they go into the page).
std::string projectTemplate(std::string_view title, std::string_view description, int sections,
                            int questions, bool separator);

// Saving the edited page: the body's inner HTML with the project folder's
// "file://" prefix removed and broken tags repaired, written as the project
// file. A failure's text is the message to show: unpaired brackets are
// Refused and the file kept; a failed write carries its cause and errno.
sys::Status saveProject(const ProjectRow& project, std::string_view bodyHtml);
// PROJECTSAVE: saves the edited page as the project file.
sys::Status PROJECTSAVE(const ProjectRow& project, std::string_view bodyHtml);

// A project opened for the read-only preview.
struct OpenedProject {
  std::string text;   // the project text
  std::string label;  // title + " - " + number of questions (lblTema)
};
// The heading of a project text: title + " - " + number of questions.
std::string projectHeading(std::string_view projectText);
// The heading of the project as its file now holds it; nothing when the
// file cannot be read.
std::optional<std::string> savedProjectHeading(const ProjectRow& project);
// Opens row `row` (from 1): sets openRow and reads the project file. A file
// that is no project shows a stop box with the project's name (the row stays
// chosen). Nothing when no row is chosen or the file is unusable.
std::optional<OpenedProject> openProjectRow(ProjectList& list, int row, const ProjectDialogs& dialogs);
// PROJECTCHANGE: opens the project of the chosen row.
std::optional<OpenedProject> PROJECTCHANGE(ProjectList& list, int row, const ProjectDialogs& dialogs);

// The next three return true when they changed the list; the editor then runs
// PROJECTCHANGE on list.openRow.
bool makeNewProject(ProjectList& list, const ProjectDialogs& dialogs);
// NEWTEMA: makes a new project.
bool NEWTEMA(ProjectList& list, const ProjectDialogs& dialogs);
bool deleteChosenProject(ProjectList& list, const ProjectDialogs& dialogs);
// DELTEMA: deletes the chosen project.
bool DELTEMA(ProjectList& list, const ProjectDialogs& dialogs);
bool copyChosenProject(ProjectList& list, const ProjectDialogs& dialogs);
// COPYTEMA: copies the chosen project under a new name.
bool COPYTEMA(ProjectList& list, const ProjectDialogs& dialogs);

}  // namespace velmora::edition61
