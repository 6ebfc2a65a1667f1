// Escaping of two byte values (0x1A and 0x00) inside the compressed entries
// of working test files, so the entries hold neither byte.
#pragma once
#include <string>
#include <string_view>

namespace velmora::frame {

// Every byte 0x1A becomes `first`, then every byte 0x00 becomes `second`.
// MASKBINDATA.
std::string maskBytes(std::string_view data, std::string_view first, std::string_view second);

// Every occurrence of `first` becomes the byte 0x1A, then every occurrence of
// `second` becomes the byte 0x00. Gives the masked data back only when they
// held neither marker text before masking.
// UNMASKBINDATA.
std::string unmaskBytes(std::string_view data, std::string_view first, std::string_view second);

}  // namespace velmora::frame
