// Every text of the settings dialog shows whole, on each of its pages, with
// each window size chosen and on each screen size that matters: the grids'
// numbers and dates too, with a roster of a hundred persons and an
// installed test in the lists. CTest runs
// it twice: with the faces the system has, and with only the toolkit's own
// faces (tests/data/fonts/toolkit-faces-only.conf), where "Arial" and
// "Times New Roman" are missing and a wider face stands in for them.
#include "cut_texts.h"
#include "edition61/results/test_files.h"
#include "edition61/frame/ui/settings_dialog.h"
#include "screen_shot.h"
#include "window_sizes.h"
#include "settings_fixture.h"

using namespace velmora;

using velmora::testutil::WindowSize;

class SettingsTextFit : public SettingsDialog, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(SettingsTextFit, EveryTextShowsWholeOnEveryPage) {
  const WindowSize c = GetParam();
  st.screenWidth = c.screenWidth;
  st.screenHeight = c.screenHeight;
  {
    dbf::Engine e;
    dbf::Table* t = e.open(wrk("TPTL"), "SETT", true);
    ASSERT_TRUE(t);
    frame::Settings s = edition61::readSettings(*t);
    s.SIZE_SCR = c.sizeScr;
    edition61::writeSettings(*t, s);
    t->commit();
    dbf::Table* groups = e.open(wrk("GRP"), "GRP", true);
    dbf::Table* persons = e.open(wrk("STD"), "STD", true);
    ASSERT_TRUE(groups && persons);
    ASSERT_TRUE(groups->append() && groups->set("ID_", "0001") && groups->set("NAME_", "10"));
    for (int n = 1; n <= 100; ++n)
      ASSERT_TRUE(persons->appendRecord([n](dbf::Table& row) {
        return row.set("ID_STD", "P" + std::to_string(n)) && row.set("ID_G", "0001") &&
               row.set("STD_", "Person " + std::to_string(n)) && row.setDate("DATE_BEG", {2024, 12, 16});
      }));
    e.closeAll();
  }
  ASSERT_TRUE(writeSampleTest(dir + "/TESTS/a.vrd", "Alpha"));
  runDialog([&] {
    gui::Window* w = gui::findWindow("WinParam");
    ASSERT_NE(w, nullptr);
    for (int page = 1; page <= 3; ++page) {
      ASSERT_TRUE(d.choose("WinParam", edition61::kParamTabs, page));
      for (const std::string& cut : testutil::cutTexts(*w->widget()))
        ADD_FAILURE() << "page " << page << ": " << cut;
      if (c.sizeScr == 1 && c.screenWidth == 1280)
        testutil::screenShot(("settings-page" + std::to_string(page)).c_str());
    }
  });
}

INSTANTIATE_TEST_SUITE_P(EverySize, SettingsTextFit, ::testing::ValuesIn(velmora::testutil::everyWindowSize()),
                         velmora::testutil::windowSizeName);
