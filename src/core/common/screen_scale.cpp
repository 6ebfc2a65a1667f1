#include "core/common/screen_scale.h"

#include <algorithm>
#include <cmath>

namespace velmora::common {

ScreenScale screenScale(int sizeScr, int screenWidth, int screenHeight) {
  const double w = screenWidth / 800.0, h = screenHeight / 600.0;
  // A screen of unknown size (0) limits nothing.
  auto across = [&](double k) { return screenWidth > 0 ? std::min(k, w) : k; };
  auto down = [&](double k) { return screenHeight > 0 ? std::min(k, h) : k; };
  auto both = [&](double k) { return std::min(across(k), down(k)); };
  ScreenScale s;
  switch (sizeScr) {
    case 2: s.widthFactor = s.heightFactor = both(1.28); break;
    case 3: s.widthFactor = across(1.6); s.heightFactor = down(1.2); break;
    case 4: s.widthFactor = w; s.heightFactor = h; break;
    // The screen's height, unless the width would then pass the screen's
    // edge (a 5:4 screen): then the width's.
    case 5: s.widthFactor = s.heightFactor = both(h); break;
    default: s.widthFactor = s.heightFactor = both(1); break;  // 1, and any damaged value
  }
  // The whole part of n x the height factor; the small addition keeps
  // products such as 10 x 1.2 from landing just below a whole number.
  auto font = [&](int n) { return static_cast<int>(std::floor(n * s.heightFactor + 1e-9)); };
  s.font8 = font(8);
  s.font9 = font(9);
  s.font10 = font(10);
  s.font11 = font(11);
  s.font12 = font(12);
  s.font14 = font(14);
  s.font16 = font(16);
  return s;
}

}  // namespace velmora::common
