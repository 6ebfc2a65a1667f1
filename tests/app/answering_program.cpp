// The program Velmora for tests that start it as a process: a message that
// ends the program before the launcher exists is answered at once, and its
// title and text are written to the standard output.
#include <cstdio>

#include "app/program.h"
#include "frame/ui/dialogs.h"
#include "platform/gui/test_driver.h"
#include "platform/text/cp1251.h"

using namespace velmora;

int main(int argc, char** argv) {
  app::ProgramSeams seams;
  seams.stopMessage = [](std::string_view title, std::string_view message) {
    gui::TestDriver driver;
    driver.answer("WinMsg", 2);
    std::printf("%s: %s\n", text::toUtf8(title).c_str(), text::toUtf8(message).c_str());
    std::fflush(stdout);
    frame::stopBox(title, message);
  };
  return app::runProgram(argc, argv, seams);
}
