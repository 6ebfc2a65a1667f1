// The testing session state: everything the testing window creates when it
// opens and that its handlers, the results writers and the protocol writers
// read. One struct that lives while the window is open; the question table
// itself is the in-memory table TEST (question_table.h).
#pragma once
#include <array>
#include <string>
#include <vector>
#include "questions/judge.h"
#include "testfiles/core/section.h"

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
  bool LTEMA = false;      // a run is in progress
  bool LALLQUE = false;    // no question is left unanswered
  bool LPRE = false;       // pages of the running test are preformatted text
  bool LEXETEST = false;   // the running test was not built by this application
  int NTMR1 = 0;           // whole minutes of the run elapsed
  std::string TIME1;       // start time hh:mm:ss
  std::string TIME2;       // end time hh:mm:ss
  std::string CZAGHTML;    // head of the run's pages
  std::string ABUTOT = "000000000";  // the nine choice positions, '1' ticked
  std::vector<std::string> AVIBTEMA;     // titles of the listed tests
  std::vector<ListedTest> AFILETEMA;     // file name and creator per listed test
  std::vector<std::string> ASECTIONALL;  // section part of each listed test's comment
  int NFILETEMA = 1;                     // 1-based position of the chosen test
  std::vector<SectionRow> ASECTION;      // sections of the test chosen in the list
  std::vector<SectionRow> ASECTIONSEL;   // the chosen sections, in order
  std::string titleLine;   // the chosen test's title with its sections, as shown
  int TIMETEST = 0;        // minutes allowed (0 = no limit)
  int KOLQUETEST = 0;      // questions of the run
  std::string TEXTTEST;    // test content from the description on
  std::string TEXTQUE;     // HTML of the question last opened
  std::vector<GradeEntry> ARESULT;  // grading table, in the order written
  std::string CPROCBALL;   // grading mode
  std::array<int, 3> AKOLOTV{0, 0, 0};  // {unanswered, wrong, right} at the end
  PlanMarker ARCZONA;      // marker on the plan picture
  std::string COTVSPIS;    // shown position of the right item of the open V question
  std::vector<std::string> AOTVZSEL;  // right answer of each variant of the open Z question
  int RNDZ = 1;            // variant drawn for the open Z question
  std::vector<std::string> AFIO;      // names of the chosen group, sorted
  std::string CPATHREG;    // results folder
  std::string PATHWRKREG;  // its WRK sub-folder
};

}  // namespace velmora::testing
