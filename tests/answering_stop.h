// For a program built to be started by tests: a message that ends the
// program before its launcher exists is answered at once, and its title and
// text are written to the standard output (UTF-8).
#pragma once
#include <cstdio>
#include <string_view>

#include "core/frame/ui/dialogs.h"
#include "platform/gui/test_driver.h"
#include "platform/text/cp1251.h"

namespace velmora::testutil {

inline void answerStopMessage(std::string_view title, std::string_view message) {
  gui::TestDriver driver;
  driver.answer("WinMsg", 2);
  std::printf("%s: %s\n", text::toUtf8(title).c_str(), text::toUtf8(message).c_str());
  std::fflush(stdout);
  frame::stopBox(title, message);
}

}  // namespace velmora::testutil
