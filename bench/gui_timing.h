// For benches with windows: the offscreen platform set before the
// application is made, and the median of a few timed rounds.
#pragma once
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace velmora::bench {

// Call before the QApplication is made; settings given from outside win.
inline void useOffscreenWindows() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// The median, in milliseconds, of `rounds` runs of `f`.
template <class F>
double medianMs(int rounds, F&& f) {
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace velmora::bench
