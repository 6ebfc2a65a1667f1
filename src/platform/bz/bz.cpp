#include "platform/bz/bz.h"

#include <bzlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace velmora::bz {

int compress(std::string_view in, std::string& out) {
  out.clear();
  // bzip2's bound: input + 1% + 600 bytes.
  std::size_t bound = in.size() + in.size() / 100 + 601;
  if (in.size() > UINT_MAX || bound > UINT_MAX) return BZ_PARAM_ERROR;
  out.resize(bound);
  unsigned int outLen = static_cast<unsigned int>(bound);
  int rc = BZ2_bzBuffToBuffCompress(out.data(), &outLen, const_cast<char*>(in.data()),
                                    static_cast<unsigned int>(in.size()), 9, 0, 0);
  if (rc != BZ_OK) { out.clear(); return rc; }
  out.resize(outLen);
  return kOk;
}

int decompress(std::string_view in, std::string& out, std::size_t cap) {
  out.clear();
  bz_stream s{};
  int rc = BZ2_bzDecompressInit(&s, 0, 0);
  if (rc != BZ_OK) return rc;
  s.next_in = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  std::size_t chunk = in.size() * 4 + 4096;
  if (chunk > (std::size_t(1) << 24)) chunk = std::size_t(1) << 24;
  // The output grows in a plain buffer: realloc keeps what is written
  // without copying it or filling the new room first, as a string would.
  std::unique_ptr<char, decltype(&std::free)> buf(nullptr, &std::free);
  std::size_t have = 0, room = 0;
  int result = kOk;
  for (;;) {
    if (s.avail_in == 0 && inLeft > 0) {
      unsigned int take = inLeft > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(inLeft);
      s.avail_in = take;
      inLeft -= take;
    }
    if (have >= cap) {  // room is used up but the stream goes on
      char probe;
      s.next_out = &probe;
      s.avail_out = 1;
      rc = BZ2_bzDecompress(&s);
      result = (rc == BZ_STREAM_END && s.avail_out == 1) ? kOk : (rc < 0 ? rc : kOutputFull);
      break;
    }
    if (have == room) {
      std::size_t grow = chunk < cap - have ? chunk : cap - have;
      char* more = static_cast<char*>(std::realloc(buf.get(), have + grow));
      if (!more) { result = BZ_MEM_ERROR; break; }
      buf.release();
      buf.reset(more);
      room = have + grow;
      // each step adds at least what is there already: few reallocations
      chunk = std::max(chunk, room);
    }
    std::size_t space = room - have;
    if (space > UINT_MAX) space = UINT_MAX;
    s.next_out = buf.get() + have;
    s.avail_out = static_cast<unsigned int>(space);
    rc = BZ2_bzDecompress(&s);
    have += space - s.avail_out;
    if (rc == BZ_STREAM_END) { result = kOk; break; }
    if (rc != BZ_OK) { result = rc; break; }
    if (s.avail_in == 0 && inLeft == 0 && s.avail_out > 0) { result = kUnexpectedEof; break; }
  }
  BZ2_bzDecompressEnd(&s);
  if (result == kOk) out.assign(buf.get(), have);
  return result;
}

}  // namespace velmora::bz
