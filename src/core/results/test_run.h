// What the results writers and protocol writers need to know of a test run.
// The testing window fills it from its own state: the person, group and test
// shown, the chosen sections, counts and times, the settings in force and the
// question table's rows in list order. All texts are windows-1251.
#pragma once
#include <string>
#include <vector>

#include "platform/text/strings.h"
#include "core/testfiles/section.h"

namespace velmora::results {

// One row of the question table.
struct QuestionRow {
  int num = 0;           // number in the test (Q_NUM)
  int shownNumber = 0;   // number shown in the question list (second word of SHOW_Q)
  int section = 0;       // section number (Q_SECT)
  int numInSection = 0;  // ordinal within the section (Q_NUMSECT)
  int points = 0;        // Q_BALL
  int state = 0;         // TYPE_OTVET: 0 open, 1 wrong, 2 right
  int attempts = 0;      // ATT_Q
  std::string given;     // FACT_ANS, answers joined by "-"
  int seconds = 0;       // TIMER_Q
  std::string text;      // Q_TXT
};

// The settings record's values copied into results rows and protocols.
struct RunSettings {
  int questionOrder = 1;     // Q_MIX 1..3
  int answeredMarking = 1;   // Q_IND 1..3
  int selection = 1;         // Q_SEL 1..2
  bool timeLimit = false;    // T_TIME
  int attemptsAllowed = 1;   // Q_REP
  bool hints = false;        // Q_HINT
  int startsPerDay = 1;      // T_REP
  bool readOnlyProtocols = false;  // P_READ
};

struct TestRun {
  std::string person;     // name as shown, blanks trimmed
  std::string group;      // group as shown, blanks trimmed
  std::string title;      // test title as shown, blanks trimmed
  std::string testFile;   // file name as the test list holds it (capitals, no folder)
  std::string computer;   // COMPNAME + "_" + USERNAME
  std::vector<testfiles::Section> sections;
  int questionCount = 0;  // KOLQUETEST
  int minutes = 0;        // TIMETEST
  text::Date date;        // date of the start
  std::string startTime;  // TIME1, "hh:mm:ss"
  std::string endTime;    // TIME2, "hh:mm:ss"
  int open = 0, wrong = 0, right = 0;  // AKOLOTV
  RunSettings settings;
  std::vector<QuestionRow> questions;  // visible rows in list order
};

}  // namespace velmora::results
