// The messages and captions a run shows, asked of the edition's catalogue:
// edition 6.1 keeps its built-in wording, edition 5.1 takes its words from
// its replaceable text tables, and the run logic does not know which.
#pragma once
#include <string>

namespace velmora::testing {

enum class RunText {
  Yes,              // first button of the stop question
  No,               // second button of the stop question
  StopQuestion,     // asked before a run is stopped
  TimeIsUp,         // told when the time allowed has run out
  AttemptsUsed,     // a question with no attempts left was opened
  AllAnswered,      // no question is left unanswered
  AttemptsLeft,     // ... but some answered question may be answered again
  GoOnAnswering,    // the button that goes on with the run
  StartRun,         // the start button's caption while no run goes on
  StopRun,          // its caption during a run (also the button that ends the run)
  QuestionCount,    // the question list's header before " - " and the count
  BarRight,         // caption of the right answers' bar
  BarWrong,         // caption of the wrong answers' bar
  BarLeft,          // caption of the bar of questions left
  PlanMarker,       // the caption standing in for a plan question's control
  HintWord,         // the title word of a question's hint block
  SummaryQuestions, // result summary: before the number of questions
  SummaryRight,     // before the right answers
  SummaryWrong,     // before the wrong answers
  SummaryLeft,      // before the unanswered
  SummaryPercent,   // before the percent
  SummaryPoints,    // between the percent sign and the points
  NotCopied,        // the test could not be copied to the working folder
  MediaFailed,      // its media files could not be written
  Damaged,          // its entries are missing or do not decompress
  TooLarge,         // it is larger than a test may be
  PageDamaged,      // the question's page is missing from the test
  NoName,           // a run asked for without the person's name
  NoTestChosen,     // ... without a test chosen
  NoSectionChosen,  // ... without a section chosen
  StartsUsed,       // the starts allowed for the test today are used: before its title
  TryAgain,         // the start could not be counted now
};

class RunTexts {
 public:
  virtual ~RunTexts() = default;
  virtual std::string text(RunText id) const = 0;
};

// Edition 6.1's texts, built into the program.
const RunTexts& runTexts61();

}  // namespace velmora::testing
