/*
 * Forms the answer given from the open question's entry and compares it with the key by the rules
 * of its kind. judgeAnswer makes the judging key once and hands it to one judge per kind; each
 * returns a Verdict whose refusal, when set, means no answer is taken. Number answers are written
 * in the key's mask, so the given text has the mask's decimals; the same form serves Z questions
 * whose drawn answer is a number. joinFactAns and recordedQuestionText shape what is stored
 * afterwards, cut to the edition's widths.
 */
#include "core/questions/judge.h"

#include <algorithm>

#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "core/questions/variants.h"

namespace velmora::questions {

using namespace velmora::text::literals;

std::string refusalMessage(Refusal r, const QuestionTexts& texts) {
  switch (r) {
    case Refusal::NoEntry: return texts.text(QuestionText::NoEntry);
    case Refusal::NoChoice: return texts.text(QuestionText::NoChoice);
    case Refusal::NoMarker: return texts.text(QuestionText::NoMarker);
    case Refusal::None: break;
  }
  // Refusal::None, and any value outside the listed ones, gives an empty message.
  return "";
}

double enteredNumber(std::string_view typed) { return text::toNumber(typed); }

std::string numberGiven(double value, std::string_view mask) {
  // Width 0 with the mask's decimal places; the trim drops any blanks the formatter puts around
  // the number.
  return text::trim(text::formatNumber(value, 0, maskDecimals(mask)));
}

namespace {

// Alternatives of a text key: separated by one or two "=" in a row, so
// three in a row leave an empty alternative; leading separators give none.
std::vector<std::string> textAlternatives(std::string_view key) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < key.size() && key[i] == '=') ++i;
  std::string cur;
  while (i < key.size()) {
    if (key[i] == '=') {
      out.push_back(cur);
      cur.clear();
      ++i;
      // A second "=" right after the first belongs to the same separator: "A==B=C" gives A, B and
      // C.
      if (i < key.size() && key[i] == '=') ++i;
      continue;
    }
    cur += key[i++];
  }
  // An empty last piece is dropped, so a trailing "==" adds no empty alternative.
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// A number key compared with the given number text: the key as written,
// or (written with a comma, a plus sign or without a leading zero) the
// same number in the given's decimals.
bool numberKeyEquals(std::string_view key, std::string_view given, std::string_view mask) {
  if (key == given) return true;
  std::string k(key);
  std::replace(k.begin(), k.end(), ',', '.');
  // A key that is not a number after the comma swap can match only by the exact text above.
  return text::isNumber(k) && numberGiven(text::toNumber(k), mask) == given;
}

Verdict judgeText(const std::string& key, const AnswerEntry& e) {
  Verdict v;
  v.given = text::upper(text::trim(e.text));
  // A blank entry is refused before any comparison; the given is upper-cased to meet the
  // upper-cased key.
  if (v.given.empty()) return {Refusal::NoEntry, false, ""};
  // Without "==" the whole key is the one answer, so a key holding a single "=" is compared as
  // written.
  if (key.find("==") == std::string::npos) {
    v.right = key == v.given;
  } else {
    for (const auto& alt : textAlternatives(key))
      if (text::trimAll(alt) == v.given) v.right = true;
  }
  return v;
}

Verdict judgeNumber(const std::string& key, std::string_view aTrue, const AnswerEntry& e, const QuestionRules& rules) {
  // The mask comes from the raw key, so the given text is written with the key's own decimal
  // places before any comparison.
  std::string mask = numberMaskForKey(aTrue, rules);
  Verdict v;
  // No refusal here: an untouched entry of 0 is judged as the answer 0.
  v.given = numberGiven(e.number, mask);
  if (key.find('=') != std::string::npos) {
    auto bounds = text::tokens(key, "=");
    double low = bounds.size() > 0 ? text::toNumber(bounds[0]) : 0;
    double high = bounds.size() > 1 ? text::toNumber(bounds[1]) : 0;
    double x = text::toNumber(v.given);
    // Both bounds are inclusive and are compared with the given text read back, so the range sees
    // the number in the mask's decimals.
    v.right = x >= low && x <= high;
  } else {
    v.right = numberKeyEquals(key, v.given, mask);
  }
  return v;
}

Verdict judgeDate(const std::string& key, const AnswerEntry& e) {
  // A missing or empty date is refused; otherwise the key must equal the date as formatDate writes
  // it.
  if (!e.date || e.date->empty()) return {Refusal::NoEntry, false, ""};
  Verdict v;
  v.given = text::formatDate(*e.date);
  v.right = key == v.given;
  return v;
}

Verdict judgeValues(const std::string& answer, const AnswerEntry& e, const QuestionRules& rules) {
  // The Z answer is the drawn variant's, not A_TRUE, so it is upper-cased here rather than by
  // judgingKey.
  std::string key = text::upper(answer);
  Verdict v;
  if (valuesAnswerIsNumber(answer)) {
    // A number entry still at 0 counts as no entry; a numeric Z answer is above 0, so 0 could not
    // be right.
    if (e.number == 0) return {Refusal::NoEntry, false, ""};
    // The mask is taken from the drawn answer alone, not through numberMaskForKey, so no range
    // form is read.
    std::string mask = numberMask(answer, rules);
    v.given = numberGiven(e.number, mask);
    v.right = numberKeyEquals(key, v.given, mask);
  } else {
    v.given = text::upper(text::trim(e.text));
    if (v.given.empty()) return {Refusal::NoEntry, false, ""};
    v.right = key == v.given;
  }
  return v;
}

Verdict judgeTiles(const std::string& key, const AnswerEntry& e) {
  Verdict v;
  // One character per key position: the last character of each tile's caption, its current number.
  // An empty or missing caption adds nothing, so the given comes out shorter than the key and
  // cannot equal it.
  for (std::size_t k = 0; k < key.size(); ++k) {
    const std::string caption = k < e.tileCaptions.size() ? e.tileCaptions[k] : std::string();
    if (!caption.empty()) v.given += caption.back();
  }
  v.right = key == v.given;
  return v;
}

Verdict judgeList(const std::string& rightPosition, const AnswerEntry& e) {
  Verdict v;
  // An empty right position (the key's number named no item) is never right; positions are
  // compared as decimal text.
  v.right = !rightPosition.empty() && rightPosition == std::to_string(e.listPosition);
  v.given = text::trim(e.listItem);
  return v;
}

Verdict judgePlan(const std::string& key, const PlanMarker& m) {
  // An unplaced marker is refused, even though it still holds its default position.
  if (!m.placed) return {Refusal::NoMarker, false, ""};
  auto t = text::tokens(key, " ");
  auto at = [&](std::size_t i) { return i < t.size() ? text::toNumber(t[i]) : 0.0; };
  double x = at(0), y = at(1), w = at(2), h = at(3);
  Verdict v;
  // The zone's edges are inclusive and missing numbers count 0: the key "10 20 5 5" takes columns
  // 10..15 and rows 20..25.
  v.right = x <= m.col && m.col <= x + w && y <= m.row && m.row <= y + h;
  v.given = "PLAN: " + std::to_string(m.col) + " " + std::to_string(m.row);
  return v;
}

Verdict judgeChoice(const std::string& key, const std::string& ticks) {
  Verdict v;
  // Only as many tick positions as the key has count: the key "0100" compares the first four of
  // the nine ticks.
  v.given = ticks.substr(0, std::min(key.size(), ticks.size()));
  if (v.given.find('1') == std::string::npos) return {Refusal::NoChoice, false, ""};
  v.right = v.given == key;
  return v;
}

}  // namespace

