// Identity values of the program, the same at every station.
#pragma once
#include <string_view>

namespace velmora::frame {

inline constexpr std::string_view CNAMEAPP = "Velmora-KD";
inline constexpr std::string_view CVER = "6.1";
inline constexpr std::string_view FORMATTEST = "vr10~htmdb";
// The desktop launchers' icon, a picture the layout puts in the program folder.
inline constexpr std::string_view ICONFILE = "Velmora.png";

}  // namespace velmora::frame
