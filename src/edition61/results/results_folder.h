// Where the results tables lie: the folder the settings record's PATH_PRG
// names, read by the rule below, followed by "WRK/".
//
// PATH_PRG (blanks at both ends removed) is read as follows:
// - blank: the program's own folder. A folder laid out here leaves it blank,
//   so it records into its own WRK wherever it is copied or moved.
// - a Windows path (it holds ":\" or "\\"), as a Windows station stores it:
//   its drive or server part is replaced by that of the program's folder (a
//   Windows program folder), or by the mount point of the file system that
//   holds the program's folder, the backslashes becoming "/".
// - a relative path of this system: that path under the program's folder.
// - an absolute path of this system: as stored, the administrator's choice,
//   whenever anything is there (or whether something is there cannot be
//   told); its WRK folder must then be entered, or recording is switched
//   off. Only when nothing at all is there and the path is written as older
//   layouts wrote the folder they laid out (the normal form without a
//   closing "/") is it read as the program's own folder: the folder was
//   laid out there and has been copied or moved since, and its results
//   belong in the copy, not nowhere for every station. An administrator's
//   results folder is written with its closing "/", as Windows stations
//   write theirs ("D:\VELMORA\"), and keeps the rule of a folder that
//   cannot be entered.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::edition61 {

namespace fs = std::filesystem;

// The prefix of a Windows path: a drive letter and colon when it holds ":\",
// otherwise for a network path "\\server"; "" when it has neither.
std::string pathPrefix(std::string_view path);
// PREFPATH: gives the drive or server prefix of a Windows path.
std::string PREFPATH(std::string_view path);

// The results folder from the stored path by the text alone: blank, Windows
// and relative paths as the rule above says, an absolute path of this
// system as stored. `programFolder` is the running program's folder and
// `programMount` the mount point of the file system holding it.
std::string resultsFolderPath(std::string_view stored, std::string_view programFolder,
                              std::string_view programMount);
// CREATEPATHREG: turns the stored results folder into a path of this system.
std::string CREATEPATHREG(std::string_view stored, std::string_view programFolder,
                          std::string_view programMount);

// Whether an absolute path of this system is written as older layouts wrote
// the folder they laid out: in normal form, without a closing "/".
bool layoutFolderForm(std::string_view path);

// The mount point of the file system that holds `folder`.
fs::path mountPointOf(const fs::path& folder);

// The results folder of the running program by the whole rule above
// (`stored` in windows-1251, as the settings record holds it; the result
// as the disk spells it).
fs::path resultsFolder(std::string_view stored, const fs::path& programFolder);
// Its "WRK" folder, found without regard to case.
fs::path resultsTablesFolder(std::string_view stored, const fs::path& programFolder);

}  // namespace velmora::edition61
