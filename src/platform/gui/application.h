// The application object of a program, made once at its start by both
// editions: the toolkit's windows and event loop, with the toolkit's own
// dialogs (the file chooser's "Open", "Cancel", "Look in") in Russian like
// the rest of the program.
#pragma once
#include <memory>

class QApplication;

namespace velmora::gui {

class Application {
 public:
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

 private:
  std::unique_ptr<QApplication> app_;
};

}  // namespace velmora::gui
