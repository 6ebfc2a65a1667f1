// The run of a test program that starts the page engine: the engine starts
// once per program, with the settings a headless run needs (a run by hand
// gets the same defaults CTest sets).
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <cstdlib>

namespace velmora::testing {

// Runs the program's tests inside the application object; after
// InitGoogleTest, and after the display was chosen where a program chooses it.
inline int runTestsWithPageEngine(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  const int result = RUN_ALL_TESTS();
  // Released windows take their page views with them before the engine ends.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return result;
}

}  // namespace velmora::testing
