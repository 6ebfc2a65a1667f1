/*
 * Describes the question table's record layout and converts its rows. questionTableLayout gives
 * the field list by the rules and the table shape, readQuestion reads the table's current row into
 * a QuestionRecord, and resultsRow turns such a record into the row the results keep.
 */
#include "core/testing/question_record.h"

#include "platform/text/strings.h"

namespace velmora::testing {

namespace {
dbf::FieldDef field(std::string_view name, char type, std::size_t width) {
  // Decimals are 0, so every numeric field made here holds whole numbers only.
  return {std::string(name), type, static_cast<int>(width), 0};
}
// Numeric fields are read as floating point and cut to int toward zero.
int numberOf(const dbf::Table& t, std::string_view name) { return static_cast<int>(t.getNumber(name)); }
}  // namespace

std::vector<dbf::FieldDef> questionTableLayout(const questions::QuestionRules& rules,
                                               const QuestionTableShape& shape) {
  using namespace qfield;
  // SHOW_Q: four blanks, the six-letter word, a blank and the number in up
  // to four places; a caption whose number takes three keeps a blank at the end.
  constexpr std::size_t captionWidth = 4 + 6 + 1 + 4;
  std::vector<dbf::FieldDef> fields{
      field(Q_NUM, 'N', 4),          field(Q_SECT, 'N', 2),       field(Q_NUMSECT, 'N', 4),
      field(Q_BALL, 'N', 3),         field(A_TYPE, 'C', 1),       field(A_TRUE, 'C', rules.keyWidth),
      field(F_WAVE, 'C', shape.mediaWidth), field(F_PLAN, 'C', shape.mediaWidth),     field(SELECT_, 'N', 1),
      field(N_RND, 'N', 4),          field(TYPE_OTVET, 'N', 1),   field(TIMER_Q, 'N', 4),
      field(FACT_ANS, 'C', rules.factAnsWidth), field(ATT_Q, 'N', 1), field(SHOW_Q, 'C', captionWidth),
  };
  // The question text field comes last and only when the shape asks for it, so the fields before
  // it keep the same order in both shapes.
  if (shape.questionText) fields.push_back(field(Q_TXT, 'C', rules.questionTextWidth));
  return fields;
}

QuestionRecord readQuestion(const dbf::Table& t) {
  using namespace qfield;
  QuestionRecord q;
  q.number = numberOf(t, Q_NUM);
  q.section = numberOf(t, Q_SECT);
  q.ordinal = numberOf(t, Q_NUMSECT);
  q.points = numberOf(t, Q_BALL);
  q.type = t.get(A_TYPE);
  q.key = t.get(A_TRUE);
  q.sound = t.get(F_WAVE);
  q.plan = t.get(F_PLAN);
  q.state = numberOf(t, TYPE_OTVET);
  q.seconds = numberOf(t, TIMER_Q);
  q.given = t.get(FACT_ANS);
  q.attempts = numberOf(t, ATT_Q);
  q.caption = t.get(SHOW_Q);
  q.text = t.get(Q_TXT);
  return q;
}

results::QuestionRow resultsRow(const QuestionRecord& q) {
  results::QuestionRow r;
  r.num = q.number;
  // The shown number is the second blank-separated token of the caption, the one after the
  // six-letter word, read as a number.
  r.shownNumber = static_cast<int>(text::toNumber(text::tokenAt(q.caption, 2, " ")));
  r.section = q.section;
  r.numInSection = q.ordinal;
  r.points = q.points;
  r.state = q.state;
  r.attempts = q.attempts;
  r.given = q.given;
  r.seconds = q.seconds;
  // Only the right side is trimmed, which drops the fixed-width padding of the field but keeps any
  // leading blanks of the text.
  r.text = text::trimRight(q.text);
  return r;
}

}  // namespace velmora::testing
