// The window sizes a layout is checked at: each SIZE_SCR choice on each
// screen size that matters, as GoogleTest parameters.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace velmora::testutil {

struct WindowSize {
  int sizeScr;
  int screenWidth, screenHeight;
};

// "SIZE_SCR 3 on 1280x1024" in test reports.
inline void PrintTo(const WindowSize& s, std::ostream* out) {
  *out << "SIZE_SCR " << s.sizeScr << " on " << s.screenWidth << "x" << s.screenHeight;
}

inline std::vector<WindowSize> everyWindowSize() {
  std::vector<WindowSize> out;
  for (int size = 1; size <= 5; ++size)
    for (auto [w, h] : {std::pair{1024, 768}, {1280, 1024}, {1920, 1080}}) out.push_back({size, w, h});
  return out;
}

// "Size3_1280x1024".
inline std::string windowSizeName(const ::testing::TestParamInfo<WindowSize>& p) {
  return "Size" + std::to_string(p.param.sizeScr) + "_" + std::to_string(p.param.screenWidth) + "x" +
         std::to_string(p.param.screenHeight);
}

}  // namespace velmora::testutil
