// The folders of a program folder as both editions lay them out: the folder
// of the running program, its tests, documents, projects and work-table
// folders, and the station's private working folder. Each edition copies
// them into its own program-wide state under its own names.
#pragma once
#include <string>
#include <string_view>

namespace velmora::common {

struct ProgramFolders {
  std::string app;        // the program file's folder, without a trailing "/" ("/" for the root)
  std::string tests;      // app + "/TESTS/"
  std::string documents;  // app + "/DOCUM/"
  std::string projects;   // app + "/PROJECT/"
  std::string work;       // app + "/WRK/" (edition 6.1's tables)
  std::string temp;       // the station's working folder, ending with "/"

  // A file right in the program folder: app + "/" + name ("/" + name for
  // the root).
  std::string file(std::string_view name) const;
};

// The folder part of a program file's path, without a trailing "/" ("." for
// a bare name, "/" for the root).
std::string programFolderOf(std::string_view programFile);

// The folders for the program file `programFile` and the station's working
// folder `workingFolder` (ending in "/" or not).
ProgramFolders programFolders(std::string_view programFile, std::string_view workingFolder);

// The names under which an edition's program-wide state keeps the folders
// that differ between the editions; both keep appFolder, documentsFolder,
// projectsFolder and tempFolder.
template <class State>
struct FolderNames {
  std::string State::*tests;         // the tests folder
  std::string State::*work = nullptr;  // the work tables' folder; none when null
};

// Puts `folders` into an edition's state under its names.
template <class State>
void putProgramFolders(State& st, const ProgramFolders& folders, const FolderNames<State>& names) {
  st.appFolder = folders.app;
  st.*names.tests = folders.tests;
  st.documentsFolder = folders.documents;
  st.projectsFolder = folders.projects;
  if (names.work) st.*names.work = folders.work;
  st.tempFolder = folders.temp;
}

// The folders an edition's state holds.
template <class State>
ProgramFolders programFoldersOf(const State& st, const FolderNames<State>& names) {
  return {.app = st.appFolder,
          .tests = st.*names.tests,
          .documents = st.documentsFolder,
          .projects = st.projectsFolder,
          .work = names.work ? st.*names.work : std::string(),
          .temp = st.tempFolder};
}

// Guards the program folder (sys::guardFolder: below it no file work of the
// program follows a link), makes the tests, documents, projects and working
// folders where they are missing (one level each, from the program folder's
// descriptor; the work-table folder is never made; the working folder
// private to the user) and enters the program folder. Failures are not
// reported: later file work fails where it happens.
void makeProgramFolders(const ProgramFolders& folders);

}  // namespace velmora::common
