// Helpers of the container benchmarks: a realistic test text, a clock, files.
#pragma once
#include <chrono>
#include <cstddef>
#include <string>

namespace velmora::bench {

// `size` bytes of windows-1251 text shaped like test pages: Russian words in
// paragraphs with HTML mark-up, picture references and numbers.
std::string russianHtmlText(std::size_t size, unsigned seed = 1);

inline double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void writeBytes(const std::string& path, const std::string& bytes);
std::string tempFolder();

}  // namespace velmora::bench
