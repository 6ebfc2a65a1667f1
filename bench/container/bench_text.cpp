/*
 * Builds repeatable test text in windows-1251 from a seeded generator. A vocabulary of 2,000
 * syllable words is drawn with Zipf-like weights into sentences, and the sentences go into HTML
 * paragraphs framed by numbered [QUE] marks. The result is then cut to the exact size. The file
 * also has small helpers that write bytes to a file and make a temporary folder.
 */
#include "bench_text.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <vector>

#include "platform/text/cp1251.h"

namespace velmora::bench {

std::string russianHtmlText(std::size_t size, unsigned seed) {
  // A given seed and size give the same text on one build.
  std::mt19937 rng(seed);
  // Syllables in windows-1251, so words look and repeat like real ones.
  const std::vector<std::string> syllables = {
      "про", "ва", "ни", "ст", "ко", "ра", "то", "ли", "по", "не", "ен", "ов", "ре", "за",
      "ка", "ть", "ло", "де", "ма", "ск", "ия", "ом", "ет", "ос", "ин", "ый", "ая", "ие"};
  std::vector<std::string> words;
  std::uniform_int_distribution<int> syl(0, static_cast<int>(syllables.size()) - 1);
  // Each word has 1 to 4 two-letter syllables, so it is 2 to 8 bytes once converted.
  std::uniform_int_distribution<int> len(1, 4);
  for (int i = 0; i < 2000; ++i) {
    std::string w;
    for (int k = len(rng); k > 0; --k) w += syllables[static_cast<std::size_t>(syl(rng))];
    // After conversion each Cyrillic letter takes one byte instead of two.
    words.push_back(text::fromUtf8(w));
  }
  // Frequent words come first (a Zipf-like draw).
  std::vector<double> weights;
  // A weight of 1/(i+1) draws word 0 twice as often as word 1 and 1,000 times as often as word
  // 999.
  for (std::size_t i = 0; i < words.size(); ++i) weights.push_back(1.0 / double(i + 1));
  std::discrete_distribution<int> zipf(weights.begin(), weights.end());
  std::uniform_int_distribution<int> roll(0, 99);

  std::string out;
  out.reserve(size + 256);
  int question = 1;
  while (out.size() < size) {
    out += "[QUE" + std::to_string(question) + "]<p align=\"left\"><font face=\"Arial\" size=3>";
    // roll is 0..99, so % 5 gives 0..4 and a paragraph has 2 to 6 sentences; below, a sentence has
    // 5 to 16 words.
    int sentences = 2 + roll(rng) % 5;
    for (int s = 0; s < sentences; ++s) {
      int n = 5 + roll(rng) % 12;
      for (int k = 0; k < n; ++k) {
        std::string w = words[static_cast<std::size_t>(zipf(rng))];
        // In windows-1251 the lowercase а–я lie 0x20 above А–Я, and every syllable starts with one
        // of them.
        if (k == 0) w[0] = static_cast<char>(static_cast<unsigned char>(w[0]) - 0x20);  // capital
        out += w;
        // r 0..7 adds a comma (8%), and r 8..9 adds a multiple of 13 up to 1,287 (2%).
        int r = roll(rng);
        if (r < 8) out += ",";
        else if (r < 10) out += " " + std::to_string(roll(rng) * 13);
        out += k + 1 < n ? " " : ". ";
      }
      if (roll(rng) < 15) out += "<b>" + words[static_cast<std::size_t>(zipf(rng))] + "</b> ";
      if (roll(rng) < 5) out += "<img src=\"pic" + std::to_string(roll(rng)) + ".gif\" align=\"center\"> ";
    }
    out += "</font></p>\r\n[QUE" + std::to_string(question) + "]\r\n";
    ++question;
  }
  // The loop overshoots, so this only shrinks, usually cutting the last block mid-way; a size of 0
  // gives an empty string.
  out.resize(size);
  return out;
}

void writeBytes(const std::string& path, const std::string& bytes) {
  // Binary mode keeps the \r\n bytes unchanged, and trunc replaces any earlier content.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string tempFolder() {
  // mkdtemp rewrites the X's in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/velmora_bench_XXXXXX";
  return ::mkdtemp(pattern);
}

}  // namespace velmora::bench
