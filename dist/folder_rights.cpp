#include "folder_rights.h"

#include <string>

#include "edition51/frame/installation.h"
#include "edition51/frame/settings_line.h"
#include "edition51/results/results_tables.h"
#include "edition51/testfiles/test_builder.h"
#include "edition61/builder/builder.h"
#include "platform/text/cp1251.h"

namespace velmora::layout {

namespace {

// The files at the top that taking a test writes, and those that saving the
// settings and building write.
const std::string_view kTakersFiles[] = {edition51::kRunTableFile, edition51::kAnswerTableFile};
const std::string_view kAuthorsFiles[] = {edition51::kSettingsFile, edition61::kBuildLogFile, edition51::kBuildLogFile};
// The other files at the top that the programs read and a layout makes
// while it is not yet root's.
const std::string_view kRootsFiles[] = {edition51::kInstallationFile};
// The tables of WRK that taking a test writes: the day's attempts and the
// results.
const std::string_view kTakersTables[] = {"TSTDAY.dbf", "test1.dbf", "test2.dbf"};

bool sameNoCase(std::string_view a, std::string_view b) { return text::upper(a) == text::upper(b); }

// The programs find these files without regard to case.
bool isOneOf(std::string_view name, const auto& names) {
  for (std::string_view n : names)
    if (sameNoCase(name, n)) return true;
  return false;
}

}  // namespace

Rights programFolderRights(const Groups& groups) { return {0, groups.stations, 02755}; }

Rights topFileRights(const Groups& groups, std::string_view name, mode_t mode) {
  if (isOneOf(name, kTakersFiles)) return {0, groups.stations, 0664};
  if (isOneOf(name, kAuthorsFiles)) return {0, groups.authors, 0664};
  return {0, 0, (mode & 0755) | 0444};
}

AtTop atTop(std::string_view name, const struct stat& st) {
  const bool known = isOneOf(name, kTakersFiles) || isOneOf(name, kAuthorsFiles) || isOneOf(name, kRootsFiles);
  const bool oneFile = S_ISREG(st.st_mode) && st.st_nlink == 1;
  if (known) return oneFile ? AtTop::Give : AtTop::LeaveNamed;
  if (oneFile && st.st_uid == 0) return AtTop::Give;
  if (S_ISDIR(st.st_mode) && st.st_uid == 0 && (st.st_mode & 0077) == 0) return AtTop::Keep;
  return AtTop::SetAside;
}

std::optional<Part> laidOutFolder(const Groups& groups, std::string_view path) {
  const Part authors{groups.authors, groups.withPupils()};
  if (path == "WRK" || path == "DOCUM" || path == "TESTS" || path == "PROJECT") return authors;
  // The protocols: every test taken writes them.
  if (path == "DOCUM/STD" || path == "DOCUM/TST") return Part{groups.stations, false};
  return std::nullopt;
}

Rights laidOutFolderRights(const Part& part) { return {0, part.group, 02775}; }

Part partOfFile(const Groups& groups, const Part& part, std::string_view folder, std::string_view name) {
  if (folder == "WRK")
    for (std::string_view table : kTakersTables)
      if (sameNoCase(name, table)) return Part{groups.stations, false};
  return part;
}

Rights entryRights(const Part& part, const struct stat& st) {
  // Where there are pupils, nothing in the authors' part stays a pupil's
  // own (its owner could write it whatever its group); authors write
  // through the group.
  const uid_t owner = part.pupilsRead ? 0 : kKeepOwner;
  // Never a write right for others, whatever the maker's file mask left.
  if (S_ISDIR(st.st_mode)) return {owner, part.group, (st.st_mode & 01775) | 02770 | (part.pupilsRead ? 0005 : 0)};
  mode_t mode = st.st_mode & 0775;
  mode |= (mode & 0222) != 0 ? 0660 : 0440;
  if (part.pupilsRead) mode |= 0004;
  return {owner, part.group, mode};
}

}  // namespace velmora::layout
