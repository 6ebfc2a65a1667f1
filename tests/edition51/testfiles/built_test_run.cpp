// A test written as a classic RTF project, built by the classic builder into
// the program folder's TESTS and taken in testing mode from start to result.
#include <gtest/gtest.h>

#include <fstream>

#include "edition51/testfiles/test_builder.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"
#include "edition61/testing/ui/fixture.h"

namespace {

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Two questions of one section: a choice with a hint and a picture, and a
// typed answer in Cyrillic; the title and the section name carry blanks.
std::string projectRtf() {
  return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}"
         "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs20 "
         "[HEADER] " + S("Физика 9 класс"_w) + " [HEADER]\\par "
         "[DESCR] Two questions \\par [DESCR]\\par "
         "[SECTION]\\par 1:" + S("Основной раздел"_w) + ":2:0:0\\par [SECTION]\\par "
         "[RESULT] PROC:90=" + S("Отлично"_w) + ":50=" + S("Хорошо"_w) + ":1=" + S("Плохо"_w) + " [RESULT]\\par "
         "[QUE] {\\b Which} are metals? ~atom.png:L:100~ [HINT] iron is one [HINT]\\par "
         "[DETAIL] 0101:2:1 [DETAIL]\\par [QUE]\\par "
         "[QUE] The capital of {\\cf1 Russia}?\\par [DETAIL] S " + S("Москва"_w) + ":3:1 [DETAIL]\\par [QUE]\\par }";
}

}  // namespace

TEST(ClassicBuiltTest, RunsInTestingModeFromStartToResults) {
  ProgramFolder f;
  frame::Settings set = f.settings();
  set.Q_AUTO = true;
  set.T_REP = 1;
  f.settings(set);
  f.roster({{"G001", S("Группа 1"_w)}}, {{"G001", S("Петров П."_w)}});

  // The project and its media folder, beside the program folder.
  const fs::path projects = f.root / "PROJECT";
  fs::create_directories(projects / "phys9");
  write(projects / "phys9.rtf", projectRtf());
  writePicture(projects / "phys9" / "atom.png", 40, 30);

  edition51::BuildPlace place;
  place.testsFolder = f.tests();
  place.programFolder = f.root.string() + "/";
  place.webAddress = "https://velmora.example/";
  const edition51::BuildReport built =
      edition51::APPLP(edition51::loadProject((projects / "phys9.rtf").string(), place.texts), place);
  ASSERT_EQ(built.outcome, tf::BuildOutcome::Built) << built.logHtml;
  ASSERT_TRUE(fs::exists(f.tests() + "phys9.vrd"));

  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  ASSERT_EQ(w.s.testTitles, std::vector<std::string>{S("Физика 9 класс"_w)});
  choose(d, S("Петров П."_w), 1);
  EXPECT_EQ(d.read(kWinTest, "lblTema", "caption"), S("Физика 9 класс (Раздел: 1 )"_w));
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_TRUE(w.s.running) << (d.faults().empty() ? "" : d.faults().front());
  EXPECT_NE(edition61::pageText(w).find("Two questions"), std::string::npos) << edition61::pageText(w);

  // 1: the page shows the converted text; its picture was packed under the
  // name the page gives and comes out of the test beside the pages.
  openQuestion(d, 1);
  EXPECT_NE(edition61::pageText(w).find("Which are metals?"), std::string::npos) << edition61::pageText(w);
  EXPECT_TRUE(fs::exists(fs::path(w.st.tempFolder) / "ATOM.PNG"));
  ASSERT_TRUE(d.press(kWinTest, "LOt2"));
  ASSERT_TRUE(d.press(kWinTest, "LOt4"));
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  // 2: typed, in any letter case.
  EXPECT_NE(edition61::pageText(w).find("The capital of Russia?"), std::string::npos) << edition61::pageText(w);
  ASSERT_TRUE(d.type(kWinTest, "txtDV", S("москва"_w)));
  d.answer("WinMsg", [](gui::Window&) {}, 2);
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();

  EXPECT_FALSE(w.s.running);
  auto runs = f.rows("test1");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["FIO_"], S("Петров П."_w));
  EXPECT_EQ(runs[0]["TEST_FILE"], "PHYS9.VRD");
  EXPECT_EQ(runs[0]["QUE_SEL"], "2");
  EXPECT_EQ(runs[0]["OT_T"], "2");
  EXPECT_EQ(runs[0]["OT_F"], "0");
  EXPECT_EQ(runs[0]["BALL_"], "5");
  EXPECT_EQ(runs[0]["REZULT_"], S("Отлично"_w));
  auto answers = f.rows("test2");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]["OT_FAKT"], "0101");
  EXPECT_EQ(answers[1]["OT_FAKT"], S("МОСКВА"_w));
}
