/*
 * Checks that pictureSizeOf reads width and height from PNG, GIF, BMP and JPEG headers assembled
 * byte by byte, and that pictureSize reads them from a file. Truncated, zero-sized or unrecognised
 * input yields a default PictureSize.
 */
#include <gtest/gtest.h>

#include "platform/sys/files.h"
#include "platform/sys/picture_size.h"
#include "temp_folder.h"

using namespace velmora::sys;

namespace {

// Most significant byte first, so be32(13) gives 00 00 00 0D.
std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string le16(uint32_t v) { return {char(v), char(v >> 8)}; }
std::string le32(uint32_t v) { return le16(v) + le16(v >> 16); }
std::string be16(uint32_t v) { return {char(v >> 8), char(v)}; }

std::string png(uint32_t w, uint32_t h) {
  // After the 8-byte signature come the length 13, the IHDR tag, the width, the height, and 5 zero
  // bytes: 4+4+5 is 13.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string(5, '\0');
}
std::string gif(uint32_t w, uint32_t h) { return "GIF89a" + le16(w) + le16(h) + std::string(3, '\0'); }
std::string bmp(int32_t w, int32_t h) {
  // A 14-byte file header, then an info header of size 40 with a signed width and height; a
  // negative height marks top-down rows, and the size keeps 16.
  return "BM" + std::string(12, '\0') + le32(40) + le32(uint32_t(w)) + le32(uint32_t(h)) + std::string(28, '\0');
}
// The size-12 core header holds 16-bit dimensions.
std::string bmpCore(uint32_t w, uint32_t h) { return "BM" + std::string(12, '\0') + le32(12) + le16(w) + le16(h); }
// SOI, an APP0 segment, fill bytes, a DHT (0xC4 is no frame) and a frame header.
std::string jpeg(uint32_t w, uint32_t h, unsigned char sof = 0xC0) {
  // APP0 ends at byte 20, the fill bytes at 22, and the DHT at 28; cutting at 30 keeps only the
  // frame marker, with no height or width.
  return std::string("\xFF\xD8", 2) + "\xFF\xE0" + be16(16) + std::string(14, 'J') + "\xFF\xFF" +
         "\xFF\xC4" + be16(4) + "xx" + "\xFF" + char(sof) + be16(11) + char(8) + be16(h) + be16(w) + char(1) +
         std::string(3, '\0');
}

}  // namespace

TEST(PictureSize, HeadersOfTheFourFormats) {
  struct Case { std::string bytes; PictureSize size; const char* what; } cases[] = {
      {png(115, 115), {115, 115}, "png"},
      {png(1, 70000), {1, 70000}, "png tall"},
      {gif(640, 480), {640, 480}, "gif"},
      {bmp(24, 16), {24, 16}, "bmp"},
      {bmp(24, -16), {24, 16}, "bmp top-down"},
      {bmpCore(7, 9), {7, 9}, "bmp core header"},
      {jpeg(800, 600), {800, 600}, "jpeg baseline"},
      {jpeg(33, 44, 0xC2), {33, 44}, "jpeg progressive"},
      {png(115, 115).substr(0, 20), {}, "png cut short"},
      {jpeg(800, 600).substr(0, 30), {}, "jpeg cut before the frame"},
      {gif(0, 10), {}, "empty gif"},
      {"GIF88a" + le16(5) + le16(5), {}, "unknown gif version"},
      {"not a picture at all", {}, "text"},
      {"", {}, "nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(pictureSizeOf(c.bytes), c.size) << c.what;
}

TEST(PictureSize, FromFile) {
  velmora::testutil::TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "p.gif", gif(12, 34)));
  // The extra parentheses keep the braced comma from splitting the macro arguments.
  EXPECT_EQ(pictureSize(d / "p.gif"), (PictureSize{12, 34}));
  EXPECT_EQ(pictureSize(d / "missing.gif"), PictureSize{});
}
