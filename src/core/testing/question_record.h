// One row of the question table TEST as a typed record, and the table's
// layout: the field names, their order and widths, written in this one
// place. The widths that differ between editions come from the question
// rules.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"
#include "core/questions/rules.h"
#include "core/results/test_run.h"

namespace velmora::testing {

// The names of the question table's fields.
namespace qfield {
inline constexpr std::string_view Q_NUM = "Q_NUM";            // number in the test
inline constexpr std::string_view Q_SECT = "Q_SECT";          // section number
inline constexpr std::string_view Q_NUMSECT = "Q_NUMSECT";    // ordinal in the section
inline constexpr std::string_view Q_BALL = "Q_BALL";          // points
inline constexpr std::string_view A_TYPE = "A_TYPE";          // answer kind letter
inline constexpr std::string_view A_TRUE = "A_TRUE";          // answer key
inline constexpr std::string_view F_WAVE = "F_WAVE";          // sound file name
inline constexpr std::string_view F_PLAN = "F_PLAN";          // plan picture file name
inline constexpr std::string_view SELECT_ = "SELECT_";        // 1: taken into the run
inline constexpr std::string_view N_RND = "N_RND";            // drawn position
inline constexpr std::string_view TYPE_OTVET = "TYPE_OTVET";  // 0 open, 1 wrong, 2 right
inline constexpr std::string_view TIMER_Q = "TIMER_Q";        // seconds spent
inline constexpr std::string_view FACT_ANS = "FACT_ANS";      // answers given, joined by "-"
inline constexpr std::string_view ATT_Q = "ATT_Q";            // answers made
inline constexpr std::string_view SHOW_Q = "SHOW_Q";          // caption in the list
inline constexpr std::string_view Q_TXT = "Q_TXT";            // question text as shown
}  // namespace qfield

// What else than the question rules shapes the table: the width of the
// media names and whether the question's text as shown is kept (Q_TXT).
struct QuestionTableShape {
  std::size_t mediaWidth = 100;
  bool questionText = true;
};
// Edition 6.1: media names as wide as a file name the builder writes may
// be, and Q_TXT. Edition 5.1: names of 30, no Q_TXT (fifteen fields).
inline constexpr QuestionTableShape kTableShape61{};
inline constexpr QuestionTableShape kTableShape51{30, false};

// The fields in order, with the edition's widths (6.1: A_TRUE 1000,
// FACT_ANS 150, SHOW_Q 15, Q_TXT 800; 5.1: A_TRUE 100, FACT_ANS 100,
// SHOW_Q 15, no Q_TXT).
std::vector<dbf::FieldDef> questionTableLayout(const questions::QuestionRules& rules,
                                               const QuestionTableShape& shape);

// One row of the question table.
struct QuestionRecord {
  int number = 0;        // Q_NUM
  int section = 0;       // Q_SECT
  int ordinal = 0;       // Q_NUMSECT
  int points = 0;        // Q_BALL
  std::string type;      // A_TYPE
  std::string key;       // A_TRUE
  std::string sound;     // F_WAVE
  std::string plan;      // F_PLAN
  int state = 0;         // TYPE_OTVET
  int seconds = 0;       // TIMER_Q
  std::string given;     // FACT_ANS as stored
  int attempts = 0;      // ATT_Q
  std::string caption;   // SHOW_Q as stored
  std::string text;      // Q_TXT as stored
};

// The current row of the question table.
QuestionRecord readQuestion(const dbf::Table& test);

// The row as the results tables and protocols take it: the shown number is
// the caption's second word, the question text loses its trailing blanks and
// the answers given stay as stored (the writers trim or pad them).
results::QuestionRow resultsRow(const QuestionRecord& q);

}  // namespace velmora::testing
