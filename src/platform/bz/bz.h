// bzip2 of whole buffers: one bare stream at block size 9 and work factor 0
// (so every stream begins "BZh9"). Results are bzip2's own codes: 0 is
// success, negative values are its error codes.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::bz {

inline constexpr int kOk = 0;
inline constexpr int kDataError = -4;        // BZ_DATA_ERROR
inline constexpr int kDataErrorMagic = -5;   // BZ_DATA_ERROR_MAGIC
inline constexpr int kUnexpectedEof = -7;    // BZ_UNEXPECTED_EOF
inline constexpr int kOutputFull = -8;       // BZ_OUTBUFF_FULL: more output than allowed

// Default cap on what one decompression may produce (1 GiB).
inline constexpr std::size_t kDefaultOutputCap = std::size_t(1) << 30;

int compress(std::string_view in, std::string& out);

// Decompresses one whole stream. Output larger than `cap` stops with
// kOutputFull; a stream that ends early gives kUnexpectedEof.
int decompress(std::string_view in, std::string& out, std::size_t cap = kDefaultOutputCap);

}  // namespace velmora::bz
