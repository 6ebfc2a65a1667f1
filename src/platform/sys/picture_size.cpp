/*
 * Reads a picture's width and height from the first bytes of its file. pictureSizeOf picks the
 * format by its signature and hands the whole buffer to one header reader, which returns 0 x 0
 * when the bytes are too short or malformed. pictureSize first reads the file whole, up to the
 * byte limit. Any size that is not positive in both directions ends as 0 x 0.
 */
#include "platform/sys/picture_size.h"

#include <cstdint>
#include <cstdlib>

#include "platform/sys/files.h"

namespace velmora::sys {
namespace {

// Largest picture file whose size is read; a larger one reads as 0 x 0.
constexpr std::uint64_t kMostPictureBytes = std::uint64_t{64} << 20;

uint32_t byteAt(std::string_view b, size_t i) { return static_cast<uint8_t>(b[i]); }
// These readers build wider values from unsigned single bytes and check no bounds, so every caller
// tests the buffer length first.
uint32_t be16(std::string_view b, size_t i) { return byteAt(b, i) << 8 | byteAt(b, i + 1); }
uint32_t le16(std::string_view b, size_t i) { return byteAt(b, i) | byteAt(b, i + 1) << 8; }
uint32_t be32(std::string_view b, size_t i) { return be16(b, i) << 16 | be16(b, i + 2); }
uint32_t le32(std::string_view b, size_t i) { return le16(b, i) | le16(b, i + 2) << 16; }

PictureSize png(std::string_view b) {
  // After the 8-byte signature come the first chunk's length and type, so "IHDR" sits at 12 and
  // the big-endian width and height at 16 and 20.
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return {};
  // The top bit is cleared so the value fits a non-negative int: 0x80000000 becomes 0 and is
  // refused by pictureSizeOf.
  return {int(be32(b, 16) & 0x7fffffff), int(be32(b, 20) & 0x7fffffff)};
}

PictureSize gif(std::string_view b) {
  if (b.size() < 10) return {};
  // After the 6-byte signature the screen width and height follow as little-endian words at 6 and
  // 8.
  return {int(le16(b, 6)), int(le16(b, 8))};
}

PictureSize bmp(std::string_view b) {
  if (b.size() < 18) return {};
  // The DIB header's own size, right after the 14-byte file header, gives its layout: 12 means
  // 16-bit sizes, 40 or more means signed 32-bit ones.
  uint32_t header = le32(b, 14);
  if (header == 12 && b.size() >= 22) return {int(le16(b, 18)), int(le16(b, 20))};
  if (header < 40 || b.size() < 26) return {};
  int32_t h = int32_t(le32(b, 22));
  // A negative height marks rows stored top-down, so its magnitude is used; a negative width is
  // kept and refused later.
  return {int(int32_t(le32(b, 18))), h < 0 ? -h : h};
}

PictureSize jpeg(std::string_view b) {
  // Starts past FF D8; i always points at the FF of the next marker.
  size_t i = 2;
  while (i + 1 < b.size()) {
    if (byteAt(b, i) != 0xFF) return {};
    uint32_t m = byteAt(b, i + 1);
    if (m == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    i += 2;
    if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
    if (m == 0xD9 || m == 0xDA || i + 2 > b.size()) return {};
    uint32_t len = be16(b, i);
    // SOF markers C0 to CF, less C4, C8 and CC, carry length(2), precision(1), height(2),
    // width(2), so the height is at i+3 and the width at i+5.
    bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (frame) {
      if (i + 7 > b.size()) return {};
      return {int(be16(b, i + 5)), int(be16(b, i + 3))};
    }
    // The length counts its own two bytes, so anything smaller would not move i forward.
    if (len < 2) return {};
    i += len;
  }
  return {};
}

}  // namespace

PictureSize pictureSizeOf(std::string_view b) {
  PictureSize s;
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) s = png(b);
  else if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) s = gif(b);
  else if (b.size() >= 3 && b.substr(0, 3) == "\xFF\xD8\xFF") s = jpeg(b);
  else if (b.size() >= 2 && b.substr(0, 2) == "BM") s = bmp(b);
  if (s.width <= 0 || s.height <= 0) return {};
  return s;
}

PictureSize pictureSize(const std::string& path) {
  std::string bytes;
  return readWholeFile(path, kMostPictureBytes, bytes) ? pictureSizeOf(bytes) : PictureSize{};
}

}  // namespace velmora::sys
