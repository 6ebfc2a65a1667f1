/*
 * Holds the two editions' settings as values of one TestingEdition, and the functions the testing
 * core calls to read them: the end code stored, the end the stop button makes, the kind a question
 * is shown and judged as, how a page is framed and which plan pictures open. Edition 6.1 is one
 * shared static value built from the defaults. Edition 5.1 is built on each call from texts the
 * caller owns.
 */
#include "core/testing/edition.h"

#include <algorithm>

#include "platform/text/cp1251.h"
#include "platform/text/strings.h"
#include "core/testfiles/test_format.h"

namespace velmora::testing {

using questions::AnswerKind;

const TestingEdition& edition61() {
  // Built once on first use; every field but the two text pointers keeps its default, so 6.1's
  // rules, table shape and end codes 1, 2, 3 come from the struct.
  static const TestingEdition e{.questionTexts = &questions::texts61(), .texts = &runTexts61()};
  return e;
}

// The edition keeps only the addresses of questionTexts and texts, so both must outlive every copy
// of the returned value.
TestingEdition edition51(const questions::QuestionTexts& questionTexts, const RunTexts& texts) {
  return {.rules = &questions::kRules51,
          .questionTexts = &questionTexts,
          .texts = &texts,
          .table = kTableShape51,
          .endCodes = {0, 1, 2},
          .stopWhenAllAnsweredIsAnswered = true,
          .pages = PageRule::WrapOwnTests,
          .gifPlansOnly = true,
          .planNeedsMarker = false,
          .strictKeys = true,
          .missingPageOpensEmpty = true};
}

int storedEndCode(const TestingEdition& e, EndKind kind) {
  switch (kind) {
    case EndKind::Stopped: return e.endCodes.stopped;
    case EndKind::TimeLimit: return e.endCodes.timeLimit;
    case EndKind::AllAnswered: return e.endCodes.allAnswered;
  }
  // Reached only when kind holds a value outside the three enumerators; such a value is stored
  // with the stopped code.
  return e.endCodes.stopped;
}

EndKind stopEnd(const TestingEdition& e, bool allAnswered) {
  return allAnswered && e.stopWhenAllAnsweredIsAnswered ? EndKind::AllAnswered : EndKind::Stopped;
}

AnswerKind shownKind(const TestingEdition& e, AnswerKind kind) {
  return questions::allowsKind(*e.rules, kind) ? kind : AnswerKind::Choice;
}

questions::Verdict judgeInEdition(const TestingEdition& e, std::string_view aType, std::string_view aTrue,
                                  const questions::AnswerEntry& entry, const questions::OpenQuestion& open) {
  const AnswerKind kind = shownKind(e, questions::kindOf(aType));
  // The marker is set as placed on a copy, so the shared judge accepts a plan answer whose marker
  // was never moved, and the caller's open question is left as it was.
  if (kind == AnswerKind::Plan && !e.planNeedsMarker) {
    questions::OpenQuestion marked = open;
    marked.marker.placed = true;
    return questions::judgeAnswer(kind, aTrue, entry, marked, *e.rules);
  }
  // Only choice, F and number keys get the strict comparison; any other kind, or any kind when
  // strictKeys is off, goes to the shared judge unchanged.
  const bool strictKind = kind == AnswerKind::Choice || kind == AnswerKind::None || kind == AnswerKind::Number;
  if (!e.strictKeys || !strictKind) return questions::judgeAnswer(kind, aTrue, entry, open, *e.rules);
  // No control is built for F: nothing can be ticked, every answer is refused.
  if (kind == AnswerKind::None) return {questions::Refusal::NoChoice, false, ""};
  // The key is compared trimmed and upper-cased; e.g. " 0101 " becomes "0101".
  const std::string key = text::upper(text::trim(aTrue));
  questions::Verdict v;
  if (kind == AnswerKind::Number) {
    v.given = questions::numberGiven(entry.number, numberMaskIn(e, aTrue));
    v.right = v.given == key;
    return v;
  }
  // The ticks are cut to the key's length, capped at kMaxPositions. With key "0100" and ticks
  // "010000000", given is "0100" and matches. A key longer than the cap never matches, because
  // given is shorter.
  v.given = open.ticks.substr(0, std::min<std::size_t>(key.size(), questions::kMaxPositions));
  // A tick string without a '1' means nothing was ticked, which is refused rather than judged
  // wrong.
  if (v.given.find('1') == std::string::npos) return {questions::Refusal::NoChoice, false, ""};
  v.right = v.given == key;
  return v;
}

std::string numberMaskIn(const TestingEdition& e, std::string_view aTrue) {
  if (e.strictKeys) return questions::numberMask(text::trim(aTrue), *e.rules);
  return questions::numberMaskForKey(aTrue, *e.rules);
}

bool foreignTest(std::string_view creator) { return creator.find(kApplicationName) == std::string_view::npos; }

PageFrame pageFrame(const TestingEdition& e, std::string_view creator, std::string_view htmlBody) {
  PageFrame f;
  f.bodyStart = std::string(htmlBody);
  // Only one rule applies per edition: 6.1 marks tests made by 5.1 as preformatted, and 5.1 marks
  // foreign tests and strips their "<pre>".
  if (e.pages == PageRule::PreformatEdition51Tests) {
    f.preformatted = testfiles::madeByEdition51(creator);
    if (f.preformatted) f.bodyStart += "<PRE>";
  } else {
    f.foreign = foreignTest(creator);
    if (f.foreign) f.bodyStart = text::replaceAll(f.bodyStart, "<pre>", "");
  }
  return f;
}

bool planPictureOpens(const TestingEdition& e, std::string_view headerBytes) {
  if (!e.gifPlansOnly) return true;
  // Only the first six bytes are compared, so a header shorter than six bytes never opens a plan
  // when gifPlansOnly is set.
  return headerBytes.substr(0, 6) == "GIF87a" || headerBytes.substr(0, 6) == "GIF89a";
}

}  // namespace velmora::testing
