/*
 * Turns the settings record's PATH_PRG text into the folder that holds the results tables.
 * resultsFolderPath works on windows-1251 text alone, splitting a Windows path into a volume part
 * and a rest. resultsFolder adds two disk checks: an lstat test that sends a vanished laid-out
 * folder back to the program folder, and a stat walk that finds the mount point. It converts texts
 * between UTF-8 and windows-1251 on each side of resultsFolderPath.
 */
#include "edition61/results/results_folder.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/text/cp1251.h"
#include "platform/text/strings.h"
#include "platform/sys/files.h"

namespace velmora::edition61 {

namespace {

// A path counts as Windows when ":\" or "\\" appears anywhere in it, not only at its start.
bool isWindowsPath(std::string_view p) {
  return p.find(":\\") != std::string_view::npos || p.find("\\\\") != std::string_view::npos;
}

// "\\server\share" of a network path, the drive of a local one.
std::string windowsVolume(std::string_view p) {
  if (p.find(":\\") != std::string_view::npos) return std::string(p.substr(0, 2));
  const std::size_t at = p.find("\\\\");
  std::size_t slashes = 0;
  for (std::size_t i = at; i < p.size(); ++i)
    if (p[i] == '\\' && ++slashes == 4) return std::string(p.substr(0, i));
  return std::string(p);
}

std::string withSlash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

}  // namespace

std::string pathPrefix(std::string_view path) {
  // The drive is the first two characters: "D:\VELMORA\" gives "D:".
  if (path.find(":\\") != std::string_view::npos) return std::string(path.substr(0, 2));
  if (path.find("\\\\") == std::string_view::npos) return {};
  // Counting starts at the path's start and stops at the third backslash, so "\\srv\share\x" gives
  // "\\srv", without the share that windowsVolume keeps.
  std::size_t slashes = 0;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (path[i] == '\\' && ++slashes == 3) return std::string(path.substr(0, i));
  return std::string(path);
}

// PREFPATH: gives the drive or server prefix of a Windows path.
std::string PREFPATH(std::string_view path) { return pathPrefix(path); }

std::string resultsFolderPath(std::string_view storedRaw, std::string_view programFolder,
                              std::string_view programMount) {
  const std::string stored = text::trimAll(storedRaw);
  if (stored.empty()) return std::string(programFolder);
  // A relative path is joined under the program folder: "data" with "/opt/prog" gives
  // "/opt/prog/data".
  if (!isWindowsPath(stored)) return stored[0] == '/' ? stored : withSlash(std::string(programFolder)) + stored;
  if (isWindowsPath(programFolder)) {
    const std::string p1 = pathPrefix(stored), p2 = pathPrefix(programFolder);
    if (p1.empty() || p2.empty() || p1 == p2) return stored;
    // Every occurrence of p1 is replaced: "D:\VELMORA\" with program folder "E:\PRG" gives
    // "E:\VELMORA\".
    return text::replaceAll(stored, p1, p2);
  }
  // With "D:\VELMORA\" and mount "/mnt/data/", rest becomes "/VELMORA/", the mount loses its
  // closing slash, and the result is "/mnt/data/VELMORA/".
  const std::string rest = text::replaceAll(stored.substr(windowsVolume(stored).size()), "\\", "/");
  std::string mount(programMount);
  while (!mount.empty() && mount.back() == '/') mount.pop_back();
  return mount + (rest.empty() || rest[0] != '/' ? "/" : "") + rest;
}

// CREATEPATHREG: turns the stored results folder into a path of this system.
std::string CREATEPATHREG(std::string_view storedRaw, std::string_view programFolder,
                          std::string_view programMount) {
  return resultsFolderPath(storedRaw, programFolder, programMount);
}

fs::path mountPointOf(const fs::path& folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(folder, ec);
  struct stat st {};
  // Any failure to resolve or stat the folder gives "/".
  if (ec || ::stat(p.c_str(), &st) != 0) return "/";
  // The walk climbs while the parent has the same device number, so it stops at the highest folder
  // of that file system. A parent that cannot be stat'ed also ends the walk.
  while (p.has_parent_path() && p.parent_path() != p) {
    struct stat up {};
    if (::stat(p.parent_path().c_str(), &up) != 0 || up.st_dev != st.st_dev) break;
    p = p.parent_path();
  }
  return p;
}

bool layoutFolderForm(std::string_view path) {
  if (path.empty() || path[0] != '/' || isWindowsPath(path)) return false;
  if (path.size() > 1 && path.back() == '/') return false;
  // "/srv/prog" passes, while "/srv/prog/" and "/srv/./prog" fail, the latter because normalising
  // changes it.
  return fs::path(path).lexically_normal().native() == path;
}

fs::path resultsFolder(std::string_view storedRaw, const fs::path& programFolder) {
  const std::string stored = text::trimAll(storedRaw);
  // The program's own folder as the disk spells it, not through windows-1251.
  if (stored.empty()) return programFolder;
  if (layoutFolderForm(stored)) {
    // Nothing at all there (not even a dangling link): the folder's old place.
    struct stat st {};
    const std::string disk = text::toUtf8(stored);
    // Only ENOENT or ENOTDIR count as nothing there. Any other error keeps the stored path, and
    // lstat makes a dangling link count as something.
    if (::lstat(disk.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return programFolder;
  }
  return text::toUtf8(resultsFolderPath(stored, text::fromUtf8(programFolder.string()),
                                        text::fromUtf8(mountPointOf(programFolder).string())));
}

fs::path resultsTablesFolder(std::string_view stored, const fs::path& programFolder) {
  // The closing slash is added before findNoCaseOr searches the folder for "WRK".
  return sys::disk::findNoCaseOr(withSlash(resultsFolder(stored, programFolder).string()), "WRK");
}

}  // namespace velmora::edition61
