// The toolkit's dialog for choosing a file to open.
#pragma once
#include <optional>
#include <string>

namespace velmora::gui {

// A file chosen in the open dialog (a modal observer answers it as "FileOpen").
std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& folder,
                                          const std::string& filter);

}  // namespace velmora::gui
