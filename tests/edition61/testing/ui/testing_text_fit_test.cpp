// Every text of the testing window shows whole and the question list's rows
// hold their font, with each window size chosen and on each screen size
// that matters, while a run is on and a question is open. CTest runs it
// twice: with the faces the system has, and with only the toolkit's own
// faces (tests/data/fonts/toolkit-faces-only.conf), where "Arial" and
// "Times New Roman" are missing and wider faces stand in for them.
#include "cut_texts.h"
#include "edition61/testing/ui/fixture.h"
#include "screen_shot.h"
#include "window_sizes.h"

using velmora::testutil::WindowSize;

class TestingTextFit : public ::testing::TestWithParam<WindowSize> {};

TEST_P(TestingTextFit, EveryTextShowsWholeAndListRowsHoldTheirFont) {
  const WindowSize c = GetParam();
  ProgramFolder f;
  gui::TestDriver d;
  frame::Settings s = f.settings();
  s.SIZE_SCR = c.sizeScr;
  s.T_STAT = false;  // the "switched off" caption shows too
  f.settings(s);
  f.st.screenWidth = c.screenWidth;
  f.st.screenHeight = c.screenHeight;
  std::vector<tf::QuestionLine> lines;
  for (int n = 1; n <= 12; ++n) lines.push_back({n, 1, n, "1", 'S', "A", "", ""});
  f.writeTest("FIT.vrd", sampleTest("Fit", lines));
  openTester(f);
  choose(d, "Smith", 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  openQuestion(d, 2);
  ASSERT_FALSE(d.read(kWinTest, "lblNQ", "caption").empty());
  for (const std::string& cut : testutil::cutTexts(*gui::findWindow(kWinTest)->widget())) ADD_FAILURE() << cut;
  if (c.screenWidth == 1280 && (c.sizeScr == 1 || c.sizeScr == 4))
    testutil::screenShot(("testing-size" + std::to_string(c.sizeScr)).c_str());
  gui::findWindow(kWinTest)->release();
}

INSTANTIATE_TEST_SUITE_P(EverySize, TestingTextFit, ::testing::ValuesIn(velmora::testutil::everyWindowSize()),
                         velmora::testutil::windowSizeName);
