// Draws made when a question opens: the shuffled list of a V question and
// the variant of a Z question with its values put into the page.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmora::questions {

// V: the key's items (after its first "=", quote-aware split at ",") in the
// drawn order, and the shown position of the right item ("" when the
// number before "=" names no item).
struct ListDraw {
  std::vector<std::string> shown;
  std::string rightPosition;
};
ListDraw drawList(std::string_view aTrue);

// Z: the right answers of the variants, the variant drawn (1-based) and its
// placeholder values. Only variants that have both an answer and a value
// set are drawn.
struct ValuesDraw {
  std::vector<std::string> answers;
  int variant = 1;
  std::vector<std::string> values;
};
ValuesDraw drawValues(std::string_view aTrue);
// Puts value k in place of every "Z"k, the highest k first, so "Z1" never
// takes the front of "Z10".
std::string substituteValues(std::string_view html, const std::vector<std::string>& values);
// The right answer of the drawn variant (1-based), trimmed ("" when out of range).
std::string drawnAnswer(const std::vector<std::string>& answers, int variant);
// Whether the Z box is a number entry: the drawn answer is a number above 0.
bool valuesAnswerIsNumber(std::string_view answer);

}  // namespace velmora::questions
