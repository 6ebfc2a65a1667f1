/*
 * Builds the in-memory question table and shapes it for a run, then serves the question cycle. The
 * run-setup order is create, fill, filterSections, drawOrderAndSelection, numberQuestions: the
 * draw indexes the rows that are still visible once the section filter has deleted the others, and
 * numbering sorts by the N_RND the draw wrote. After that, the per-row functions read and write
 * the current row. countRun, attemptsLeft and firstUnanswered move through the table but restore
 * the current record, so the row the list shows stays current.
 */
#include "core/testing/question_table.h"

#include <map>
#include <utility>

#include "platform/text/strings.h"
#include "core/questions/draws.h"
#include "core/testing/question_record.h"
#include "core/testing/open_question.h"

namespace velmora::testing {

// The layout is built on the first call from edition 6.1's rules and shape; every later call
// returns that same vector.
const std::vector<dbf::FieldDef>& questionTableFields() {
  static const std::vector<dbf::FieldDef> fields = questionTableLayout(kQuestionRules, kTableShape61);
  return fields;
}

dbf::Table* createQuestionTable(dbf::Engine& engine, const TestingEdition& edition) {
  // Closes any TEST still open under the alias before the file is made again, so the new table can
  // take the alias.
  engine.close(kQuestionTableAlias);
  // Edition 6.1 is recognised by its address, so it uses the cached layout; every other edition
  // object builds its layout from its own rules and shape.
  const bool made = &edition == &edition61()
                        ? engine.create(kQuestionTableFile, questionTableFields())
                        : engine.create(kQuestionTableFile, questionTableLayout(*edition.rules, edition.table));
  if (!made) return nullptr;
  return engine.open(kQuestionTableFile, kQuestionTableAlias, false);
}

// CREATEDBFTESTMEM: creates and opens the question table.
dbf::Table* CREATEDBFTESTMEM(dbf::Engine& engine) { return createQuestionTable(engine, edition61()); }

bool fillQuestionTable(dbf::Table& test, const std::vector<testfiles::LoadedQuestionLine>& lines) {
  test.reserve(static_cast<uint32_t>(lines.size()));
  for (const auto& q : lines) {
    // Stops at the first append that fails; rows appended before it stay in the table.
    if (!test.append()) return false;
    test.setNumber(qfield::Q_NUM, q.number);
    test.setNumber(qfield::Q_SECT, q.section);
    test.setNumber(qfield::Q_NUMSECT, q.ordinal);
    test.setNumber(qfield::Q_BALL, q.points);
    test.set(qfield::A_TYPE, q.type);
    test.set(qfield::A_TRUE, q.key);
    test.set(qfield::F_WAVE, q.sound);
    test.set(qfield::F_PLAN, q.plan);
    // Each row starts taken into the run and undrawn, with state 0 (open), no seconds and no
    // attempts; FACT_ANS, SHOW_Q and Q_TXT stay as the append left them.
    test.setNumber(qfield::SELECT_, 1);
    test.setNumber(qfield::N_RND, 0);
    test.setNumber(qfield::TYPE_OTVET, 0);
    test.setNumber(qfield::TIMER_Q, 0);
    test.setNumber(qfield::ATT_Q, 0);
  }
  test.unlock();
  return true;
}

namespace {
// A number field of the current row read by its position, as getNumber
// reads it by name.
int numberAt(const dbf::Table& t, int field) { return static_cast<int>(text::toNumber(t.getAt(field))); }

// The visible rows by section and ordinal, each list in the order a search
// from the top meets them, so its head is the row a draw names. Built in one
// pass instead of a search per draw; a row the selection deletes leaves its
// list, and the next row of that ordinal becomes the one a later draw finds.
class QuestionRows {
 public:
  explicit QuestionRows(dbf::Table& test) {
    const int sect = test.fieldIndex(qfield::Q_SECT), ordinal = test.fieldIndex(qfield::Q_NUMSECT);
    // A single pass from the top keeps record numbers in scan order: rows at records 7 and 12 with
    // section 2, ordinal 5 give the list {7, 12}, so a draw of ordinal 5 lands on 7.
    for (test.top(); !test.eof(); test.skip())
      rows_[{numberAt(test, sect), numberAt(test, ordinal)}].push_back(test.recno());
  }
  // Makes the first visible row of the ordinal current; false when there is none.
  bool go(dbf::Table& test, int section, int ordinal) const {
    auto it = rows_.find({section, ordinal});
    // False when the key never occurred, when drops have emptied its list, or when the table
    // cannot go to the record.
    return it != rows_.end() && !it->second.empty() && test.go(it->second.front());
  }
  // Marks that row deleted.
  void drop(dbf::Table& test, int section, int ordinal) {
    if (!go(test, section, ordinal)) return;
    test.deleteCurrent();
    auto& list = rows_[{section, ordinal}];
    // Removing the head means a second drop of section 2, ordinal 5 in the example reaches record
    // 12.
    list.erase(list.begin());
  }

