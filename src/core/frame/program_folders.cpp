#include "core/frame/program_folders.h"

#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"

namespace velmora::frame {

int deleteWorkingCopies(const std::string& workingFolder) {
  // Listed and removed in the folder held open: each name removed is one
  // seen there as a regular file, never what a link leads to.
  const sys::HeldFolder folder = sys::HeldFolder::of(sys::diskName(workingFolder), nullptr);
  int deleted = 0;
  for (const std::string& name : folder.entries()) {
    if (name.size() < 4 || text::upper(name.substr(name.size() - 4)) != ".VRD") continue;
    const sys::EntryKind kind = folder.kindOf(name);
    if (kind != sys::EntryKind::Regular && kind != sys::EntryKind::HardLinked) continue;
    if (folder.remove(name)) ++deleted;
  }
  return deleted;
}

}  // namespace velmora::frame
