// A whole run through the testing window, as a person takes it: choice of
// group, name and test, the start, one answer of every kind, the end with
// results rows, both protocols and the result page.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/gui/control_properties.h"
#include "platform/gui/test_driver.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "edition61/testing/ui/fixture.h"

namespace {


std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(TestingRun, EveryAnswerKindFromChoiceToResultPage) {
  ProgramFolder f;
  frame::Settings set = f.settings();
  set.Q_AUTO = true;
  set.P_ISET = set.P_SSET = true;
  set.T_REP = 1;
  f.settings(set);
  f.roster({{"G001", S("Группа 1"_w)}}, {{"G001", S("Петров П."_w)}, {"G001", S("Иванов И."_w)}});
  writePicture(f.root / "plan.png", 200, 150);
  tf::WorkingTest t = sampleTest(S("Все виды ответов"_w),
                                 {{1, 1, 1, "1", ' ', "0101", "", ""},
                                  {2, 1, 2, "2", 'S', S("Москва==Moscow"_w), "", ""},
                                  {3, 1, 3, "1", 'N', "10=20", "", ""},
                                  {4, 1, 4, "1", 'D', "12.04.1961", "", ""},
                                  {5, 1, 5, "1", 'R', "312", "", ""},
                                  {6, 1, 6, "1", 'I', "2131", "", ""},
                                  {7, 1, 7, "3", 'P', "50 40 30 20", "", "plan.png"},
                                  {8, 1, 8, "1", 'V', S("2=Альфа,Бета,Гамма"_w), "", ""},
                                  {9, 1, 9, "1", 'Z', "7,12=3,4*5,7", "", ""}},
                                 0, S("PROC:90=Отлично:70=Хорошо:0=Плохо"_w));
  t.media = {(f.root / "plan.png").string()};
  t.content.questions[8].html = S("<p>Сложите Z1 и Z2</p>"_w);
  f.writeTest("ALL.vrd", t);

  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  EXPECT_EQ(w.s.testTitles, std::vector<std::string>{S("Все виды ответов"_w)});
  EXPECT_EQ(d.read(kWinTest, "Start", "caption"), S("Старт тест"_w));
  EXPECT_FALSE(w.ctl("OtR").enabled());

  ASSERT_TRUE(d.choose(kWinTest, "cboGrup", 1));
  EXPECT_EQ(w.s.groupNames, (std::vector<std::string>{S("Иванов И."_w), S("Петров П."_w)}));
  ASSERT_TRUE(d.choose(kWinTest, "cboFio", 1));
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 1));
  EXPECT_EQ(d.read(kWinTest, "lblTema", "caption"), S("Все виды ответов (Раздел: 1 )"_w));
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_TRUE(w.s.running) << (d.faults().empty() ? "" : d.faults().front());
  EXPECT_EQ(d.read(kWinTest, "Start", "caption"), S("Стоп тест"_w));
  EXPECT_FALSE(w.ctl("cboTema").enabled());
  EXPECT_NE(edition61::pageText(w).find("Description of the test"), std::string::npos)
      << edition61::pageText(w) << "|" << w.st.tempFolder;
  ASSERT_EQ(f.rows("test1").size(), 1u);

  // 1: choice, positions 2 and 4 ticked; labels beyond the key are hidden.
  openQuestion(d, 1);
  EXPECT_NE(edition61::pageText(w).find("Q1"), std::string::npos);
  EXPECT_TRUE(w.ctl("LOt4").visible());
  EXPECT_FALSE(w.ctl("LOt5").visible());
  ASSERT_TRUE(d.press(kWinTest, "LOt2"));
  ASSERT_TRUE(d.press(kWinTest, "LOt4"));
  EXPECT_EQ(w.s.choiceMarks, "010100000");
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  // 2 opened by itself: typed text, any letter case and blanks around.
  EXPECT_EQ(d.read(kWinTest, "lblNQ", "caption"), S("Вопрос    2"_w));
  EXPECT_FALSE(w.ctl("BOt1").visible());
  ASSERT_TRUE(d.type(kWinTest, "txtDV", S("  москва "_w)));
  EXPECT_EQ(d.read(kWinTest, "txtDV"), S("  москва "_w));
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  EXPECT_EQ(d.read(kWinTest, "lblNQ", "caption"), S("Вопрос    3"_w));
  // 3: a number out of the range 10..20: wrong.
  ASSERT_TRUE(d.type(kWinTest, "txtDV", "21"));
  EXPECT_EQ(d.read(kWinTest, "txtDV"), "21");
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  // 4: a date.
  ASSERT_TRUE(d.type(kWinTest, "txtDV", "12041961"));
  EXPECT_EQ(d.read(kWinTest, "txtDV"), "12.04.1961");
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  // 5: order tiles, each clicked twice: 1->3, 2->1, 3->2.
  ASSERT_TRUE(w.has("lblAn4"));
  EXPECT_FALSE(w.ctl("lblAn4").enabled());
  for (const char* tile : {"lblAn1", "lblAn2", "lblAn3"})
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(d.press(kWinTest, tile));
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  // 6: matching tiles, targets 2 1 3 1; the arrow is code 174 of the
  // "Symbol" face.
  EXPECT_EQ(d.read(kWinTest, "lblAn1", "caption"), "1\xAE" "1");
  EXPECT_EQ(d.read(kWinTest, "lblAn1", "fontname"), "Symbol");
  ASSERT_TRUE(d.press(kWinTest, "lblAn1"));
  ASSERT_TRUE(d.press(kWinTest, "lblAn3"));
  ASSERT_TRUE(d.press(kWinTest, "lblAn3"));
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  // 7: the marker placed in the zone on the plan picture.
  EXPECT_EQ(d.read(kWinTest, "lblPla", "caption"), S("Установка маркера на плане"_w));
  ASSERT_TRUE(w.ctl("twinPlan").enabled());
  d.answer("WinPlan", [&](gui::Window& plan) {
    ASSERT_TRUE(plan.control("lblZona"));
    EXPECT_EQ(gui::property(*plan.control("lblZona"), "fontname"), "WingDings");
    edition61::SETPLANZONA(w, 60, 50);
  }, 1);
  ASSERT_TRUE(d.press(kWinTest, "twinPlan"));
  EXPECT_EQ(d.read(kWinTest, "lblPla", "caption"), S("Маркер установлен!"_w));
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  // 8: the right item wherever the shuffle put it.
  ASSERT_TRUE(d.choose(kWinTest, "cboSpis", S("Бета"_w)));
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  // 9: the sum of the drawn values.
  const std::string shown = edition61::pageText(w);
  const bool first = w.s.drawnVariant == 1;
  EXPECT_NE(shown.find(first ? S("Сложите 3 и 4"_w) : S("Сложите 5 и 7"_w)), std::string::npos) << shown;
  ASSERT_TRUE(d.type(kWinTest, "txtDV", first ? "7" : "12"));
  d.answer("WinMsg", [](gui::Window& box) {
    EXPECT_EQ(gui::property(*box.control("lblMess"), "caption"), S("На все вопросы даны ответы"_w));
  }, 2);
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();

  // The end: result page, window idle again, results rows, protocols.
  EXPECT_FALSE(w.s.running);
  EXPECT_EQ(w.runner->runsEnded(), 1);
  EXPECT_EQ(d.read(kWinTest, "Start", "caption"), S("Старт тест"_w));
  EXPECT_TRUE(w.ctl("cboTema").enabled());
  EXPECT_EQ(d.read(kWinTest, "cboFio", "text"), "");
  const std::string result = edition61::pageText(w);
  EXPECT_NE(result.find(S("Иванов И."_w)), std::string::npos) << result;
  EXPECT_NE(result.find(S("Хорошо"_w)), std::string::npos) << result;

  auto runs = f.rows("test1");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["FIO_"], S("Иванов И."_w));
  EXPECT_EQ(runs[0]["ID_STD"], "P2");
  EXPECT_EQ(runs[0]["ID_GR"], "G001");
  EXPECT_EQ(runs[0]["TEST_FILE"], "ALL.VRD");
  EXPECT_EQ(runs[0]["QUE_SEL"], "9");
  EXPECT_EQ(runs[0]["TEST_END"], "3");
  EXPECT_EQ(runs[0]["OT_T"], "8");
  EXPECT_EQ(runs[0]["OT_F"], "1");
  EXPECT_EQ(runs[0]["OT_N"], "0");
  EXPECT_EQ(runs[0]["BALL_"], "11");
  EXPECT_EQ(runs[0]["REZULT_"], S("Хорошо"_w));
  auto answers = f.rows("test2");
  ASSERT_EQ(answers.size(), 9u);
  const std::vector<std::string> given = {"0101", S("МОСКВА"_w), "21", "12.04.1961", "312", "2131",
                                          "PLAN: 60 50", S("Бета"_w), first ? "7" : "12"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(answers[i]["ID_TST"], runs[0]["ID_TST"]);
    EXPECT_EQ(answers[i]["NOM_THEME"], std::to_string(i + 1));
    EXPECT_EQ(answers[i]["OT_FAKT"], given[i]) << i + 1;
    EXPECT_EQ(answers[i]["OTVET_"], i == 2 ? "1" : "2") << i + 1;
    EXPECT_EQ(answers[i]["TXT_QUE"].substr(0, 1), i == 8 ? S("С"_w) : "Q") << i + 1;
  }
  const std::string individual = readFile(f.root / "DOCUM" / "STD" / text::toUtf8(S("Иванов И._1.rtf"_w)));
  EXPECT_NE(individual.find("2131"), std::string::npos) << "a row per question";
  const std::string list = readFile(f.root / "DOCUM" / "TST" / "ALL_1.rtf");
  EXPECT_NE(list.find("%%%"), std::string::npos);

  // The same person may start this test once a day.
  choose(d, S("Иванов И."_w), 1);
  d.answer("WinMsg", [](gui::Window& box) {
    EXPECT_EQ(gui::property(*box.control("lblMess"), "caption"),
              S("Вы выбрали все попытки на тест:"_w) + "\r\n" + S("Все виды ответов"_w));
  }, 2);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_FALSE(w.s.running);
  EXPECT_TRUE(d.faults().empty());
}

