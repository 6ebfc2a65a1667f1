/*
 * Checks the bz wrapper over libbz2: round trips, the header it writes, the result codes for cut,
 * damaged and foreign streams, and the output cap that stops a stream expanding without bound. Two
 * helpers make the inputs: `noise` gives bytes that barely compress, and `questionsText` gives
 * long text that mostly repeats. Together they cover both the small and the large stream sizes.
 * Later tests compare every packed stream byte for byte with the library's one-call compressor.
 * They also run streams one after another in a single thread, and many streams at once in several
 * threads, to show that no state carries over between streams.
 */
#include <bzlib.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/bz/bz.h"

using namespace velmora;

TEST(Bz, RoundTripAndBlockSizeNine) {
  // The empty string, one byte, a long run, and binary bytes including NUL and 0x1A. The binary
  // case is built with an explicit length of 3 so that its leading NUL does not end the literal.
  for (std::string in : {std::string(), std::string("a"), std::string(100000, 'x'),
                         std::string("\x00\x1A\xFF", 3)}) {
    std::string c, d;
    ASSERT_EQ(bz::compress(in, c), bz::kOk);
    // Every stream starts with the bzip2 magic and block size 9, whatever the input size, even for
    // an empty input.
    EXPECT_EQ(c.substr(0, 4), "BZh9");
    ASSERT_EQ(bz::decompress(c, d), bz::kOk);
    EXPECT_EQ(d, in);
  }
}

TEST(Bz, DamagedStreamsAreRefused) {
  std::string c, d;
  ASSERT_EQ(bz::compress(std::string(5000, 'q') + "tail", c), bz::kOk);
  // Half a stream must be reported as truncated, and `d` must come back empty rather than holding
  // the part that was read.
  EXPECT_EQ(bz::decompress(c.substr(0, c.size() / 2), d), bz::kUnexpectedEof);
  EXPECT_TRUE(d.empty());
  EXPECT_EQ(bz::decompress("not bzip2", d), bz::kDataErrorMagic);
  std::string flipped = c;
  flipped[c.size() / 2] ^= 0x55;
  // A flipped byte in the middle only has to give some negative code; which error the library
  // finds first is left open.
  EXPECT_LT(bz::decompress(flipped, d), 0);
  // An empty input counts as a cut stream, not as a wrong magic.
  EXPECT_EQ(bz::decompress("", d), bz::kUnexpectedEof);
}

TEST(Bz, OutputCapStopsABomb) {
  std::string c, d;
  // Ten million zero bytes pack very small. A cap of one million must stop with kOutputFull and no
  // output. A cap equal to the exact size must pass, so the cap is inclusive.
  ASSERT_EQ(bz::compress(std::string(10'000'000, 0), c), bz::kOk);
  EXPECT_EQ(bz::decompress(c, d, 1'000'000), bz::kOutputFull);
  EXPECT_TRUE(d.empty());
  EXPECT_EQ(bz::decompress(c, d, 10'000'000), bz::kOk);
  EXPECT_EQ(d.size(), 10'000'000u);
}

namespace {

std::string noise(std::size_t size, unsigned seed) {
  std::string s(size, '\0');
  for (char& c : s) {
    // A linear congruential step. Bits from 16 up give the byte, and the same seed always gives
    // the same bytes, so failures can be repeated.
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return s;
}

// The text of many questions: long, and most of it repeats.
std::string questionsText(int count) {
  std::string s;
  for (int i = 1; i <= count; ++i) {
    s += "<p>Question " + std::to_string(i) + ": ";
    // About forty short phrases per question, differing only in the number. Most of the text
    // repeats, so it packs well.
    for (int k = 0; k < 40; ++k) s += "text of the question " + std::to_string(i * k) + " ";
    s += "</p>\r\n";
  }
  return s;
}

std::string libraryCompress(const std::string& in) {
  // The buffer is sized generously for the library's worst case; it is then cut to the length the
  // call reports. The arguments are block size 9, verbosity 0 and the default work factor.
  std::string out(in.size() + in.size() / 100 + 601, '\0');
  unsigned int outLen = static_cast<unsigned int>(out.size());
  EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &outLen, const_cast<char*>(in.data()),
                                     static_cast<unsigned int>(in.size()), 9, 0, 0),
            BZ_OK);
  out.resize(outLen);
  return out;
}

}  // namespace

