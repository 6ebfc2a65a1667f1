// The draws of a run: the order of the questions of a section, the random
// selection, and the caption of a question in the list.
#pragma once
#include <string>
#include <vector>

#include "core/questions/rules.h"
#include "core/questions/texts.h"

namespace velmora::questions {

// The numbers 1..n in drawn order: each step takes the i-th number still in
// the pool, i by the rounding draw over the pool's size, and removes it.
// Element k-1 is the number that gets position k.
std::vector<int> drawPermutation(int n);

// The ordinals dropped by the random selection of a section with `total`
// questions of which `pick` are kept: total - pick draws from a fresh pool.
std::vector<int> drawDropped(int total, int pick);

// Caption of a question in the list (SHOW_Q): four blanks, the word, a blank
// and the shown number right-aligned in the edition's places ("***" in
// three places when it has more digits).
std::string questionCaption(int shownNumber, const QuestionRules& rules, const QuestionTexts& texts);

}  // namespace velmora::questions
