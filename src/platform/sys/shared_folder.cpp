/*
 * Supplies the group-rights mode helper and makeNewFolder, which holds the path's parent through
 * HeldFolder::ofFile and has it make the last name.
 */
#include "platform/sys/shared_folder.h"

#include <sys/stat.h>

#include "platform/sys/held_folder.h"

namespace velmora::sys::disk {

// For example, 0644 becomes 0664, and 0700 becomes 0770.
mode_t withGroupRights(mode_t mode) { return mode | ((mode & S_IRWXU) >> 3); }

Status makeNewFolder(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  std::string name;
  Status held;
  const HeldFolder folder = HeldFolder::ofFile(p, name, &held);
  if (!folder.ok()) return held;
  return folder.makeFolder(name);
}

}  // namespace velmora::sys::disk
