#include <gtest/gtest.h>

#include "platform/bz/bz.h"

using namespace velmora;

TEST(Bz, RoundTripAndBlockSizeNine) {
  for (std::string in : {std::string(), std::string("a"), std::string(100000, 'x'),
                         std::string("\x00\x1A\xFF", 3)}) {
    std::string c, d;
    ASSERT_EQ(bz::compress(in, c), bz::kOk);
    EXPECT_EQ(c.substr(0, 4), "BZh9");
    ASSERT_EQ(bz::decompress(c, d), bz::kOk);
    EXPECT_EQ(d, in);
  }
}

TEST(Bz, DamagedStreamsAreRefused) {
  std::string c, d;
  ASSERT_EQ(bz::compress(std::string(5000, 'q') + "tail", c), bz::kOk);
  EXPECT_EQ(bz::decompress(c.substr(0, c.size() / 2), d), bz::kUnexpectedEof);
  EXPECT_TRUE(d.empty());
  EXPECT_EQ(bz::decompress("not bzip2", d), bz::kDataErrorMagic);
  std::string flipped = c;
  flipped[c.size() / 2] ^= 0x55;
  EXPECT_LT(bz::decompress(flipped, d), 0);
  EXPECT_EQ(bz::decompress("", d), bz::kUnexpectedEof);
}

TEST(Bz, OutputCapStopsABomb) {
  std::string c, d;
  ASSERT_EQ(bz::compress(std::string(10'000'000, 0), c), bz::kOk);
  EXPECT_EQ(bz::decompress(c, d, 1'000'000), bz::kOutputFull);
  EXPECT_TRUE(d.empty());
  EXPECT_EQ(bz::decompress(c, d, 10'000'000), bz::kOk);
  EXPECT_EQ(d.size(), 10'000'000u);
}
