// The application object of a program, made once at its start by both
// editions: the toolkit's windows and event loop, with the toolkit's own
// dialogs (the file chooser's "Open", "Cancel", "Look in") in Russian like
// the rest of the program; and what concerns the whole application: its
// pending events and the size of the desktop.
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

// Makes the application object when there is none (tests and tools).
void ensureApplication();

// Processes the toolkit's pending events (input, paints, timers) and returns,
// so a long operation lets the window redraw and take clicks.
void processEvents();
// The same without input: the window redraws and shows a long operation's
// progress, while nothing can be pressed or typed until it is done.
void processEventsWithoutInput();
// Width and height of the desktop.
int screenWidth();
int screenHeight();
// Width of the part of the desktop that windows may take (the screen less
// its panels).
int availableScreenWidth();

}  // namespace velmora::gui
