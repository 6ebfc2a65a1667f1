/*
 * Holds the uniform source behind draw(): a function set by setRandomSource when one is set, else
 * a 64-bit Mersenne Twister seeded once from the steady and system clocks.
 */
#include "platform/text/draw.h"

#include <chrono>
#include <cmath>
#include <random>

namespace velmora::text {

namespace {
std::function<double()>& source() {
  static std::function<double()> s;
  return s;
}
std::mt19937_64& engine() {
  static std::mt19937_64 e(static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^
      std::chrono::system_clock::now().time_since_epoch().count()));
  return e;
}
}  // namespace

void setRandomSource(std::function<double()> s) { source() = std::move(s); }

double randomUnit() {
  if (source()) {
    double r = source()();
    if (r < 0) r = 0;
    // A set source's value is clamped into [0, 1), so r = 1 gives the largest double below 1.
    if (r >= 1) r = std::nextafter(1.0, 0.0);
    return r;
  }
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine());
}

int draw(int m) {
  if (m <= 1) return 1;
  double v = 1.0 + randomUnit() * (m - 1);
  // Rounds half up: with m = 4 and r = 0.5, v = 2.5 and the result is 3.
  int r = static_cast<int>(std::floor(v + 0.5));
  return r > m ? m : r;
}

}  // namespace velmora::text