// Streams of one thread follow each other in every order, large after small
// and the other way round, damaged ones among them: each gives the bytes the
// library's one-call compressor gives (what stored files hold) and reads
// back whole, whatever the streams before it left behind.
TEST(Bz, StreamsInARowGiveTheLibrarysBytes) {
  // The order puts large streams after small ones and small after large, with the empty stream in
  // the middle.
  const std::vector<std::string> inputs = {questionsText(2000), "a", noise(300'000, 7), std::string(),
                                           questionsText(30), noise(2'500'000, 9), std::string(100000, 'x')};
  // A second pass makes the last stream of the first pass come before the first stream of the
  // second.
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& in : inputs) {
      std::string packed, plain;
      ASSERT_EQ(bz::compress(in, packed), bz::kOk);
      EXPECT_EQ(packed, libraryCompress(in)) << in.size();
      // Dropping the last five bytes must be seen as truncation, with nothing left in `plain`.
      EXPECT_EQ(bz::decompress(packed.substr(0, packed.size() - 5), plain), bz::kUnexpectedEof) << in.size();
      EXPECT_TRUE(plain.empty());
      ASSERT_EQ(bz::decompress(packed, plain), bz::kOk);
      // A plain truth check, so that a mismatch of megabytes is not printed in full.
      EXPECT_TRUE(plain == in) << in.size();
    }
  }
}

// The cap holds exactly, also when an earlier, larger stream left more
// room behind than the cap allows.
TEST(Bz, CapHoldsAfterALargerStream) {
  const std::string large = noise(6'000'000, 3);
  const std::string small = questionsText(3000);
  std::string packedLarge, packedSmall, plain;
  ASSERT_EQ(bz::compress(large, packedLarge), bz::kOk);
  ASSERT_EQ(bz::compress(small, packedSmall), bz::kOk);
  struct Case {
    std::size_t cap;
    int result;
  };
  // Unpacking the large stream first leaves its output room behind before the small stream is
  // capped.
  ASSERT_EQ(bz::decompress(packedLarge, plain), bz::kOk);
  ASSERT_EQ(plain.size(), large.size());
  // With the cap one below the size the call fails; at the exact size it passes; at 1000 and at 0
  // it fails; one above the size it passes.
  for (const Case& c : {Case{small.size() - 1, bz::kOutputFull}, Case{small.size(), bz::kOk},
                        Case{1000, bz::kOutputFull}, Case{0, bz::kOutputFull}, Case{small.size() + 1, bz::kOk}}) {
    EXPECT_EQ(bz::decompress(packedSmall, plain, c.cap), c.result) << c.cap;
    // On kOutputFull the output is empty, never partly filled.
    EXPECT_EQ(plain.size(), c.result == bz::kOk ? small.size() : 0u) << c.cap;
  }
}

// Threads packing and unpacking at once each get their own streams' bytes.
TEST(Bz, ThreadsAtOnceKeepTheirOwnStreams) {
  std::vector<std::string> inputs;
  // Each thread gets a different size (200, 500, 800 and 1100 questions) and its own noise seed,
  // so any mix-up between threads changes the bytes.
  for (unsigned t = 0; t < 4; ++t) inputs.push_back(questionsText(200 + 300 * static_cast<int>(t)) + noise(50'000, t));
  // Each thread writes only its own slot, and the slots are read only after every join, so no lock
  // is needed.
  std::vector<int> good(inputs.size(), 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < inputs.size(); ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        std::string packed, plain;
        if (bz::compress(inputs[t], packed) == bz::kOk && bz::decompress(packed, plain) == bz::kOk &&
            plain == inputs[t])
          ++good[t];
      }
    });
  for (std::thread& t : threads) t.join();
  for (std::size_t t = 0; t < inputs.size(); ++t) EXPECT_EQ(good[t], 5) << t;
}
