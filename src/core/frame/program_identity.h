// Identity values of the program, the same at every station.
#pragma once
#include <string_view>

namespace velmora::frame {

inline constexpr std::string_view CNAMEAPP = "Velmora-KD";
inline constexpr std::string_view CVER = "6.1";
inline constexpr std::string_view FORMATTEST = "vr10~htmdb";

}  // namespace velmora::frame
