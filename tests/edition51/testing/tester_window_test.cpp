// The classic testing window through the test driver: its look at two
// scales, the list of tests built by either edition, the roster present and
// absent, the choice of sections with WinSect, Start with and without a run
// to start, Alt+X, and the launcher's button and the direct mode opening it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../ui/fixture.h"
#include "built_test.h"
#include "edition51/testfiles/test_builder.h"
#include "edition51/testing/tester_window.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"
#include "roster_file.h"
#include "core/testfiles/test_format.h"

namespace tf = velmora::testfiles;
using velmora::edition51::testing::writeRoster;

namespace {

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A test written by the working-test writer of edition 6.1 with the given
// title and sections, one question per section.
void write61(const std::string& path, const std::string& title, std::vector<tf::Section> sections) {
  tf::WorkingTest t;
  t.comment = {title, tf::makeCreator(tf::Edition::v61, {2024, 5, 6}), sections};
  int n = 0;
  for (const tf::Section& s : sections) {
    ++n;
    t.questions.push_back({n, s.number, 1, "1", ' ', "0100", "", ""});
    t.content.questions.push_back({n, "<p>Q" + std::to_string(n) + "</p>"});
  }
  t.content.style = std::string(tf::styleBlock());
  t.content.description = "<p>About</p>";
  ASSERT_EQ(tf::writeWorkingTest(path, t, velmora::testfiles::Edition::v61).code, 0);
}

// A project of edition 5.1 built into TESTS by its own builder.
void build51(const ClassicState& st) { velmora::edition51::testing::buildChemistry(st, S("Основной раздел"_w)); }

// A station's program folder with TESTS holding a 6.1 test of three
// sections, a 5.1 test, a test kept off the list by its comment, one whose
// title begins with the Cyrillic letter, and a file that is no test.
struct Station : edition51::testing::ClassicFolder {
  std::vector<ClassicTestChoice> started;
  int stops = 0;
  ClassicTesterSeams seams;
  Station() {
    fs::create_directories(app.st.testsFolder);
    app.st.settings.testing[7] = 1;  // statistics shown
    write61(app.st.testsFolder + "a_phys.vrd", "Physics",
            {{1, "Mechanics", 1, 0, 5}, {2, "Optics", 1, 0, 10}, {3, "Heat", 1, 0, 0}});
    build51(app.st);
    write61(app.st.testsFolder + "c_off.vrd", "Not offered", {{1, "S", 1, 0, 0}});
    write61(app.st.testsFolder + "d_nat.vrd", S("Начала"_w), {{4, "S", 1, 0, 3}});
    write(app.st.testsFolder + "e_junk.vrd", "this is no container");
    seams.startRun = [this](ClassicTester&, const ClassicTestChoice& c) { started.push_back(c); };
    seams.stopRun = [this](ClassicTester&) { ++stops; };
  }
  void roster(const std::vector<edition51::testing::RosterRow>& rows, const std::string& file = "grst.dbf") {
    writeRoster(app.st.appFolder + "/" + file, rows);
  }
  ClassicTester& open() { return openClassicTester(app, seams); }
};

// Answers the next message box, keeping its text.
void expectMessage(TestDriver& d, std::string* text) {
  d.answer("WinMsg", [&d, text](Window&) { *text = d.read("WinMsg", "lblMess", "caption"); }, 2);
}

}  // namespace

