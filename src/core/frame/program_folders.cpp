#include "core/frame/program_folders.h"

#include <filesystem>

#include "platform/text/cp1251.h"

namespace velmora::frame {

namespace fs = std::filesystem;

int deleteWorkingCopies(const std::string& workingFolder) {
  std::error_code ec;
  int deleted = 0;
  for (fs::directory_iterator it(workingFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < 4 || text::upper(name.substr(name.size() - 4)) != ".VRD") continue;
    std::error_code sec;
    if (!fs::is_regular_file(it->symlink_status(sec)) || sec) continue;
    if (fs::remove(it->path(), sec) && !sec) ++deleted;
  }
  return deleted;
}

}  // namespace velmora::frame
