// The rounding draw used for question order, random selection, Z variants
// and V orders: draw(m) = 1 + r*(m-1) rounded half up, r uniform in [0, 1).
#pragma once
#include <functional>

namespace velmora::text {

// The uniform source behind draw(); seeded once from the clock. Tests put a
// source of their own in its place; an empty function restores the default.
void setRandomSource(std::function<double()> source);
double randomUnit();  // r in [0, 1)

int draw(int m);

}  // namespace velmora::text
