#include "edition51/editor/core/question_transfer.h"

#include "platform/text/strings.h"

namespace velmora::edition51::editor {

int listedQuestionCount(std::string_view rawText) {
  int count = 0;
  // The search goes on three bytes past each hit, so every "QUE" counts once; five hits give two
  // questions.
  for (std::size_t at = rawText.find("QUE"); at != std::string_view::npos; at = rawText.find("QUE", at + 3)) ++count;
  return count / 2;
}

std::optional<QuestionLines> findQuestionLines(const std::vector<std::string>& lines, int n) {
  if (n < 1) return std::nullopt;
  int tags = 0;
  QuestionLines found;
  for (int i = 1; i < static_cast<int>(lines.size()); ++i) {
    if (text::trim(lines[static_cast<std::size_t>(i)]).find("QUE") == std::string::npos) continue;
    ++tags;
    // Question 2 opens at the third tag line and closes at the fourth; an opening tag with no
    // closing one gives nothing.
    if (tags == 2 * n - 1) found.opening = i;
    if (tags == 2 * n) {
      found.closing = i;
      return found;
    }
  }
  return std::nullopt;
}

std::optional<PlaceRefusal> refusePlace(const std::vector<std::string>& lines, int caretLine) {
  if (caretLine < 0 || caretLine >= static_cast<int>(lines.size())) return std::nullopt;
  if (!text::trim(lines[static_cast<std::size_t>(caretLine)]).empty()) return PlaceRefusal::NotEmpty;
  for (int i = caretLine; i >= 1; --i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    if (line.find("[QUE]") != std::string::npos) break;
    if (line.find("[DETAIL]") != std::string::npos) return PlaceRefusal::InsideQuestion;
  }
  return std::nullopt;
}

}  // namespace velmora::edition51::editor