TEST(ClassicTester, WindowAndControlsAtTheBaseSize) {
  TestDriver d;
  Station f;
  ClassicTester& t = f.open();
  Window& w = *t.win;
  EXPECT_EQ(w.width(), 800);
  EXPECT_EQ(w.height(), 600);
  EXPECT_EQ(d.read(kWinTest, "lblGrup", "caption"), S("Группа"_w));
  EXPECT_EQ(d.read(kWinTest, "lblFio", "caption"), S("Фамилия И О"_w));
  EXPECT_EQ(d.read(kWinTest, "lbl4", "caption"), S("Тест"_w));
  EXPECT_EQ(d.read(kWinTest, "Start", "caption"), S("Старт тест"_w));
  EXPECT_EQ(d.read(kWinTest, "Start", "cargo"), "1");
  EXPECT_EQ(d.read(kWinTest, "WinClose", "cargo"), "3,WC");
  EXPECT_EQ(d.read(kWinTest, "frmStat", "caption"), S(" Статистика "_w));
  EXPECT_EQ(d.read(kWinTest, "frmOtv", "caption"), S(" Ввод ответа "_w));
  EXPECT_EQ(d.read(kWinTest, "frmD", "caption"), S(" Дополнительно "_w));
  EXPECT_EQ(d.read(kWinTest, "lblQwR", "caption"), S("Верно   "_w));
  EXPECT_EQ(d.read(kWinTest, "lblQwO", "caption"), S("Осталось"_w));
  EXPECT_EQ(d.read(kWinTest, "OtR", "caption"), S("О т в е т   г о т о в"_w));
  EXPECT_EQ(d.read(kWinTest, "twinPlan", "caption"), S("План"_w));
  EXPECT_EQ(d.read(kWinTest, "LOt9", "caption"), "9");
  EXPECT_EQ(d.read(kWinTest, "lblTQ2", "caption"), S("Вопрос"_w));
  EXPECT_EQ(w.control("lblNoSt"), nullptr) << "statistics are on";
  for (const char* off : {"OtR", "twinSound", "twinPlan"}) EXPECT_EQ(d.read(kWinTest, off, "enabled"), "0") << off;
  EXPECT_EQ(d.read(kWinTest, "cboTema", "width"), "490");
  EXPECT_EQ(d.read(kWinTest, "Browser", "width"), "640");
  EXPECT_EQ(d.read(kWinTest, "Grid1", "rowcount"), "0");
  EXPECT_EQ(d.read(kWinTest, "WinClose", "width"), "20") << "in pixels, not scaled";
  EXPECT_EQ(t.pageShown, PageShown::None);
  EXPECT_EQ(t.messageColours.text, (common::Colour{12, 36, 164}));
  EXPECT_EQ(t.messageColours.frame, f.app.st.colours[2]);
}

// Keys typed with the question list focused, before any run (the list
// empty) and after the list's rows went while the list was not told: the
// window reads no row beyond the list and stays.
TEST(ClassicTester, KeysInTheQuestionListReadNoRowBeyondIt) {
  TestDriver d;
  Station f;
  ClassicTester& t = f.open();
  const std::pair<int, int> keys[] = {{'C', velmora::gui::key::Ctrl}, {'Q', 0}, {velmora::gui::key::Down, 0},
                                      {velmora::gui::key::End, 0}, {' ', 0}};
  for (const auto& [k, mods] : keys) ASSERT_TRUE(d.key(kWinTest, k, mods, "Grid1"));
  t.questionList = {{"1 First", 0, 1}, {"2 Second", 1, 2}, {"3 Third", 2, 3}};
  t.ctl("Grid1").refresh();
  ASSERT_TRUE(d.choose(kWinTest, "Grid1", 3));
  // A list of its own for the one row left, so a read beyond it is a read beyond its memory.
  std::vector<ClassicTester::ListRow>{{"1 First", 0, 1}}.swap(t.questionList);
  for (const auto& [k, mods] : keys) ASSERT_TRUE(d.key(kWinTest, k, mods, "Grid1"));
  EXPECT_EQ(t.ctl("Grid1").cell(3, 1), "");
  EXPECT_EQ(t.ctl("Grid1").cell(1, 1), "1 First");
  EXPECT_EQ(gui::findWindow(kWinTest), t.win);
}

TEST(ClassicTester, ScaledLayoutFontsAndStatisticsOff) {
  TestDriver d;
  Station f;
  f.app.st.widthScale = 1.28;
  f.app.st.heightScale = 1.28;
  f.app.st.font10 = 13;
  f.app.st.font14 = 18;
  f.app.st.settings.testing[7] = 0;
  ClassicTester& t = f.open();
  EXPECT_EQ(t.win->width(), 1024);
  EXPECT_EQ(t.win->height(), 768);
  EXPECT_EQ(d.read(kWinTest, "cboTema", "width"), "627");
  EXPECT_EQ(d.read(kWinTest, "cboTema", "fontsize"), "13");
  EXPECT_EQ(d.read(kWinTest, "Start", "fontsize"), "18");
  EXPECT_EQ(d.read(kWinTest, "lblNoSt", "caption"), S("О т к л ю ч е н о"_w));
}

