// Judging an answer (the answer button): the answer given is formed from
// what the control of the open question holds and compared with the key by
// the rules of the question's kind.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/strings.h"
#include "core/questions/answer_keys.h"
#include "core/questions/rules.h"
#include "core/questions/texts.h"

namespace velmora::questions {

// The marker on the plan picture, in picture pixels from its top left
// corner. `placed` tells whether the person put it there: a click on row 10
// is a real position, not "no marker".
struct PlanMarker {
  int row = 10;
  int col = 10;
  bool placed = false;
};

// What the open question holds besides its control: the ticked choice
// positions, the plan marker and what the draws made when it opened.
struct OpenQuestion {
  std::string ticks = "000000000";  // the nine choice positions, '1' ticked
  PlanMarker marker;
  std::string listRightPosition;    // V: shown position of the right item
  std::string valuesAnswer;         // Z: right answer of the drawn variant, trimmed
};

// What the answer control of the open question holds when the button is
// pressed. The window fills the member of the question's kind.
struct AnswerEntry {
  std::string text;               // S, and Z in a text box: the typed text
  double number = 0;              // N, and Z in a number box: the entered number
  std::optional<text::Date> date; // D: the entered date, none when empty
  std::vector<std::string> tileCaptions;  // R, I: captions of tiles 1..9
  int listPosition = 0;           // V: 1-based position chosen in the list
  std::string listItem;           // V: the chosen item's text
};

enum class Refusal {
  None,
  NoEntry,   // "Вы не ввели ответ !"
  NoChoice,  // "Вы не выбрали ответ !"
  NoMarker,  // "Не установлен маркер!"
};
// The message shown for a refusal, from the edition's texts ("" for None).
std::string refusalMessage(Refusal r, const QuestionTexts& texts);

struct Verdict {
  Refusal refusal = Refusal::None;  // not None: nothing is recorded, the question stays open
  bool right = false;
  std::string given;                // the answer given, as joined into FACT_ANS
};

// Judges the open question of the kind (from its A_TYPE) with its key
// (A_TRUE) against the entry.
Verdict judgeAnswer(AnswerKind kind, std::string_view aTrue, const AnswerEntry& entry,
                    const OpenQuestion& open, const QuestionRules& rules);

// The number typed into a number entry; a decimal comma counts as a point.
double enteredNumber(std::string_view typed);
// The entered number as the given answer: decimal with the mask's decimals.
std::string numberGiven(double value, std::string_view mask);

// FACT_ANS after one more answer: the answer alone into a blank field, else
// the stored text without trailing blanks, "-" and the answer; cut to the
// edition's width.
std::string joinFactAns(std::string_view stored, std::string_view given, const QuestionRules& rules);

// The question's text as recorded (Q_TXT) from the plain text of the shown
// page: cut before the hint block's title, the hint button's caption
// removed, trailing control characters dropped; cut to the edition's width.
std::string recordedQuestionText(std::string_view pageText, const QuestionRules& rules);

}  // namespace velmora::questions
