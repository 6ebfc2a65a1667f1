/*
 * Makes the draws a V or Z question needs when it opens, along with the helpers that use them.
 * drawList splits the key at its first "=" into the right item's number and its items, shuffles
 * the items with drawPermutation and notes where the right one lands. drawValues picks a variant
 * and its value set; substituteValues puts those values into the page, and drawnAnswer gives the
 * variant's answer for judging.
 */
#include "core/questions/variants.h"

#include <algorithm>

#include "platform/text/draw.h"
#include "core/questions/draws.h"
#include "platform/text/strings.h"

namespace velmora::questions {

namespace {
std::vector<std::string> trimmedPieces(std::string_view s, std::string_view sep) {
  auto pieces = text::splitQuoted(text::trim(s), sep);
  return pieces;
}
}  // namespace

ListDraw drawList(std::string_view aTrue) {
  std::string key = text::trim(aTrue);
  std::size_t eq = key.find('=');
  std::string head = eq == std::string::npos ? key : key.substr(0, eq);
  std::string tail = eq == std::string::npos ? std::string() : key.substr(eq + 1);
  auto items = trimmedPieces(tail, ",");
  // A head that is not a number gives 0, which no drawn number (1..n) matches, so rightPosition
  // stays empty.
  int right = text::isNumber(head) ? static_cast<int>(text::toNumber(head)) : 0;
  ListDraw d;
  for (int q : drawPermutation(static_cast<int>(items.size()))) {
    d.shown.push_back(text::trim(items[static_cast<std::size_t>(q - 1)]));
    // The shown position is the count shown so far: with right item 2 and the draw order 3, 2, 1
    // it is "2".
    if (q == right) d.rightPosition = std::to_string(d.shown.size());
  }
  return d;
}

ValuesDraw drawValues(std::string_view aTrue) {
  auto halves = text::splitQuoted(text::trim(aTrue), "=");
  ValuesDraw d;
  d.answers = trimmedPieces(halves[0], ",");
  auto sets = trimmedPieces(halves.size() > 1 ? halves[1] : std::string(), "*");
  // A key with fewer value sets than answers draws only among the variants
  // that have values, so the page never keeps bare placeholders.
  int variants = static_cast<int>(std::min(d.answers.size(), sets.size()));
  // The draw is 1-based over the usable variants: 3 answers and 2 value sets draw 1 or 2.
  d.variant = text::draw(variants);
  const std::string& set = sets[static_cast<std::size_t>(d.variant - 1)];
  // A blank value set leaves values empty, so substituteValues replaces no placeholder.
  if (!text::trim(set).empty()) d.values = trimmedPieces(set, ",");
  return d;
}

std::string substituteValues(std::string_view html, const std::vector<std::string>& values) {
  std::string out(html);
  // k counts down from the size and stops after 1; an empty list runs no step.
  for (std::size_t k = values.size(); k >= 1; --k)
    out = text::replaceAll(out, "Z" + std::to_string(k), values[k - 1]);
  return out;
}

std::string drawnAnswer(const std::vector<std::string>& answers, int variant) {
  if (variant < 1 || static_cast<std::size_t>(variant) > answers.size()) return "";
  return text::trim(answers[static_cast<std::size_t>(variant - 1)]);
}

bool valuesAnswerIsNumber(std::string_view answer) {
  std::string a = text::trim(answer);
  std::replace(a.begin(), a.end(), ',', '.');
  // A comma counts as a point; 0, negatives and texts that are not numbers give a text box.
  return text::isNumber(a) && text::toNumber(a) > 0;
}

}  // namespace velmora::questions
