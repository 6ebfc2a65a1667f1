// The scale of window layouts made for an 800 x 600 screen, and the font
// sizes that go with it, from the window-size setting (1-5): 1 as made,
// 2 by 1.28 both ways, 3 by 1.6 across and 1.2 down, 4 to the screen, 5 to
// the screen's height both ways. A value outside 1-5 is taken as 1.
// A layout never exceeds the screen: where a factor would make it larger
// than the screen, the screen's own factor is taken, for both ways alike
// when the size keeps the proportions (1, 2 and 5), for that way alone when
// it does not (3).
#pragma once

namespace velmora::common {

struct ScreenScale {
  double widthFactor = 1, heightFactor = 1;
  // The sizes 8, 9, 10, 11, 12, 14 and 16 points scaled by the height factor.
  int font8 = 8, font9 = 9, font10 = 10, font11 = 11, font12 = 12, font14 = 14, font16 = 16;
};

ScreenScale screenScale(int sizeScr, int screenWidth, int screenHeight);

// Puts a scale into a program state's scale (widthScale, heightScale) and font sizes (font8 .. font16).
template <class State>
void applyScreenScale(State& st, const ScreenScale& s) {
  st.widthScale = s.widthFactor;
  st.heightScale = s.heightFactor;
  st.font8 = s.font8;
  st.font9 = s.font9;
  st.font10 = s.font10;
  st.font11 = s.font11;
  st.font12 = s.font12;
  st.font14 = s.font14;
  st.font16 = s.font16;
}

}  // namespace velmora::common
