// The editor's list of projects: the folders of the projects folder that the
// editor offers.
#pragma once
#include <string>
#include <vector>

namespace velmora::edition61 {

// Names (windows-1251) of the entries of `pathProject` that are folders
// carrying none of the read-only, hidden, system and archive attributes and
// whose names hold no ".", sorted as a person reads a list of names. Links
// are not followed.
std::vector<std::string> listProjects(const std::string& pathProject);

}  // namespace velmora::edition61
