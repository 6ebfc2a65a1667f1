// The testing session state: everything the testing window creates when it
// opens and that its handlers, the results writers and the protocol writers
// read. One struct that lives while the window is open; the question table
// itself is the in-memory table TEST (question_table.h).
#pragma once
#include <array>
#include <string>
#include <vector>
#include "core/questions/judge.h"
#include "core/testfiles/section.h"

namespace velmora::testing {

// One section of the chosen test: {number, name, total questions, questions
// to pick, minutes, chosen}. A descriptor whose pick is 0 gets the total.
struct SectionRow : testfiles::Section {
  bool chosen = false;
  friend bool operator==(const SectionRow&, const SectionRow&) = default;
};

// One row of the grading table: a threshold and the grade text it gives.
struct GradeEntry {
  double threshold = 0;
  std::string text;
  friend bool operator==(const GradeEntry&, const GradeEntry&) = default;
};

// The marker on the plan picture (questions/judge.h).
using PlanMarker = questions::PlanMarker;

// A listed test: its file name in upper case and its creator string.
struct ListedTest {
  std::string fileName;
  std::string creator;
};

struct TestingSession {
  bool running = false;          // LTEMA: a run is in progress
  bool allAnswered = false;      // LALLQUE: no question is left unanswered
  bool preformatted = false;     // LPRE: pages of the running test are preformatted text
  bool foreignTest = false;      // LEXETEST: the running test was not built by this application
  int minutesElapsed = 0;        // NTMR1: whole minutes of the run elapsed
  std::string startTime;         // TIME1: start time hh:mm:ss
  std::string endTime;           // TIME2: end time hh:mm:ss
  std::string pageHead;          // CZAGHTML: head of the run's pages
  std::string choiceMarks = "000000000";  // ABUTOT: the nine choice positions, '1' ticked
  std::vector<std::string> testTitles;        // AVIBTEMA: titles of the listed tests
  std::vector<ListedTest> testFiles;          // AFILETEMA: file name and creator per listed test
  std::vector<std::string> testSectionTexts;  // ASECTIONALL: section part of each listed test's comment
  int chosenTest = 1;                         // NFILETEMA: 1-based position of the chosen test
  std::vector<SectionRow> sections;           // ASECTION: sections of the test chosen in the list
  std::vector<SectionRow> chosenSections;     // ASECTIONSEL: the chosen sections, in order
  std::string titleLine;         // the chosen test's title with its sections, as shown
  int minutesAllowed = 0;        // TIMETEST: minutes allowed (0 = no limit)
  int questionCount = 0;         // KOLQUETEST: questions of the run
  std::string testContent;       // TEXTTEST: test content from the description on
  std::string questionPage;      // TEXTQUE: HTML of the question last opened
  std::vector<GradeEntry> grades;  // ARESULT: grading table, in the order written
  std::string gradingMode;       // CPROCBALL: grading mode
  std::array<int, 3> answerCounts{0, 0, 0};  // AKOLOTV: {unanswered, wrong, right} at the end
  PlanMarker planMarker;         // ARCZONA: marker on the plan picture
  std::string rightItemPosition;  // COTVSPIS: shown position of the right item of the open V question
  std::vector<std::string> variantAnswers;  // AOTVZSEL: right answer of each variant of the open Z question
  int drawnVariant = 1;          // RNDZ: variant drawn for the open Z question
  std::vector<std::string> groupNames;  // AFIO: names of the chosen group, sorted
  std::string resultsFolder;     // CPATHREG: results folder
  std::string resultsWorkFolder;  // PATHWRKREG: its WRK sub-folder
};

}  // namespace velmora::testing
