// "Справка": the help file beside the program, opened with the program the
// desktop has for it; when it is missing or nothing opens it, a message box
// says so, naming the file.
#pragma once
#include <string>
#include <string_view>

namespace velmora::frame {

inline constexpr std::string_view HELPFILE = "Velmora.chm";

// Opens `programFolder`/Velmora.chm; a failure is shown in a box titled
// `title`. True when the help opened.
bool openHelpFile(std::string_view title, const std::string& programFolder);

}  // namespace velmora::frame
