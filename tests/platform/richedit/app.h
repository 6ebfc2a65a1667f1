// The application object the boxes need, made once per test program.
#pragma once
#include <QApplication>

inline void ensureApp() {
  static int argc = 1;
  static char name[] = "richedit_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
}
