/*
 * Checks that masking turns every 0x1A byte into the first marker and every zero byte into the
 * second, and that unmasking turns them back, which returns the data unchanged only when it held
 * no marker text of its own.
 */
#include "core/frame/byte_escape.h"

#include <gtest/gtest.h>

using namespace velmora::frame;

TEST(ByteEscape, MasksAndUnmasks) {
  struct Case { std::string data, first, second, masked; };
  const std::vector<Case> cases = {
      {std::string("A\x1A\0", 3), "%DATA", "%RND0", "A%DATA%RND0"},
      {"", "%DATA", "%RND0", ""},
      {std::string("\0\0\x1A\x1A", 4), "%QUE0", "%TEST", "%TEST%TEST%QUE0%QUE0"},
      {std::string("plain \xC0\xFF text", 13), "%QUE0", "%TEST", std::string("plain \xC0\xFF text", 13)},
      // A marker that is only completed by a replacement still comes back.
      {std::string("%DAT\x1A%RND\0", 10), "%DATA", "%RND0", "%DAT%DATA%RND%RND0"},
  };
  for (const Case& c : cases) {
    std::string masked = maskBytes(c.data, c.first, c.second);
    EXPECT_EQ(masked, c.masked);
    EXPECT_EQ(masked.find('\x1A'), std::string::npos);
    EXPECT_EQ(masked.find('\0'), std::string::npos);
    // The round trip must give back exactly the original bytes, zero bytes included.
    EXPECT_EQ(unmaskBytes(masked, c.first, c.second), c.data);
  }
}

TEST(ByteEscape, DataHoldingAMarkerTextDoNotComeBack) {
  // The first marker is turned back before the second, both everywhere.
  EXPECT_EQ(unmaskBytes("x%DATAy%RND0", "%DATA", "%RND0"), std::string("x\x1Ay\0", 4));
  std::string data = "B%DATA";
  // The literal %DATA in the data is unmasked into a 0x1A byte, so the result differs from the
  // input.
  EXPECT_NE(unmaskBytes(maskBytes(data, "%DATA", "%RND0"), "%DATA", "%RND0"), data);
}