// The welcome page is a file of the working folder, as the run's pages are,
// so a start moves to its description within one page process; the start
// loads the description alone.
TEST(TestingRun, TheWelcomePageIsAFileOfTheWorkingFolderAndAStartLoadsOnlyItsDescription) {
  ProgramFolder f;
  f.roster({{"G001", S("Группа 1"_w)}}, {{"G001", S("Иванов И."_w)}});
  f.writeTest("ONE.vrd", sampleTest("One", {{1, 1, 1, "1", ' ', "0100", "", ""}}));
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  ASSERT_NE(w.browser, nullptr);
  const auto shownFile = [&] { return text::fromUtf8(w.browser->url().toLocalFile().toStdString()); };
  EXPECT_EQ(shownFile(), w.st.tempFolder + edition61::kWelcomePageFile);
  EXPECT_NE(edition61::pageText(w).find(S("Добро пожаловать!"_w)), std::string::npos) << edition61::pageText(w);
  int loads = 0;
  QObject::connect(w.browser, &velmora::web::Browser::loadEnded, [&] { ++loads; });
  choose(d, S("Иванов И."_w), 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_TRUE(w.s.running) << (d.faults().empty() ? "" : d.faults().front());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(shownFile(), w.st.tempFolder + "sh.html");
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// A pupil types the beginning of a stored name key by key: the box keeps
// what was typed, and the run is recorded under the typed name, with the
// roster identifier of the first person whose name begins with it, and the
// per-day count of the row whose name begins with it (here another
// station's row for the whole name).
TEST(TestingRun, ATypedNameIsRecordedAsTypedAndSharesTheCountOfTheNameItBegins) {
  ProgramFolder f;
  frame::Settings set = f.settings();
  set.P_ISET = true;
  f.settings(set);
  const std::string whole = S("Сидорова-Кузнецова А.Б."_w), typed = S("Сидоров"_w), title = "Chemistry";
  f.roster({{"G010", S("10А"_w)}},
           {{"G010", S("Петров П."_w)}, {"G010", whole}, {"G010", S("Сидоренко В."_w)}});
  {
    dbf::Engine e;
    dbf::Table* day = e.open((f.root / "WRK" / "TSTDAY").string(), "TSTDAY", false);
    ASSERT_TRUE(day && day->append());
    day->set("FIO_", whole);
    day->set("TEST_NAME", title);
    day->set("COMP_", "OTHER");
    day->setDate("DATE_", text::today());
    day->setNumber("TEST_REP", 1);
    e.closeAll();
  }
  f.writeTest("CHEM.vrd", sampleTest(title, {{1, 1, 1, "1", ' ', "0100", "", ""}}));
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);

  ASSERT_TRUE(d.choose(kWinTest, "cboGrup", 1));
  ASSERT_EQ(w.s.groupNames.size(), 3u);
  for (std::size_t k = 1; k <= typed.size(); ++k) {
    ASSERT_TRUE(d.type(kWinTest, "cboFio", typed.substr(k - 1, 1)));
    EXPECT_EQ(d.read(kWinTest, "cboFio", "text"), typed.substr(0, k)) << "after " << k << " letters";
  }
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 1));
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_TRUE(w.s.running) << (d.faults().empty() ? "" : d.faults().front());
  d.answer("WinMsg", 1);  // "Вы хотите прервать тестирование ?": yes
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_FALSE(w.s.running);
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();

  const auto runs = f.rows("test1");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].at("FIO_"), typed);
  EXPECT_EQ(runs[0].at("ID_STD"), "P2") << "the first person whose name begins with the typed one";
  const auto days = f.rows("TSTDAY");
  ASSERT_EQ(days.size(), 1u) << "no row of its own";
  EXPECT_EQ(days[0].at("FIO_"), whole);
  EXPECT_EQ(days[0].at("TEST_REP"), "2");
  std::vector<std::string> protocols;
  for (const auto& e : fs::directory_iterator(f.root / "DOCUM" / "STD"))
    protocols.push_back(text::fromUtf8(e.path().filename().string()));
  EXPECT_EQ(protocols, std::vector<std::string>{typed + "_1.rtf"});
}