TEST(ClassicTester, ListOfTestsFromEitherEdition) {
  TestDriver d;
  Station f;
  ClassicTester& t = f.open();
  // Listing order; the comment beginning with "N" and the file that is no
  // container are left out, the Cyrillic capital is not.
  EXPECT_EQ(t.s.testTitles, (std::vector<std::string>{"Physics", S("Химия 8"_w), S("Начала"_w)}));
  ASSERT_EQ(t.s.testFiles.size(), 3u);
  EXPECT_EQ(t.s.testFiles[0].fileName, "A_PHYS.VRD");
  EXPECT_EQ(t.s.testFiles[1].fileName, "CHEM.VRD");
  EXPECT_FALSE(tf::madeByEdition51(t.s.testFiles[0].creator)) << t.s.testFiles[0].creator;
  EXPECT_TRUE(tf::madeByEdition51(t.s.testFiles[1].creator)) << t.s.testFiles[1].creator;
  EXPECT_EQ(d.read(kWinTest, "cboTema", "items"), "Physics\r\n" + S("Химия 8"_w) + "\r\n" + S("Начала"_w));

  // Without the chooser every section is taken; the 5.1 section name keeps
  // its blanks. Choosing another test gives that test's time alone.
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 1));
  EXPECT_EQ(d.read(kWinTest, "lblTema", "caption"), S("Physics (Раздел: 1 2 3 )"_w));
  EXPECT_EQ(t.s.minutesAllowed, 15);
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 2));
  EXPECT_EQ(d.read(kWinTest, "lblTema", "caption"), S("Химия 8 (Раздел: 1 )"_w));
  ASSERT_EQ(t.s.chosenSections.size(), 1u);
  EXPECT_EQ(t.s.chosenSections[0].name, S("Основной раздел"_w));
  EXPECT_EQ(t.s.minutesAllowed, 20);
}

TEST(ClassicTester, RosterAbsentNameTypedAndStartHandsOverTheChoice) {
  TestDriver d;
  Station f;
  ClassicTester& t = f.open();
  EXPECT_EQ(d.read(kWinTest, "cboGrup", "itemcount"), "0");
  ASSERT_TRUE(d.type(kWinTest, "cboFio", "Ivanov I."));
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 2));
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_EQ(f.started.size(), 1u) << (d.faults().empty() ? "" : d.faults().front());
  const ClassicTestChoice& c = f.started[0];
  EXPECT_EQ(c.name, "Ivanov I.");
  EXPECT_EQ(c.group, "");
  EXPECT_EQ(c.test, 2);
  EXPECT_EQ(c.fileName, "CHEM.VRD");
  EXPECT_EQ(c.title, S("Химия 8"_w));
  EXPECT_EQ(c.minutes, 20);
  ASSERT_EQ(c.sections.size(), 1u);
  // While a run goes on Start stops it.
  t.s.running = true;
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_EQ(f.stops, 1);
  EXPECT_EQ(f.started.size(), 1u);
}

TEST(ClassicTester, StartRefusedForAnIncompleteChoiceOrWithoutARun) {
  TestDriver d;
  Station f;
  f.seams.startRun = nullptr;
  f.open();
  std::string said;
  expectMessage(d, &said);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_EQ(said, S("Отсутствует Фамилия И О"_w));
  EXPECT_EQ(d.read(kWinTest, "cboFio", "focused"), "1");

  ASSERT_TRUE(d.type(kWinTest, "cboFio", "Ivanov I."));
  expectMessage(d, &said);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_EQ(said, S("Не выбран тест !"_w));

  // With the choice complete but nothing to run it, the person is told.
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 1));
  expectMessage(d, &said);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_NE(said.find(S("Старт тест"_w)), std::string::npos) << said;
  EXPECT_TRUE(d.faults().empty());
}

