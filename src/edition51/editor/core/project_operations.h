// The project operations of the classic editor window without the window:
// the project list of the projects folder, a new project from the form's
// values, deleting a project with its media folder and copying one. Every
// file is written by a temporary file renamed over the target, and every
// copy or erasure that fails is reported, never passed over.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edition51/frame/text_tables.h"

namespace velmora::edition51::editor {

// Messages of failed file operations, followed by the file's path.
inline constexpr std::string_view kWriteError = "Error when writing file ";
inline constexpr std::string_view kCopyError = "Error when copying file ";
inline constexpr std::string_view kEraseError = "Error when deleting file ";
inline constexpr std::string_view kFolderError = "Error when creating folder ";

// The base names (up to the last ".") of the "*.rtf" files of the folder,
// found without regard to case of the extension, sorted by byte.
std::vector<std::string> listProjects(const std::string& projectsFolder);

// The file of project `name`: its "*.rtf" file found without regard to the
// case of the name and extension (a new project is written ".RTF"), else
// the name + ".rtf".
std::string projectFileOf(const std::string& projectsFolder, std::string_view name);

// An operation's outcome: done, or refused / failed with the message to show.
struct OperationResult {
  bool done = false;
  std::string message;  // what to show; may be set when done (a part that failed)
  std::string project;  // the project's name in the list (the new one, or the one removed)
};

// The values of the new-project form.
struct NewProjectValues {
  std::string title;
  std::string description;
  int sections = 1;
  int questions = 25;
  std::string separator = "-";
  std::string fileName;
};

// The RTF text of a new project.
std::string newProjectText(const NewProjectValues& v, std::string_view sectionWord);

// Writes PROJECT/<name>.RTF and makes its media folder. Refused with the
// table's message for an empty title or file name, the 6.1 message for a
// name that is no plain name, and "<path> уже существует" when a project of
// that name (in any case of the extension) is there.
OperationResult createProject(const std::string& projectsFolder, const NewProjectValues& v,
                              const InterfaceTexts& texts);

// Erases the files of the project's media folder, the folder and the
// project file. What could not be erased is named in the message; the
// project counts as removed when its file is gone.
OperationResult deleteProject(const std::string& projectFile);

// Copies the project file to PROJECT/<name> + its extension and the files
// of its media folder into PROJECT/<name>/. Refused for an empty name
// (done false, empty message), for a name that is no plain name, and when
// the copy exists; a media file that failed to copy is named in the message.
OperationResult copyProject(const std::string& projectsFolder, const std::string& projectFile,
                            std::string_view typedName, const InterfaceTexts& texts);

// The name's check, as the other edition makes it: the trimmed name, or
// nothing when it is empty or holds separators, ":", "." or control
// characters.
std::optional<std::string> plainName(std::string_view typed);
// The message refusing such a name, in the edition's words.
std::string refusedName(std::string_view typed, const InterfaceTexts& texts);

}  // namespace velmora::edition51::editor
