#include "core/common/screen_scale.h"

#include <cmath>

namespace velmora::common {

ScreenScale screenScale(int sizeScr, int screenWidth, int screenHeight) {
  const double w = screenWidth / 800.0, h = screenHeight / 600.0;
  ScreenScale s;
  switch (sizeScr) {
    case 2: s.widthFactor = 1.28; s.heightFactor = 1.28; break;
    case 3: s.widthFactor = 1.6; s.heightFactor = 1.2; break;
    case 4: s.widthFactor = w; s.heightFactor = h; break;
    case 5: s.widthFactor = h; s.heightFactor = h; break;
    default: break;  // 1, and any damaged value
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
