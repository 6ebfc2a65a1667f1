// What the rich-edit tests check of a box (box_state.h), as test assertions.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/richedit/box_state.h"

namespace box_checks {

// Saves the box and checks the save as savedProblem does.
inline void checkSaved(RichEditBox& box, const std::string& log) {
  const std::string problem = savedProblem(box);
  ASSERT_TRUE(problem.empty()) << problem << "\n" << log;
}

}  // namespace box_checks