 private:
  std::map<std::pair<int, int>, std::vector<uint32_t>> rows_;
};
}  // namespace

void filterSections(dbf::Table& test, const std::vector<SectionRow>& chosen) {
  const int sect = test.fieldIndex(qfield::Q_SECT);
  // The action runs on each row the condition accepts; with an empty chosen list the condition
  // holds for every row, so every row is deleted.
  test.evaluate([](dbf::Table& t) { t.deleteCurrent(); },
                [&](const dbf::Table& t) {
                  int n = numberAt(t, sect);
                  for (const auto& s : chosen)
                    if (s.number == n) return false;
                  return true;
                });
}

void drawOrderAndSelection(dbf::Table& test, const std::vector<SectionRow>& chosen, int qSel) {
  QuestionRows rows(test);
  for (const auto& s : chosen) {
    // Entry k of the permutation names the ordinal that gets position k+1: the order {3, 1, 2}
    // gives ordinal 3 N_RND 1, ordinal 1 N_RND 2 and ordinal 2 N_RND 3.
    auto order = questions::drawPermutation(s.total);
    for (std::size_t k = 0; k < order.size(); ++k)
      if (rows.go(test, s.number, order[k])) test.setNumber(qfield::N_RND, static_cast<double>(k + 1));
    // The selection comes after the order draw, so rows it deletes already carry an N_RND.
    if (qSel != 2) continue;
    for (int q : questions::drawDropped(s.total, s.pick)) rows.drop(test, s.number, q);
  }
}

int numberQuestions(dbf::Table& test, int qMix, const TestingEdition& edition) {
  // An empty order name leaves the table in record order for qMix 0 and 1.
  test.setOrder(qMix > 1 ? qfield::N_RND : "");
  const int number = test.fieldIndex(qfield::Q_NUM);
  int count = 0;
  for (test.top(); !test.eof(); test.skip()) {
    ++count;
    // With qMix 2 the caption is the position in N_RND order, so the third row listed shows 3
    // whatever its Q_NUM.
    int shown = qMix == 2 ? count : numberAt(test, number);
    test.set(qfield::SHOW_Q, qMix >= 1 && qMix <= 3
                                 ? questions::questionCaption(shown, *edition.rules, *edition.questionTexts)
                                 : std::string());
  }
  // Leaves the first listed row current for the list.
  test.top();
  return count;
}

bool canOpenQuestion(const dbf::Table& test, int qRep) {
  if (static_cast<int>(test.getNumber(qfield::TYPE_OTVET)) == 0) return true;
  // With qRep 0 or 1, an answered row already has ATT_Q of at least 1, so it never reopens.
  return static_cast<int>(test.getNumber(qfield::ATT_Q)) < qRep;
}

void tickQuestionTimer(dbf::Table& test) {
  test.setNumber(qfield::TIMER_Q, nextQuestionSeconds(static_cast<int>(test.getNumber(qfield::TIMER_Q))));
}

void recordAnswer(dbf::Table& test, const questions::Verdict& v, std::string_view questionText,
                  const questions::QuestionRules& rules) {
  test.setNumber(qfield::TYPE_OTVET, v.right ? 2 : 1);
  // ATT_Q counts every judged answer, right or wrong.
  test.setNumber(qfield::ATT_Q, test.getNumber(qfield::ATT_Q) + 1);
  // Earlier answers are joined with the new one, so FACT_ANS holds the whole history.
  test.set(qfield::FACT_ANS, questions::joinFactAns(test.get(qfield::FACT_ANS), v.given, rules));
  // substr cuts the text to the width and passes a shorter text through whole.
  test.set(qfield::Q_TXT, questionText.substr(0, rules.questionTextWidth));
}

RunCounts countRun(dbf::Table& test) {
  RunCounts c;
  // evaluate moves the cursor, so the current record is kept and restored at the end.
  uint32_t keep = test.recno();
  test.evaluate([&](dbf::Table& t) {
    switch (static_cast<int>(t.getNumber(qfield::TYPE_OTVET))) {
      case 0: ++c.unanswered; break;
      case 1: ++c.wrong; break;
      case 2:
        ++c.right;
        c.points += static_cast<int>(t.getNumber(qfield::Q_BALL));
        break;
      // A TYPE_OTVET outside 0..2 is counted nowhere.
      default: break;
    }
  });
  test.go(keep);
  return c;
}

bool attemptsLeft(dbf::Table& test, int qRep) {
  bool any = false;
  uint32_t keep = test.recno();
  // The scan sets `any` on each answered row whose attempts are below qRep; it does not stop at
  // the first one.
  test.evaluate([&](dbf::Table&) { any = true; }, [&](const dbf::Table& t) {
    return static_cast<int>(t.getNumber(qfield::TYPE_OTVET)) != 0 &&
           static_cast<int>(t.getNumber(qfield::ATT_Q)) < qRep;
  });
  test.go(keep);
  return any;
}

uint32_t firstUnanswered(dbf::Table& test) {
  uint32_t keep = test.recno();
  uint32_t found = 0;
  // The scan follows the current order, so under N_RND it finds the first unanswered question as
  // the list shows it.
  for (test.top(); !test.eof(); test.skip()) {
    if (static_cast<int>(test.getNumber(qfield::TYPE_OTVET)) == 0) {
      found = test.recno();
      break;
    }
  }
  test.go(keep);
  return found;
}

Statistics computeStatistics(TestingSession& s, dbf::Table& test, int qRep) {
  RunCounts c = countRun(test);
  Statistics st;
  st.right = c.right;
  st.wrong = c.wrong;
  // The left count comes from the session's question count, not from c.unanswered: 20 questions
  // with 12 right and 5 wrong leave 3, and the state stays GoesOn.
  st.left = s.questionCount - c.right - c.wrong;
  if (st.left > 0) return st;
  // end reads this flag to skip the stop question.
  s.allAnswered = true;
  st.state = attemptsLeft(test, qRep) ? RunState::AllAnsweredMore : RunState::AllAnswered;
  return st;
}

// STATIS: counts the run and says what comes next.
Statistics STATIS(TestingSession& s, dbf::Table& test, int qRep) { return computeStatistics(s, test, qRep); }

std::string statisticsCaption(std::string_view label, int count, int total) {
  // A total of 0 gives a share of 0 rather than dividing by zero; 7 of 20 gives 35.0.
  double share = total > 0 ? 100.0 * count / total : 0.0;
  return std::string(label) + text::padLeft(std::to_string(count), 4) + " (" +
         text::formatNumber(share, 5, 1) + "%)";
}

Rgb rowColour(int qInd, int typeOtvet) {
  // Any state outside 0..2 takes the colours of an open question.
  int i = typeOtvet < 0 || typeOtvet > 2 ? 0 : typeOtvet;
  static const Rgb marked[3] = {{0, 0, 0}, {196, 196, 196}, {196, 196, 196}};
  static const Rgb judged[3] = {{0, 0, 128}, {255, 164, 164}, {128, 196, 128}};
  // Marking 2 gives answered rows one colour whether they were right or wrong; marking 3 tells
  // them apart; any other marking gives every row the same colour.
  if (qInd == 2) return marked[i];
  if (qInd == 3) return judged[i];
  return {0, 0, 200};
}

}  // namespace velmora::testing
