// A short fixed-length digest of some bytes, for names that must tell
// things apart without carrying them whole (a program file's path, a
// machine). Not a protection against anyone who chooses the bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::sys {

// 16 lowercase hex digits: the 64-bit FNV-1a hash of `bytes`.
inline std::string hexDigest(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = kHex[h & 15];
  return out;
}

}  // namespace velmora::sys
