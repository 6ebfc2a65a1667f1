// For benches with windows: the offscreen platform set before the
// application is made (their figures are printed through bench_form.h).
#pragma once
#include <QCoreApplication>
#include <cstdlib>

namespace velmora::bench {

// Call before the QApplication is made; settings given from outside win.
inline void useOffscreenWindows() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace velmora::bench
