#include "core/common/program_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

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
  const std::pair<const std::string*, mode_t> made[] = {
      {&folders.tests, 0777}, {&folders.documents, 0777}, {&folders.projects, 0777}, {&folders.temp, 0700}};
  for (const auto& [folder, mode] : made)
    if (::chdir(folder->c_str()) != 0) ::mkdir(folder->c_str(), mode);
  [[maybe_unused]] int rc = ::chdir(folders.app.c_str());
}

}  // namespace velmora::common
