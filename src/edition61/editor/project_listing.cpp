#include "edition61/editor/project_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/sys/attributes.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"

namespace velmora::edition61 {

namespace fs = std::filesystem;

namespace {

// DOS bits that keep a folder out of the list: read-only, hidden, system, archive.
constexpr long kExcludedBits = 0x1 | 0x2 | 0x4 | 0x20;

bool offered(const fs::directory_entry& e, const std::string& name, const std::string& path) {
  std::error_code ec;
  if (e.symlink_status(ec).type() != fs::file_type::directory || ec) return false;
  if (name.find('.') != std::string::npos) return false;
  if (sys::isReadOnly(path)) return false;
  long bits = 0;
  // A file system without the attribute has no such bits to keep a folder out.
  if (const sys::Status s = sys::getDosAttributes(path, bits); !s.ok() && !s.is(sys::SysCode::Unsupported)) return false;
  return (bits & kExcludedBits) == 0;
}

}  // namespace

std::vector<std::string> listProjects(const std::string& pathProject) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(sys::diskName(pathProject), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = sys::programName(it->path().filename().string());
    if (offered(*it, name, sys::joinPath(pathProject, name))) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), text::collateLess);
  return names;
}

}  // namespace velmora::edition61
