#include "core/common/program_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"
#include "platform/sys/work_folder.h"

namespace velmora::common {

std::string ProgramFolders::file(std::string_view name) const {
  return (app == "/" ? "" : app) + "/" + std::string(name);
}

std::string programFolderOf(std::string_view programFile) {
  std::string folder(programFile);
  const auto slash = folder.rfind('/');
  if (slash == std::string::npos) return ".";
  folder.resize(slash);
  return folder.empty() ? "/" : folder;
}

ProgramFolders programFolders(std::string_view programFile, std::string_view workingFolder) {
  ProgramFolders f;
  f.app = programFolderOf(programFile);
  f.tests = f.file("TESTS/");
  f.documents = f.file("DOCUM/");
  f.projects = f.file("PROJECT/");
  f.work = f.file("WRK/");
  f.temp = std::string(workingFolder);
  if (f.temp.empty() || f.temp.back() != '/') f.temp += '/';
  return f;
}

void makeProgramFolders(const ProgramFolders& folders) {
  // Other users may write into the program folder: below it the program
  // follows no link, whatever it writes (platform/sys/held_folder.h).
  sys::guardFolder(sys::diskName(folders.app));
  // Each folder is made from the program folder's descriptor, with the
  // rights of a folder the stations share where the program folder is one.
  for (const std::string* folder : {&folders.tests, &folders.documents, &folders.projects})
    (void)sys::HeldFolder::of(sys::diskName(*folder), nullptr, true);  // a folder that cannot be made is told where it is used
  // The working folder is made and proved this user's private one
  // (sys::WorkFolder) before the program gets here; one gone meanwhile is
  // made again as one (from its folder's descriptor, never through a link).
  if (::chdir(folders.temp.c_str()) != 0 && folders.temp.size() > 1) {
    const std::string temp = folders.temp.substr(0, folders.temp.size() - 1);
    std::string made;
    (void)sys::privateFolder(sys::folderOf(temp), sys::baseNameOf(temp), made);  // told where it is used
  }
  [[maybe_unused]] int rc = ::chdir(folders.app.c_str());
}

}  // namespace velmora::common