Verdict judgeAnswer(AnswerKind kind, std::string_view aTrue, const AnswerEntry& entry,
                    const OpenQuestion& open, const QuestionRules& rules) {
  // Made from A_TRUE for every kind; List and Values ignore it and judge by what the draws stored
  // in the open question.
  std::string key = judgingKey(kind, aTrue);
  switch (kind) {
    case AnswerKind::Text: return judgeText(key, entry);
    case AnswerKind::Number: return judgeNumber(key, aTrue, entry, rules);
    case AnswerKind::Date: return judgeDate(key, entry);
    case AnswerKind::Values: return judgeValues(open.valuesAnswer, entry, rules);
    case AnswerKind::Order:
    case AnswerKind::Matching: return judgeTiles(key, entry);
    case AnswerKind::List: return judgeList(open.listRightPosition, entry);
    case AnswerKind::Plan: return judgePlan(key, open.marker);
    case AnswerKind::Choice:
    // F questions have no control, so they fall to the choice judge with the ticks as they stand.
    case AnswerKind::None: return judgeChoice(key, open.ticks);
  }
  // Reached only for a kind outside the enum: a wrong verdict with no refusal and an empty given.
  return {};
}

std::string joinFactAns(std::string_view stored, std::string_view given, const QuestionRules& rules) {
  std::string kept = text::trimRight(stored);
  // Only trailing blanks of the stored field go: "AB  " and "C" give "AB-C".
  std::string out = kept.empty() ? std::string(given) : kept + "-" + std::string(given);
  // A join wider than the edition's width loses its end, so the latest answers are the ones cut.
  if (out.size() > rules.factAnsWidth) out.resize(rules.factAnsWidth);
  return out;
}

std::string recordedQuestionText(std::string_view pageText, const QuestionRules& rules) {
  const std::string hint(static_cast<std::string_view>("Подсказка"_w));
  std::string t(pageText);
  // The last occurrence marks the hint block: text from it on is dropped, and any earlier
  // occurrences are removed from what remains.
  std::size_t last = t.rfind(hint);
  if (last != std::string::npos) {
    t = text::trim(text::replaceAll(t.substr(0, last), hint, ""));
  }
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= 32) t.pop_back();
  if (t.size() > rules.questionTextWidth) t.resize(rules.questionTextWidth);
  return t;
}

}  // namespace velmora::questions
