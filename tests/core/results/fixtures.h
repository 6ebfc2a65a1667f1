// Shared fixtures of the results tests: a scratch folder, a sample run and
// small protocol templates.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/text/literal.h"
#include "core/results/test_run.h"

namespace fs = std::filesystem;

// Makes a folder of its own under the system temp folder and removes it, with all it holds, when
// the object goes out of scope. Removal passes an error_code, so a failed cleanup never throws
// from the destructor.
struct TempFolder {
  fs::path path;
  TempFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, so the template must sit in a writable,
    // null-terminated buffer such as this string's data().
    std::string t = (fs::temp_directory_path() / "velmora-results-XXXXXX").string();
    path = ::mkdtemp(t.data());
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A run of `questions` questions of the test "ALGEBRA.VRD".
inline velmora::results::TestRun sampleRun(int questions) {
  using namespace velmora::text::literals;
  velmora::results::TestRun run;
  run.person = std::string("Иванов И.И."_w);
  run.group = std::string("Группа 1"_w);
  run.title = std::string("Алгебра, зачёт"_w);
  run.testFile = "ALGEBRA.VRD";
  run.computer = "STATION_user";
  run.sections = {{1, std::string("Алгебра"_w), 10, 5, 15}, {2, "Geometry", 4, 4, 5}};
  run.questionCount = questions;
  run.minutes = 20;
  run.date = {2014, 2, 5};
  run.startTime = "10:30:15";
  run.endTime = "10:52:01";
  run.settings.questionOrder = 3;
  run.settings.answeredMarking = 3;
  run.settings.timeLimit = true;
  run.settings.attemptsAllowed = 2;
  run.settings.hints = false;
  // Spreads the questions over the two sections and all three states. For questions = 3: i = 1, 2,
  // 3 give sections 2, 1, 2; numInSection 1, 1, 2; state 1, 2, 0; points 1, 2, 3.
  for (int i = 1; i <= questions; ++i) {
    velmora::results::QuestionRow q;
    q.num = 20 + i;
    q.shownNumber = i;
    q.section = i % 2 + 1;
    q.numInSection = (i + 1) / 2;
    q.points = i;
    q.state = i % 3;
    q.attempts = 1;
    q.given = std::to_string(i) + "-1";
    q.seconds = 10 * i;
    q.text = "Q" + std::to_string(i) + " text";
    run.questions.push_back(q);
    // A bool adds as 0 or 1, so open + wrong + right always equals `questions`. For three
    // questions each counter ends at 1.
    run.open += q.state == 0;
    run.wrong += q.state == 1;
    run.right += q.state == 2;
  }
  return run;
}

// An individual template whose placeholders sit partly split by formatting.
inline std::string individualTemplate() {
  // The tags SUR{\b NAME} and TYPE{\i ANS} are split by formatting, and \fcharset0 is set, so a
  // test can check that repair joins the tags and changes the charset. The two [TABLEA] marks
  // enclose the row that is repeated once per question.
  return "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}}\n"
         "Name:[SUR{\\b NAME}] Group:[GROUP] Test:[NAMETEST] Sections:[SECTION] Date [DATETEST]\\par\n"
         "[QUEALL][TIMETEST][TIMESTART][TIMEEND][MIXER][INDICATION][TIMER][ALLOWATT][HINT]\\par\n"
         "[QUETRUE][QUEFALSE][QUEMISSED][PERCENT][BALLT][RESULT]\\par\n"
         "[TABLEA]\\par \\trowd\\cellx500\\cellx3000\\intbl\\cell [NUMTEST]\\cell [TEXTQUE]\\cell "
         "[NUMTHEME]\\cell [TYPE{\\i ANS}]\\cell [COUNTATT]\\cell [FACTANS]\\cell [TIMEQUE]\\cell "
         "[BALLQ]\\cell\\row [TABLEA]\n"
         "\\par End of protocol}";
}

// The row part lies between the two [TABLEA] marks and is filled once per run. The list tests
// expect [SURNAME] in the head and foot to come out as the bare word, unfilled.
inline std::string listTemplate() {
  return "{\\rtf1 Test:[NAMETEST] date [DATETEST] sections [SECTION] who [SURNAME]\\par "
         "[TABLEA]\\par |[SURNAME]|[RESULT]|[QUEALL]\\par [TABLEA]\\par Foot [SURNAME]}";
}
