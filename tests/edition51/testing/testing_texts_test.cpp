/*
 * Checks that the classic edition's testing texts are drawn from its interface tables: the
 * built-in words for run and question messages, words replaced in those tables, and the result
 * summary built from a run's counts.
 */
#include "edition51/testing/testing_texts.h"

#include <gtest/gtest.h>

#include "platform/text/literal.h"
#include "core/questions/draws.h"
#include "core/testing/grading.h"

using namespace velmora;
using namespace velmora::text::literals;
using velmora::testing::RunText;

namespace {

TEST(ClassicTestingTexts, TheRunSpeaksTheTextTables) {
  const edition51::TestingTexts texts(edition51::builtInTexts());
  struct Case {
    RunText id;
    std::string text;
  };
  const Case cases[] = {
      {RunText::StopQuestion, std::string("Вы хотите прервать тестирование ?"_w)},
      {RunText::TimeIsUp, std::string("Ваше время вышло !"_w)},
      {RunText::AttemptsUsed, std::string("На этот вопрос все попытки выбраны !"_w)},
      {RunText::GoOnAnswering, std::string("Ввод ответа"_w)},
      {RunText::StopRun, std::string("Стоп тест"_w)},
      {RunText::BarWrong, std::string("Неверно "_w)},
      {RunText::HintWord, std::string("Подсказка"_w)},
      // the classic core's words, as its builder gives them for the same file
      {RunText::TooLarge, std::string("Тест слишком велик и не может быть загружен !"_w)},
  };
  for (const Case& c : cases) EXPECT_EQ(texts.text(c.id), c.text);
  // The same TestingTexts object also answers question-text ids, so the prompt for a missing
  // answer comes through it as well.
  EXPECT_EQ(texts.text(questions::QuestionText::NoEntry), std::string("Вы не ввели ответ !"_w));
}

TEST(ClassicTestingTexts, ALanguageFileReplacesTheWords) {
  edition51::InterfaceTexts tables = edition51::builtInTexts();
  // Row 8 of the testing messages feeds TimeIsUp and row 2 of the nouns feeds the question
  // caption, so editing these cells acts as a loaded language file would.
  tables.tables[static_cast<std::size_t>(edition51::TextTable::TestingMsg)][8] = "Time is up!";
  tables.tables[static_cast<std::size_t>(edition51::TextTable::Nouns)][2] = "Question";
  const edition51::TestingTexts texts(tables);
  EXPECT_EQ(texts.text(RunText::TimeIsUp), "Time is up!");
  // This change is read through a new TestingTexts built after it.
  tables.tables[static_cast<std::size_t>(edition51::TextTable::TestingMsg)][2] = "No test chosen";
  EXPECT_EQ(edition51::TestingTexts(tables).text(RunText::NoTestChosen), "No test chosen");
  // The edition passes the rules and question texts that questionCaption uses; the caption pads
  // the noun and the number with blanks.
  const velmora::testing::TestingEdition e = edition51::testingEdition(texts);
  EXPECT_EQ(questions::questionCaption(12, *e.rules, *e.questionTexts), "    Question  12");
}

TEST(ClassicTestingTexts, TheSummaryOfTheEdition) {
  const edition51::TestingTexts texts(edition51::builtInTexts());
  // Going by value, the summary shows 0 left, 1 wrong, 2 right and 5 points; with 3 questions, 2
  // right is about 66.7 percent, shown as 67.
  velmora::testing::RunCounts c{0, 1, 2, 5};
  EXPECT_EQ(velmora::testing::resultSummary(3, c, texts),
            std::string("<u>Вопросов 3</u><br><br>Верно    - 2 Неверно  - 1 Осталось - 0<br>"
                        "Процент -    67% &nbsp;Балл - 5<br>"_w));
}

}  // namespace