TEST(ClassicTester, RosterGroupsAndTheirNames) {
  TestDriver d;
  Station f;
  f.roster({{"9B", "Zotov Z."}, {"9A", "  Petrov P. "}, {"9B", "Abramov A."}, {"9A", "Belov B."},
            {"9A", "Gone G.", true}},
           "GRST.DBF");
  ClassicTester& t = f.open();
  EXPECT_EQ(t.groups, (std::vector<std::string>{"9A", "9B"}));
  EXPECT_EQ(d.read(kWinTest, "cboGrup", "items"), "9A\r\n9B");
  ASSERT_TRUE(d.type(kWinTest, "cboFio", "Typed T."));
  ASSERT_TRUE(d.choose(kWinTest, "cboGrup", 1));
  EXPECT_EQ(d.read(kWinTest, "cboFio", "items"), "Belov B.\r\nPetrov P.");
  EXPECT_EQ(d.read(kWinTest, "cboFio", "text"), "Typed T.") << "the typed name stays";
  ASSERT_TRUE(d.choose(kWinTest, "cboGrup", 2));
  EXPECT_EQ(d.read(kWinTest, "cboFio", "items"), "Abramov A.\r\nZotov Z.");
  // Typing in the group box leaves the names as they were.
  ASSERT_TRUE(d.type(kWinTest, "cboGrup", "9A"));
  EXPECT_EQ(d.read(kWinTest, "cboFio", "items"), "Abramov A.\r\nZotov Z.");
  ASSERT_TRUE(d.choose(kWinTest, "cboFio", 2));
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 1));
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_EQ(f.started.size(), 1u);
  EXPECT_EQ(f.started[0].name, "Zotov Z.");
}

TEST(ClassicTester, SectionsChosenInWinSect) {
  TestDriver d;
  Station f;
  f.app.st.settings.testing[8] = 1;  // sections chosen by hand
  ClassicTester& t = f.open();
  d.answer(kWinSect, [&](Window& w) {
    const Window& test = *t.win;
    EXPECT_EQ(w.width(), 490) << "as wide as the test box";
    EXPECT_EQ(w.x(), test.x() + 60);
    EXPECT_EQ(w.y(), test.y() + 45 + 24) << "under the test box";
    EXPECT_EQ(d.read(kWinSect, "Grid1", "rowcount"), "3");
    EXPECT_EQ(d.read(kWinSect, "Grid1", "value"), "1") << "the first row is current";
    EXPECT_EQ(d.read(kWinSect, "lblDescr", "caption"), S("Выбрать необходимые разделы теста"_w));
    EXPECT_EQ(w.control("Grid1")->cell(2, 2), "2   Optics");
    ASSERT_TRUE(d.choose(kWinSect, "Grid1", 3));
    ASSERT_TRUE(d.dblclick(kWinSect, "Grid1"));
    ASSERT_TRUE(d.choose(kWinSect, "Grid1", 2));
    ASSERT_TRUE(d.dblclick(kWinSect, "Grid1"));
    ASSERT_TRUE(d.dblclick(kWinSect, "Grid1"));  // ticked and unticked again
    ASSERT_TRUE(d.choose(kWinSect, "Grid1", 1));
    ASSERT_TRUE(d.dblclick(kWinSect, "Grid1"));
    EXPECT_EQ(w.control("Grid1")->cell(1, 1), "1");
    EXPECT_EQ(w.control("Grid1")->cell(2, 1), "0");
    ASSERT_TRUE(d.press(kWinSect, "twinOk"));
  });
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 1));
  EXPECT_EQ(d.pendingAnswers(), 0u);
  EXPECT_EQ(d.read(kWinTest, "lblTema", "caption"), S("Physics (Раздел: 1 3 )"_w));
  EXPECT_EQ(t.s.minutesAllowed, 5);
  // A test of one section needs no chooser.
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 3));
  EXPECT_EQ(d.read(kWinTest, "lblTema", "caption"), S("Начала (Раздел: 4 )"_w));
  EXPECT_EQ(t.s.minutesAllowed, 3);
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

