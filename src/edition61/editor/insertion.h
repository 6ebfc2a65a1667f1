// The mark-up the editor's insert commands write into the project text: the
// new question's block and where it goes, the sound, hint and plan blocks of
// a selected question, the table and the Symbol-font character, and the
// checks of what the author typed or chose. Texts are windows-1251.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor/media_names.h"

namespace velmora::edition61 {

// ---- the new question ----

// One entry of the answer type list: what the list shows, the type letter
// (a blank for a choice among variants) and the answer key template that
// stands where the author writes the right answer.
struct AnswerType {
  std::string caption;
  char letter;
  std::string keyTemplate;
};
// The nine types in the order the list shows them.
const std::vector<AnswerType>& answerTypes();

// A section the new question can go into.
struct SectionChoice {
  long number = 0;
  std::string name;
};
// The sections of the project text's "[SECTION]" pair: its plain text split
// at "*" (quotes group across it); each non-empty piece gives its first
// ":"-field as number and its second as name.
std::vector<SectionChoice> sectionChoices(std::string_view projectText);

// Whether a typed question text may go into the page: brackets would make
// tags of it.
bool questionTextAllowed(std::string_view typed);

// The new question's block. `type` counts from 1 in answerTypes(); the typed
// text is trimmed, HTML-escaped, and its line ends become "<BR>".
std::string questionBlock(int type, long points, long section, std::string_view typed);

// The project text with `block` put in front of question n (n below 1 as 1),
// or at the end when there is no question n.
std::string insertQuestionBefore(std::string_view projectText, std::string_view block, long n);

// ---- the selected question ----

enum class SelectedQuestion { Ok, NotOneQuestion, EmptyQuestion };
// Whether the selection's HTML is exactly one question: two "[QUE]" with
// text between them.
SelectedQuestion checkSelectedQuestion(std::string_view html);

// The question with `block` put where its second "[QUE]" stands.
std::string withBlockAtEnd(std::string_view question, std::string_view block);
std::string waveBlock(std::string_view fileName);
std::string hintBlock();
std::string planBlock(std::string_view fileName);

// ---- table and symbol ----

// The column widths typed as whole numbers between ",", each trimmed; none
// when a piece is not a whole number or they sum to more than 100.
std::optional<std::vector<int>> tableWidths(std::string_view typed);
std::string tableHtml(const std::vector<int>& widths, int rows);

// The character of code `code` in the Symbol font as the page holds it.
std::string symbolHtml(int code);
// The 48 codes of the symbol window, top row then bottom row.
std::vector<int> symbolCodes();

}  // namespace velmora::edition61
