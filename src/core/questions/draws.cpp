#include "core/questions/draws.h"

#include <algorithm>

#include "platform/text/draw.h"
#include "platform/text/strings.h"

namespace velmora::questions {

namespace {
// `count` draws from the pool 1..n; each takes the i-th number still in the
// pool, i by the rounding draw over the pool's size, and removes it.
std::vector<int> drawFromPool(int n, int count) {
  std::vector<int> pool(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) pool[static_cast<std::size_t>(i)] = i + 1;
  std::vector<int> out;
  for (; count > 0 && !pool.empty(); --count) {
    int i = text::draw(static_cast<int>(pool.size()));
    out.push_back(pool[static_cast<std::size_t>(i - 1)]);
    pool.erase(pool.begin() + (i - 1));
  }
  return out;
}
}  // namespace

std::vector<int> drawPermutation(int n) { return drawFromPool(n, n); }

std::vector<int> drawDropped(int total, int pick) { return drawFromPool(total, total - pick); }

std::string questionCaption(int shownNumber, const QuestionRules& rules, const QuestionTexts& texts) {
  const std::size_t places = static_cast<std::size_t>(rules.shownNumberPlaces);
  std::string number = std::to_string(shownNumber);
  // A number wider than its places shows as stars, keeping the caption's width.
  if (number.size() > places) number = std::string(places, '*');
  return "    " + texts.text(QuestionText::QuestionWord) + " " + text::padLeft(number, places);
}

}  // namespace velmora::questions