TEST(ClassicTester, WinSectClosedUntouchedChoosesNoneAndStartIsRefused) {
  TestDriver d;
  Station f;
  f.app.st.settings.testing[8] = 1;
  f.open();
  d.answer(kWinSect, 0);
  ASSERT_TRUE(d.type(kWinTest, "cboFio", "Ivanov I."));
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 1));
  EXPECT_EQ(d.read(kWinTest, "lblTema", "caption"), S("Physics (Раздел: )"_w));
  std::string said;
  expectMessage(d, &said);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_EQ(said, S("Не выбран раздел"_w));
  EXPECT_TRUE(f.started.empty());
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// The launcher's testing button and the direct mode both open the window;
// leaving it gives the launcher back at its size, or ends the program in the
// direct mode.
TEST(ClassicTester, OpenedFromTheLauncherAndInTheDirectMode) {
  for (const bool direct : {false, true}) {
    TestDriver d;
    Station f;
    f.app.modes.testing = [&f] { TESTER(f.app, f.seams); };
    f.app.st.mode = f.app.st.commandLineMode = classicDirectMode(direct ? std::optional<std::string>("t") : std::nullopt);
    std::vector<std::pair<int, int>> launcherSizes;
    auto leave = [&](Window&) {
      const Window* spl = gui::findWindow("WinSpl");
      launcherSizes.push_back({spl->width(), spl->height()});
      EXPECT_EQ(d.read(kWinTest, "cboTema", "itemcount"), "3");
      d.answer("WinMsg", 2);
      ASSERT_TRUE(d.key(kWinTest, 'X', gui::key::Alt));
    };
    buildClassicLauncher(f.app);
    if (direct) {
      d.answer(kWinTest, leave, 0);
    } else {
      d.answer("WinSpl", [&](Window&) {
        d.answer(kWinTest, leave, 0);
        ASSERT_TRUE(d.press("WinSpl", "btnTest"));
        const Window* spl = gui::findWindow("WinSpl");
        ASSERT_TRUE(spl);
        EXPECT_EQ(spl->width(), kLauncherWidth);
        EXPECT_EQ(spl->height(), kLauncherHeight);
      }, 0);
    }
    runClassicLauncher(f.app);
    ASSERT_EQ(launcherSizes.size(), 1u) << direct;
    EXPECT_LT(launcherSizes[0].first, kLauncherWidth) << "shrunk while testing";
    EXPECT_EQ(d.pendingAnswers(), 0u) << direct;
    EXPECT_TRUE(d.faults().empty()) << direct << " " << d.faults().front();
    if (direct) EXPECT_FALSE(gui::findWindow("WinSpl")) << "the direct mode ends the program";
  }
}

TEST(ClassicTester, WhileARunGoesOnAndAfterIt) {
  TestDriver d;
  Station f;
  f.roster({{"9A", "Petrov P."}});
  ClassicTester& t = f.open();
  ASSERT_TRUE(d.choose(kWinTest, "cboGrup", 1));
  ASSERT_TRUE(d.choose(kWinTest, "cboFio", 1));
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 1));
  showRunState(t, true);
  EXPECT_TRUE(t.s.running);
  EXPECT_EQ(d.read(kWinTest, "Start", "caption"), S("Стоп тест"_w));
  for (const char* box : {"cboGrup", "cboFio", "cboTema"}) EXPECT_FALSE(d.choose(kWinTest, box, 1)) << box;
  showRunState(t, false);
  EXPECT_FALSE(t.s.running);
  EXPECT_EQ(d.read(kWinTest, "Start", "caption"), S("Старт тест"_w));
  EXPECT_EQ(d.read(kWinTest, "cboFio", "text"), "");
  EXPECT_EQ(d.read(kWinTest, "cboTema", "value"), "0");
  EXPECT_EQ(d.read(kWinTest, "cboGrup", "text"), "9A") << "the group stays for the next person";
  EXPECT_TRUE(t.s.chosenSections.empty());
  // The next person starts afresh.
  std::string said;
  expectMessage(d, &said);
  ASSERT_TRUE(d.type(kWinTest, "cboFio", "Next N."));
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_EQ(said, S("Не выбран тест !"_w));
  EXPECT_TRUE(f.started.empty());
}
