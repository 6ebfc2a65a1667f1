// The message boxes of testing mode: the animated box in the window's
// colours and the program's title, and the plain stop box.
#pragma once
#include <string>

#include "edition61/testing/ui/testing_window.h"

namespace velmora::edition61 {

// A message with an "Ok" button.
void tell(TestingWindow& t, const std::string& text);
// A question with two buttons: 1 for the first, 2 for the second or when the
// box is closed otherwise.
int ask(TestingWindow& t, const std::string& text, const std::string& first, const std::string& second);
// The plain stop box titled "Stop".
void stopBox(TestingWindow& t, const std::string& text);

}  // namespace velmora::edition61
