// The rules of copying questions from one project into another, over the
// display lines of the two rich-edit boxes: how many questions the source
// lists, which lines hold question n, and whether the target's caret stands
// where a question may go.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::edition51::editor {

// The number of occurrences of "QUE" in the raw file text, halved (whole
// part): the question numbers the source lists.
int listedQuestionCount(std::string_view rawText);

// The lines of question n (from 1): its opening and closing tag lines, a
// tag line being one whose trimmed text holds "QUE"; lines are looked at
// from the second one on. Nothing when the question is not found.
struct QuestionLines {
  int opening = 0, closing = 0;
  bool operator==(const QuestionLines&) const = default;
};
std::optional<QuestionLines> findQuestionLines(const std::vector<std::string>& lines, int n);

// Why a copy to the caret's line is refused, or nothing when it may go
// there: the line is not empty, or a "[DETAIL]" line lies between it and
// the nearest "[QUE]" line above (the caret is inside a question).
enum class PlaceRefusal { NotEmpty, InsideQuestion };
std::optional<PlaceRefusal> refusePlace(const std::vector<std::string>& lines, int caretLine);

}  // namespace velmora::edition51::editor
