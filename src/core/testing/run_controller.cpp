/*
 * Runs a test from load to end through the view, the clock, the sink and the protocols. start
 * loads the test with startRun, sets up the clocks and sends the first results row; tickTest and
 * tickQuestion advance the minute and second counts. openQuestion builds a ShownQuestion from the
 * current row of TEST; answer judges and records it, updates the statistics, then ends the run or
 * opens the next question. The session, questionOpen_ and ending_ are shared by these calls, and
 * because ask, tell, alarm and processEvents can run ticks in between, each call checks them again
 * afterwards.
 */
#include "core/testing/run_controller.h"

#include <cstdio>
#include <ctime>

#include "core/questions/answer_keys.h"
#include "core/questions/variants.h"
#include "core/testing/open_question.h"
#include "core/testing/question_record.h"
#include "core/testing/test_content.h"

namespace velmora::testing {

namespace {

// Formats local time as "hh:mm:ss" with the POSIX localtime_r; 16 bytes hold the eight characters
// and the terminator.
class SystemClock : public RunClock {
 public:
  std::string timeOfDay() const override {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
  }
  text::Date today() const override { return text::today(); }
};

std::string loadFailure(LoadStatus st, const RunTexts& texts) {
  switch (st) {
    case LoadStatus::CopyFailed: return texts.text(RunText::NotCopied);
    case LoadStatus::MediaFailed: return texts.text(RunText::MediaFailed);
    case LoadStatus::TooLarge: return texts.text(RunText::TooLarge);
    // Every status not listed here, whatever it is, is reported as a damaged test.
    default: return texts.text(RunText::Damaged);
  }
}

}  // namespace

RunClock& systemClock() {
  static SystemClock clock;
  return clock;
}

bool RunController::start(const RunPlace& place, const RunPerson& who) {
  // A second start while a run is going on is refused before anything is loaded.
  if (s_.running) return false;
  const frame::Settings set = settings_.current();
  const RunTexts& texts = *edition_.texts;
  LoadStatus st = startRun(s_, engine_, place.testsFolder, place.workFolder, {set.Q_SEL, set.Q_MIX}, place.blocks,
                           edition_);
  if (st != LoadStatus::Ok) {
    view_.tell(loadFailure(st, texts));
    return false;
  }
  hintButton_ = place.hintButton;
  // The minute clock is set up only when the test has a time limit; without T_TIME it shows "999"
  // unlit, and 45 minutes show as "045".
  if (s_.minutesAllowed > 0) {
    view_.setTestTimer(set.T_TIME);
    if (set.T_TIME)
      view_.showTestClock(text::zeroPad(s_.minutesAllowed, 3), true);
    else
      view_.showTestClock("999", false);
  }
  view_.lightQuestionClock();
  // running must be set before setQuestionOpen, which returns early when no run is going on.
  s_.running = true;
  s_.startTime = clock_.timeOfDay();
  s_.minutesElapsed = 0;
  // The description page comes next: the page is not blanked before it.
  setQuestionOpen(false, true);
  view_.showRunStarted(texts.text(RunText::QuestionCount) + " - " + std::to_string(s_.questionCount), set.T_STAT);

  // The run as the results row of its start sees it.
  run_ = results::TestRun{};
  run_.person = who.person;
  run_.group = who.group;
  run_.title = who.title;
  // chosenTest counts from 1, so it is lowered by one to index testFiles.
  run_.testFile = s_.testFiles[static_cast<std::size_t>(s_.chosenTest - 1)].fileName;
  run_.computer = who.computer;
  for (const SectionRow& sec : s_.chosenSections)
    run_.sections.push_back({sec.number, sec.name, sec.total, sec.pick, sec.minutes});
  run_.questionCount = s_.questionCount;
  run_.minutes = s_.minutesAllowed;
  run_.date = clock_.today();
  run_.startTime = s_.startTime;
  run_.settings = runSettings(set);
  sink_.runStarted(run_);
  return true;
}

void RunController::tickTest() {
  // The timer is stopped first and restarted only when the run goes on, so the tick that ends the
  // run leaves it off.
  view_.setTestTimer(false);
  if (!s_.running || ending_) return;
  s_.minutesElapsed += 1;
  view_.showTestClock(minutesLeftText(s_.minutesAllowed, s_.minutesElapsed), false);
  // With 45 minutes allowed, the 45th tick ends the run.
  if (s_.minutesElapsed >= s_.minutesAllowed)
    end(EndKind::TimeLimit);
  else
    view_.setTestTimer(true);
}

void RunController::tickQuestion() {
  view_.setQuestionTimer(false);
  // With no question open the second timer stays off until openQuestion starts it.
  if (!s_.running || !questionOpen_) return;
  dbf::Table* q = questions();
  if (!q) return;
  tickQuestionTimer(*q);
  view_.showQuestionClock(text::zeroPad(static_cast<long long>(q->getNumber(qfield::TIMER_Q)), 3));
  view_.setQuestionTimer(true);
}

void RunController::setQuestionOpen(bool open, bool pageFollows) {
  if (!s_.running) return;
  // The view gets the old ticks before they are cleared, so it can untick exactly those.
  view_.resetAnswerArea(open, s_.choiceMarks, pageFollows);
  s_.choiceMarks = "000000000";
  view_.setQuestionTimer(false);
  s_.planMarker = PlanMarker{};
  questionOpen_ = open;
}

void RunController::openQuestion() {
  if (!s_.running || ending_) return;
  dbf::Table* q = questions();
  if (!q) return;
  const frame::Settings set = settings_.current();
  const RunTexts& texts = *edition_.texts;
  if (!canOpenQuestion(*q, set.Q_REP)) {
    view_.tell(texts.text(RunText::AttemptsUsed));
    return;
  }
  const QuestionRecord question = readQuestion(*q);
  std::string html = questionHtml(s_.testContent, question.number);
  // An empty page opens only when the edition allows it; otherwise the question stays closed.
  if (html.empty() && !edition_.missingPageOpensEmpty) {
    view_.alarm(texts.text(RunText::PageDamaged));
    return;
  }
  if (!s_.running) return;
  ShownQuestion shown;
  shown.key = text::trimAll(question.key);
  shown.kind = shownKind(edition_, questions::kindOf(question.type));
  s_.questionPage = html;
  if (s_.preformatted) s_.questionPage = "<PRE>" + s_.questionPage;
  // The values draw must run before the answer control is built, which reads the drawn answer from
  // the session.
  if (shown.kind == questions::AnswerKind::Values) drawValuesQuestion(s_, shown.key);
  // The hint button goes in front of the page only when the page contains the edition's hint word.
  if (set.Q_HINT && s_.questionPage.find(texts.text(RunText::HintWord)) != std::string::npos)
    s_.questionPage = hintButton_ + s_.questionPage;
  shown.page = s_.questionPage;
  shown.caption = text::trimAll(question.caption);
  shown.sound = !text::trimAll(question.sound).empty();
  shown.plan = !text::trimAll(question.plan).empty();
  // With Q_REP 0 the list is locked while the question is open, and showAnswerRecorded unlocks it.
  shown.lockList = set.Q_REP == 0;
  switch (shown.kind) {
    case questions::AnswerKind::Choice: shown.positions = questions::keyPositions(shown.key); break;
    case questions::AnswerKind::Number:
      shown.numberEntry = true;
      shown.numberMask = numberMaskIn(edition_, shown.key);
      break;
    case questions::AnswerKind::List: shown.listItems = drawAnswerList(s_, shown.key); break;
    case questions::AnswerKind::Values: {
      const std::string answer = drawnValuesAnswer(s_);
      shown.numberEntry = questions::valuesAnswerIsNumber(answer);
      if (shown.numberEntry) shown.numberMask = questions::numberMask(answer, *edition_.rules);
      break;
    }
    case questions::AnswerKind::Plan: shown.planCaption = texts.text(RunText::PlanMarker); break;
    default: break;
  }
  view_.showQuestionPage(shown);
  setQuestionOpen(true);
  view_.showAnswerControl(shown);
  view_.setQuestionTimer(true);
}

void RunController::answer(const questions::AnswerEntry& entry, const std::string& pageText) {
  if (!s_.running || !questionOpen_ || ending_) return;
  dbf::Table* q = questions();
  if (!q) return;
  // A test built elsewhere keeps no question texts.
  const std::string questionText =
      edition_.table.questionText && !s_.foreignTest ? questions::recordedQuestionText(pageText, *edition_.rules) : "";
  const QuestionRecord question = readQuestion(*q);
  const questions::Verdict v = judgeInEdition(edition_, question.type, question.key, entry, testing::openQuestionOf(s_));
  // A refused entry records nothing and leaves the question open for another try.
  if (v.refusal != questions::Refusal::None) {
    view_.tell(questions::refusalMessage(v.refusal, *edition_.questionTexts));
    if (s_.running) view_.focusAnswer();
    return;
  }
  // the time limit may have ended the run while the box was open
  if (!s_.running || !questionOpen_) return;
  recordAnswer(*q, v, questionText, *edition_.rules);
  view_.setQuestionTimer(false);
  // The row is read again after recording, so the sink gets the new state, attempts and answers.
  sink_.questionAnswered(resultsRow(readQuestion(*q)));
  view_.showAnswerRecorded(settings_.current().Q_REP == 0);
  setQuestionOpen(false);
  if (!statistics()) {
    end(EndKind::AllAnswered);
    return;
  }
  // The question in statistics may have run the event loop, and the time limit may have ended the
  // run.
  if (!s_.running) return;
  if (settings_.current().Q_AUTO) {
    const uint32_t next = firstUnanswered(*q);
    // When no question is unanswered, nothing new opens and the list stays where it is.
    if (next == 0) return;
    view_.selectQuestion(next);
    openQuestion();
  }
}

bool RunController::statistics() {
  dbf::Table* q = questions();
  // Without the table the run is treated as going on.
  if (!q) return true;
  const frame::Settings set = settings_.current();
  const RunTexts& texts = *edition_.texts;
  const Statistics st = computeStatistics(s_, *q, set.Q_REP);
  if (set.T_STAT && s_.questionCount > 0) view_.showStatistics(st, s_.questionCount);
  switch (st.state) {
    case RunState::GoesOn: return true;
    case RunState::AllAnsweredMore:
      // Only the first button (1) keeps the run going; the second ends it through answer.
      return view_.ask(texts.text(RunText::AllAnswered) + "\r\n" + texts.text(RunText::AttemptsLeft),
                       texts.text(RunText::GoOnAnswering), texts.text(RunText::StopRun)) == 1;
    case RunState::AllAnswered: view_.tell(texts.text(RunText::AllAnswered)); return false;
  }
  return true;
}

void RunController::end(EndKind kind) {
  if (!s_.running || ending_) return;
  const RunTexts& texts = *edition_.texts;
  if (kind == EndKind::Stopped) {
    // A person who stops a run with questions still open is asked first; once all are answered the
    // run stops without asking.
    if (!s_.allAnswered) {
      if (view_.ask(texts.text(RunText::StopQuestion), texts.text(RunText::Yes), texts.text(RunText::No)) != 1)
        return;
      // the time limit may have ended the run while the question was open
      if (!s_.running || ending_) return;
    }
    kind = stopEnd(edition_, s_.allAnswered);
  }
  // ending_ is set before processEvents, so ticks and handlers that arrive now return early.
  ending_ = true;
  view_.processEvents();
  s_.endTime = clock_.timeOfDay();
  view_.setTestTimer(false);
  setQuestionOpen(false);
  view_.closePlanWindow();
  if (kind == EndKind::TimeLimit) view_.tell(texts.text(RunText::TimeIsUp));

  const frame::Settings set = settings_.current();
  RunEnd result;
  // Records are written only when TEST is still open.
  if (dbf::Table* q = questions())
    result = recordRunEnd(s_, *q, run_, kind, set, protocols_, sink_, view_, texts);
  view_.showRunEnded(set.T_STAT);
  // The table is dropped after showRunEnded, which needs it.
  engine_.drop(kQuestionTableFile);
  // The state is cleared before showResult, and ending_ is lowered last, so nothing reopens the
  // run while the result is shown.
  s_.running = false;
  s_.allAnswered = false;
  view_.showResult(result);
  ending_ = false;
  ++runsEnded_;
}

}  // namespace velmora::testing
