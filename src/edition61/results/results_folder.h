// Where the results tables lie: the folder stored in the settings record's
// PATH_PRG with its drive or server part replaced by that of the running
// program's folder, followed by "WRK/".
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

// The results folder from the stored path (blanks at both ends removed).
// `programFolder` is the running program's folder and `programMount` the
// mount point of the file system holding it (the Linux drive).
// - Both Windows paths: a differing prefix of the stored path is replaced by
//   the program's, as a Windows station does.
// - A Windows path read here: its drive ("X:") or share ("\\server\share")
//   is the file system the program folder lies on, so it is replaced by the
//   mount point and the backslashes become "/".
// - A path of this system: used as stored.
std::string resultsFolderPath(std::string_view stored, std::string_view programFolder,
                              std::string_view programMount);
// CREATEPATHREG: turns the stored results folder into a path of this system.
std::string CREATEPATHREG(std::string_view stored, std::string_view programFolder,
                          std::string_view programMount);

// The mount point of the file system that holds `folder`.
fs::path mountPointOf(const fs::path& folder);

// CREATEPATHREG for the running program (`stored` in windows-1251, as the
// settings record holds it), then its "WRK" folder found without regard to case.
fs::path resultsTablesFolder(std::string_view stored, const fs::path& programFolder);

}  // namespace velmora::edition61
