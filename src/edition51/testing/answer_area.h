// The answer area of the classic testing window: the nine choice positions,
// the typed answer box, the order and matching tiles and the plan caption
// of the opened question, and the entry read back from them.
#pragma once
#include <string>

#include "edition51/testing/tester_window.h"
#include "core/questions/judge.h"
#include "core/testing/run_controller.h"

namespace velmora::edition51 {

// The pictures and number labels of the choice positions: the pictures
// shown when `labels` is 0 or more, label k shown when k <= `labels`.
void showChoicePositions(ClassicTester& t, int labels);
// Ticks or unticks the position of the label `name` ("LOt" + digit).
void toggleChoicePosition(ClassicTester& t, const std::string& name);
// Unticks the pictures of the positions ticked in `ticks`.
void clearTickedPositions(ClassicTester& t, const std::string& ticks);
// The answer control of the opened question, its sound and plan buttons.
void showAnswerControls(ClassicTester& t, const testing::ShownQuestion& q);
// The focus to the typed answer box, when there is one, caret at its start.
void focusTypedAnswer(ClassicTester& t);
// What the answer controls hold now.
questions::AnswerEntry readAnswerEntry(ClassicTester& t);

}  // namespace velmora::edition51
