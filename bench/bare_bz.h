// Floors of the benchmarks that pack or unpack: libbz2 called directly, in
// the same process, into fresh memory as a bare program would.
#pragma once
#include <bzlib.h>

#include <memory>
#include <string>

namespace velmora::bench {

// `packed` (a bzip2 stream) back to its `size` plain bytes.
inline bool bareDecompress(std::string& packed, std::size_t size) {
  const std::unique_ptr<char[]> out(new char[size + 1]);
  unsigned int outLen = static_cast<unsigned int>(size + 1);
  return BZ2_bzBuffToBuffDecompress(out.get(), &outLen, packed.data(), static_cast<unsigned int>(packed.size()), 0,
                                    0) == BZ_OK &&
         outLen == size;
}

// `plain` compressed at -9.
inline bool bareCompress(const std::string& plain) {
  const std::size_t room = plain.size() + plain.size() / 100 + 601;
  const std::unique_ptr<char[]> out(new char[room]);
  unsigned int outLen = static_cast<unsigned int>(room);
  return BZ2_bzBuffToBuffCompress(out.get(), &outLen, const_cast<char*>(plain.data()),
                                  static_cast<unsigned int>(plain.size()), 9, 0, 0) == BZ_OK;
}

}  // namespace velmora::bench
