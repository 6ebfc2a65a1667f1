// The texts question logic shows or writes, asked of the edition's
// catalogue: each edition keeps its own wording (or takes it from its
// replaceable language tables) without the logic knowing where from.
#pragma once
#include <string>

namespace velmora::questions {

enum class QuestionText {
  NoEntry,       // a typed answer left empty
  NoChoice,      // no choice position ticked
  NoMarker,      // no marker on the plan
  QuestionWord,  // the word before a question's number in the list
};

class QuestionTexts {
 public:
  virtual ~QuestionTexts() = default;
  virtual std::string text(QuestionText id) const = 0;
};

// Edition 6.1's texts, built into the program.
const QuestionTexts& texts61();

}  // namespace velmora::questions
