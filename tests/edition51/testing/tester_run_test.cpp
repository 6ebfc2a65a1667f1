// Whole runs in the classic testing window through the test driver: a test
// built by this edition's builder and one built by the other edition, each
// started from the name and test boxes, answered right and wrong (choice,
// typed text, typed number), and ended by every question answered, by Stop
// and by the time limit; the rows of "std.dvr" and "tst.dvr" read back and
// unscrambled with the results key, the individual protocol and the result
// page.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCursor>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "../ui/fixture.h"
#include "edition51/results/results_tables.h"
#include "built_test.h"
#include "edition51/testfiles/test_builder.h"
#include "edition51/testing/tester_run.h"
#include "edition51/testing/tester_window.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/test_driver.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "core/results/protocol.h"
#include "core/results/rtf_template.h"
#include "core/testfiles/test_format.h"
#include "cut_texts.h"
#include "dbfread_reader.h"
#include "file_bytes.h"
#include "roster_file.h"
#include "screen_shot.h"

namespace tf = velmora::testfiles;

namespace {

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

const std::string kKey = "k7Q";

// A test of edition 6.1: one section of `minutes`, a choice question (key
// 0100, 1 point), a number question (125, 2 points) and a text question.
void write61(const std::string& path, int minutes) {
  tf::WorkingTest t;
  t.comment = {"Physics", tf::makeCreator(tf::Edition::v61, {2024, 5, 6}), {{1, "Mechanics", 3, 0, minutes}}};
  t.questions = {{1, 1, 1, "1", ' ', "0100", "", ""}, {2, 1, 2, "2", 'N', "125", "", ""},
                 {3, 1, 3, "1", 'S', "Kiev", "", ""}};
  for (int n = 1; n <= 3; ++n) t.content.questions.push_back({n, "<p>Question " + std::to_string(n) + "</p>"});
  t.content.style = std::string(tf::styleBlock());
  t.content.description = "<p>About physics</p>";
  ASSERT_EQ(tf::writeWorkingTest(path, t, velmora::testfiles::Edition::v61).code, 0);
}

// A project of edition 5.1 built into TESTS by its own builder.
void build51(const ClassicState& st) { velmora::edition51::testing::buildChemistry(st, "Main"); }
// The same project with another text for its second question.
void build51WithSecond(const ClassicState& st, const std::string& second) {
  velmora::edition51::testing::buildChemistry(st, "Main", second);
}

// A station recording results, writing the individual protocol from
// template 1, statistics shown, the time limit kept.
struct Station : edition51::testing::ClassicFolder {
  Station(int minutes = 0) {
    app.st.resultsKey = kKey;
    app.st.settings.recordResults = 1;
    app.st.settings.testing[3] = 1;  // time limit
    app.st.settings.testing[7] = 1;  // statistics
    app.st.settings.protocol = {1, 0, 1, 2, 0};
    fs::create_directories(app.st.testsFolder);
    fs::create_directories(app.st.documentsFolder);
    write(fs::path(app.st.documentsFolder) / "prti1.rtf",
          "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}} <FIO=[SURNAME]> <TEST=[NAMETEST]> <RES=[RESULT]>}");
    write61(app.st.testsFolder + "a_phys.vrd", minutes);
    build51(app.st);
  }
  ClassicTester& open() { return openClassicTester(app, classicRunSeams()); }
};

// Answers the next message box with `button`, keeping its text.
void expectMessage(TestDriver& d, std::vector<std::string>* said, int button = 2) {
  d.answer("WinMsg", [&d, said](Window&) { said->push_back(d.read("WinMsg", "lblMess", "caption")); }, button);
}

// Chooses the person and the test, and presses Start.
void startRun(TestDriver& d, const std::string& person, const std::string& test) {
  ASSERT_TRUE(d.type(kWinTest, "cboFio", person));
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", test));
  ASSERT_TRUE(d.press(kWinTest, "Start"));
}

void openRow(TestDriver& d, int row) {
  ASSERT_TRUE(d.choose(kWinTest, "Grid1", row));
  ASSERT_TRUE(d.dblclick(kWinTest, "Grid1"));
}

// The raw fields of a results table's rows (those the table has).
std::vector<std::map<std::string, std::string>> rawRows(const std::string& file,
                                                       const std::vector<std::string>& fields) {
  dbf::Engine e;
  dbf::Table* t = e.open(file, "R", true, true);
  EXPECT_TRUE(t) << file;
  std::vector<std::map<std::string, std::string>> out;
  if (!t) return out;
  for (t->top(); !t->eof(); t->skip()) {
    std::map<std::string, std::string> r;
    for (const std::string& f : fields)
      if (t->fieldIndex(f) >= 0) r[f] = t->get(f);
    out.push_back(r);
  }
  return out;
}

// The rows of a results table, field by field, with the scrambled field
// unscrambled by the key.
std::vector<std::map<std::string, std::string>> rows(const std::string& file, const std::string& scrambled) {
  auto out = rawRows(file, {"FIO_", "OT_FAKT", "TEST_END", "OT_T", "OT_F", "OT_N", "BALL_", "REZULT_", "ID_STD",
                            "TEST_FILE"});
  for (auto& r : out)
    for (auto& [f, v] : r) v = f == scrambled ? scrambleResult(text::trimRight(v), kKey) : text::trimAll(v);
  return out;
}

void screenshot(const char* name) { testutil::screenShot(name); }

// A person's click on the plan picture at (x, y) of the picture.
void clickPlan(int x, int y) {
  gui::Control* img = gui::findControl("WinPlan", "imgPlan");
  ASSERT_TRUE(img);
  auto* area = qobject_cast<QAbstractScrollArea*>(img->widget());
  QWidget* target = area ? area->viewport() : img->widget();
  const QPoint at(x, y);
  QCursor::setPos(target->mapToGlobal(at));
  QTest::mouseClick(target, Qt::LeftButton, {}, at);
  gui::processEvents();
}

std::string pageText(ClassicTester& t) { return t.browser->bodyInnerText().value_or(""); }

}  // namespace

// The page waits run the event loop, where the person's Alt+X may leave the
// window once a run is over: the page is not written into the view that
// went with the window.
TEST(ClassicRun, LeavingWhileAPageIsShownStopsTheWrite) {
  TestDriver d;
  Station f;
  ClassicTester& t = f.open();
  ASSERT_TRUE(t.browser);
  std::vector<std::string> said;
  expectMessage(d, &said);  // "Тестирование завершено!"
  QTimer::singleShot(0, [&d] { EXPECT_TRUE(d.key(kWinTest, 'X', gui::key::Alt)); });
  SHOWHTML(t, "<p>result</p>");
  EXPECT_EQ(said.size(), 1u);
  EXPECT_FALSE(gui::findWindow(kWinTest));
  EXPECT_EQ(classicTester(f.app), nullptr);
  EXPECT_EQ(f.app.tester.get(), &t) << "the state stays until testing mode opens again";
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// The test of this edition: a choice answered right after an empty try, a
// text answered wrong; the run ends by itself when every question is
// answered, with the result page, both tables' rows and the protocol.
TEST(ClassicRun, EditionFiveTestAnsweredToTheEnd) {
  TestDriver d;
  Station f;
  ClassicTester& t = f.open();
  const std::string person = S("Иванов И."_w);
  startRun(d, person, S("Химия 8"_w));
  ASSERT_TRUE(t.s.running);
  EXPECT_EQ(d.read(kWinTest, "Start", "caption"), S("Стоп тест"_w));
  EXPECT_EQ(d.read(kWinTest, "cboFio", "enabled"), "0");
  EXPECT_EQ(t.questionList.size(), 2u);
  EXPECT_EQ(d.read(kWinTest, "lblTT", "caption"), "020");
  EXPECT_NE(pageText(t).find("Two questions"), std::string::npos) << pageText(t);

  openRow(d, 1);
  EXPECT_NE(pageText(t).find("Which?"), std::string::npos) << pageText(t);
  EXPECT_EQ(d.read(kWinTest, "LOt4", "visible"), "1");
  EXPECT_EQ(d.read(kWinTest, "LOt5", "visible"), "0");
  EXPECT_EQ(d.read(kWinTest, "OtR", "enabled"), "1");
  std::vector<std::string> said;
  expectMessage(d, &said);
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], S("Вы не выбрали ответ !"_w));
  ASSERT_TRUE(d.press(kWinTest, "LOt2"));
  ASSERT_TRUE(d.press(kWinTest, "LOt4"));
  EXPECT_EQ(t.s.choiceMarks, "010100000");
  screenshot("run_choice");
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  EXPECT_EQ(t.questionList[0].state, 2) << "answered right";
  EXPECT_NE(d.read(kWinTest, "lblQwR", "caption").find("1"), std::string::npos);

  openRow(d, 2);
  EXPECT_EQ(d.read(kWinTest, "LOt1", "visible"), "0");
  EXPECT_EQ(d.read(kWinTest, "BOt1", "visible"), "0");
  ASSERT_TRUE(d.type(kWinTest, "txtDV", "Paris"));
  screenshot("run_typed");
  expectMessage(d, &said);
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[1], S("На все вопросы даны ответы"_w));

  // The run is over and the result page is shown.
  EXPECT_FALSE(t.s.running);
  EXPECT_EQ(d.read(kWinTest, "Start", "caption"), S("Старт тест"_w));
  EXPECT_EQ(d.read(kWinTest, "cboFio", "enabled"), "1");
  EXPECT_EQ(d.read(kWinTest, "lblTT", "caption"), "000");
  EXPECT_FALSE(gui::findWindow(kWinTest)->control("txtDV"));
  const std::string result = pageText(t);
  EXPECT_NE(result.find(person), std::string::npos) << result;
  EXPECT_NE(result.find(S("Химия 8"_w)), std::string::npos) << result;
  EXPECT_EQ(t.pageShown, PageShown::Result);
  screenshot("result_page");

  const auto runs = rows(f.app.st.appFolder + "/std.dvr", "FIO_");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].at("FIO_"), person);
  EXPECT_EQ(runs[0].at("TEST_END"), "2");
  EXPECT_EQ(runs[0].at("OT_T"), "1");
  EXPECT_EQ(runs[0].at("OT_F"), "1");
  EXPECT_EQ(runs[0].at("OT_N"), "0");
  EXPECT_EQ(runs[0].at("BALL_"), "2");
  EXPECT_EQ(runs[0].at("REZULT_"), "4") << "50 percent";
  const auto answers = rows(f.app.st.appFolder + "/tst.dvr", "OT_FAKT");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].at("OT_FAKT"), "0101");
  EXPECT_EQ(answers[1].at("OT_FAKT"), "PARIS");
  EXPECT_EQ(answers[0].at("ID_STD"), runs[0].at("ID_STD"));

  const fs::path stdFolder = fs::path(f.app.st.documentsFolder) / "STD";
  ASSERT_TRUE(fs::exists(stdFolder));
  std::vector<fs::path> protocols(fs::directory_iterator(stdFolder), fs::directory_iterator{});
  ASSERT_EQ(protocols.size(), 1u);
  const std::string rtf = velmora::testutil::diskFileBytes(protocols[0]);
  EXPECT_NE(rtf.find("<RES= 4>"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("<FIO= " + results::rtfEscape(person) + ">"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("<TEST= " + results::rtfEscape(S("Химия 8"_w))), std::string::npos) << rtf;
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// The test built by the other edition in this window: a number answered
// right, then Stop confirmed while questions are open; a Stop answered
// "Нет" first changes nothing.
TEST(ClassicRun, OtherEditionTestStoppedByThePerson) {
  TestDriver d;
  Station f;
  ClassicTester& t = f.open();
  startRun(d, "Petrov P.", "Physics");
  ASSERT_TRUE(t.s.running);
  openRow(d, 2);
  // The number box starts at 0, and the digits typed replace it.
  EXPECT_EQ(d.read(kWinTest, "txtDV"), "0");
  ASSERT_TRUE(d.type(kWinTest, "txtDV", "125"));
  EXPECT_EQ(d.read(kWinTest, "txtDV"), "125");
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  EXPECT_EQ(t.questionList[1].state, 2);

  std::vector<std::string> said;
  expectMessage(d, &said, 2);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], S("Вы хотите прервать тестирование ?"_w));
  EXPECT_TRUE(t.s.running) << "answered No";
  expectMessage(d, &said, 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_FALSE(t.s.running);

  const auto runs = rows(f.app.st.appFolder + "/std.dvr", "FIO_");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].at("FIO_"), "Petrov P.");
  EXPECT_EQ(runs[0].at("TEST_END"), "0");
  EXPECT_EQ(runs[0].at("TEST_FILE"), "A_PHYS.VRD");
  EXPECT_EQ(runs[0].at("OT_T"), "1");
  EXPECT_EQ(runs[0].at("OT_N"), "2");
  EXPECT_EQ(runs[0].at("BALL_"), "2");
  const auto answers = rows(f.app.st.appFolder + "/tst.dvr", "OT_FAKT");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].at("OT_FAKT"), "125");
  EXPECT_NE(pageText(t).find("Petrov P."), std::string::npos);
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// A name typed key by key that begins a name of the chosen group stays as
// typed in the box, and the run row and the protocol hold it as typed.
TEST(ClassicRun, ATypedNameIsRecordedAsTyped) {
  TestDriver d;
  Station f;
  const std::string typed = S("Сидоров"_w);
  edition51::testing::writeRoster(f.app.st.appFolder + "/grst.dbf",
                                  {{S("10А"_w), S("Сидорова-Кузнецова А.Б."_w)}, {S("10А"_w), "Petrov P."}});
  ClassicTester& t = f.open();
  ASSERT_TRUE(d.choose(kWinTest, "cboGrup", 1));
  for (std::size_t k = 1; k <= typed.size(); ++k) {
    ASSERT_TRUE(d.type(kWinTest, "cboFio", typed.substr(k - 1, 1)));
    EXPECT_EQ(d.read(kWinTest, "cboFio", "text"), typed.substr(0, k)) << "after " << k << " letters";
  }
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", "Physics"));
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_TRUE(t.s.running);
  std::vector<std::string> said;
  expectMessage(d, &said, 1);  // "Вы хотите прервать тестирование ?": yes
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_FALSE(t.s.running);

  const auto runs = rows(f.app.st.appFolder + "/std.dvr", "FIO_");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].at("FIO_"), typed);
  std::vector<fs::path> protocols;
  for (const auto& e : fs::directory_iterator(fs::path(f.app.st.documentsFolder) / "STD"))
    if (e.path().extension() == ".rtf") protocols.push_back(e.path());
  ASSERT_EQ(protocols.size(), 1u);
  EXPECT_NE(velmora::testutil::diskFileBytes(protocols[0]).find("<FIO= " + results::rtfEscape(typed) + ">"),
            std::string::npos);
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// The minute timer counts down and ends the run when the time is up, after
// telling so; the next person's run starts afresh in the same window.
TEST(ClassicRun, TimeUpEndsTheRun) {
  TestDriver d;
  Station f(2);
  ClassicTester& t = f.open();
  startRun(d, "Sidorov S.", "Physics");
  ASSERT_TRUE(t.s.running);
  EXPECT_EQ(d.read(kWinTest, "lblTT", "caption"), "002");
  openRow(d, 1);
  ASSERT_TRUE(d.press(kWinTest, "LOt1"));
  TIMERQ(t);
  TIMERQ(t);
  EXPECT_EQ(d.read(kWinTest, "lblTQ", "caption"), "002");
  TIMERTST(t);
  EXPECT_EQ(d.read(kWinTest, "lblTT", "caption"), "001");
  std::vector<std::string> said;
  expectMessage(d, &said);
  TIMERTST(t);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], S("Ваше время вышло !"_w));
  EXPECT_FALSE(t.s.running);

  startRun(d, "Next N.", "Physics");
  EXPECT_TRUE(t.s.running);
  expectMessage(d, &said, 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_FALSE(t.s.running);

  const auto runs = rows(f.app.st.appFolder + "/std.dvr", "FIO_");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].at("FIO_"), "Sidorov S.");
  EXPECT_EQ(runs[0].at("TEST_END"), "1");
  EXPECT_EQ(runs[0].at("OT_N"), "3") << "the ticked answer was never given";
  EXPECT_EQ(runs[1].at("FIO_"), "Next N.");
  EXPECT_EQ(runs[1].at("TEST_END"), "0");
  EXPECT_TRUE(rows(f.app.st.appFolder + "/tst.dvr", "OT_FAKT").empty());
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

namespace {

// A GIF of `w` x `h` pixels (one pixel drawn, the rest background).
std::string gif(int w, int h) {
  std::string b = "GIF89a";
  for (int v : {w, h}) b += {static_cast<char>(v & 255), static_cast<char>(v >> 8)};
  b += std::string("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);
  b += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 16);
  return b;
}

}  // namespace

// A plan question of the other edition's test: the GIF plan opens in the
// plan window, the marker set there is judged against the key's zone; a
// plan that is no GIF opens no window. Alt+B browses the run's questions.
TEST(ClassicRun, PlanWindowMarkerAndQuestionBrowse) {
  TestDriver d;
  Station f;
  const fs::path gifFile = f.dir.file("plan.gif"), pngFile = f.dir.file("map.png");
  write(gifFile, gif(200, 120));
  write(pngFile, "\x89PNG\r\n\x1a\n not a gif");
  tf::WorkingTest test;
  test.comment = {"Maps", tf::makeCreator(tf::Edition::v61, {2024, 5, 6}), {{1, "Maps", 2, 0, 0}}};
  test.questions = {{1, 1, 1, "1", 'P', "50 40 30 20", "", "plan.gif"}, {2, 1, 2, "1", ' ', "01", "", "map.png"}};
  test.media = {gifFile.string(), pngFile.string()};
  for (int n = 1; n <= 2; ++n) test.content.questions.push_back({n, "<p>Where " + std::to_string(n) + "</p>"});
  test.content.style = std::string(tf::styleBlock());
  ASSERT_EQ(tf::writeWorkingTest(f.app.st.testsFolder + "b_maps.vrd", test, velmora::testfiles::Edition::v61).code, 0);
  ClassicTester& t = f.open();

  // Alt+B before a run does nothing.
  ASSERT_TRUE(d.key(kWinTest, 'B', gui::key::Alt));
  EXPECT_FALSE(gui::findWindow("WinBrw"));
  startRun(d, "Orlov O.", "Maps");
  ASSERT_TRUE(t.s.running);
  openRow(d, 1);
  EXPECT_EQ(d.read(kWinTest, "lblPla", "caption"), S("Установка маркера на плане"_w));
  EXPECT_EQ(d.read(kWinTest, "twinPlan", "enabled"), "1");
  std::string zona;
  d.answer("WinPlan", [&](Window&) {
    ASSERT_TRUE(gui::findControl("WinPlan", "lblZona"));
    clickPlan(60, 50);
    zona = d.read("WinPlan", "lblZona", "x") + "," + d.read("WinPlan", "lblZona", "y");
    screenshot("plan_window");
  }, 1);
  ASSERT_TRUE(d.press(kWinTest, "twinPlan"));
  EXPECT_EQ(zona, "56,45") << "the marker's corner 4 left of and 5 above the point";
  EXPECT_EQ(t.s.planMarker.row, 50);
  EXPECT_EQ(t.s.planMarker.col, 60);
  // Opened again, the marker's corner sits at the point itself; the window
  // is as wide as the picture, and the hint stands whole left of Ok over the
  // picture narrower than the hint on one line.
  d.answer("WinPlan", [&](Window& plan) {
    zona = d.read("WinPlan", "lblZona", "x") + "," + d.read("WinPlan", "lblZona", "y");
    EXPECT_EQ(plan.widget()->width(), 200) << "the client area";
    auto* hint = qobject_cast<QLabel*>(gui::findControl("WinPlan", "lbl1")->widget());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), QString::fromUtf8("Установка маркера на плане"));
    std::vector<std::string> cut;
    testutil::cut_detail::check(cut, *hint, hint->text(), hint->contentsRect(), hint->wordWrap());
    EXPECT_TRUE(cut.empty()) << cut.front();
    EXPECT_LT(hint->geometry().right(), gui::findControl("WinPlan", "ButOk")->widget()->geometry().left());
  }, 1);
  ASSERT_TRUE(d.press(kWinTest, "twinPlan"));
  EXPECT_EQ(zona, "60,50");

  std::string browsed;
  d.answer("WinBrw", [&](Window& w) {
    browsed = w.title() + " " + d.read("WinBrw", "BrwBrows", "rowcount");
    screenshot("browse");
  }, 0);
  ASSERT_TRUE(d.key(kWinTest, 'B', gui::key::Alt));
  EXPECT_EQ(browsed, "TEST 2");
  EXPECT_TRUE(t.s.running) << "the run goes on after the browse";

  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  EXPECT_EQ(t.questionList[0].state, 2) << "(60, 50) lies in the zone 50 40 30 20";

  openRow(d, 2);
  std::vector<std::string> said;
  expectMessage(d, &said);
  ASSERT_TRUE(d.press(kWinTest, "twinPlan"));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "This file is not a GIF file!");
  EXPECT_FALSE(gui::findWindow("WinPlan"));

  expectMessage(d, &said, 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_FALSE(t.s.running);
  const auto answers = rows(f.app.st.appFolder + "/tst.dvr", "OT_FAKT");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].at("OT_FAKT"), "PLAN: 60 50");
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// A run of this edition's own test with a group typed with a blank before
// it: the run row keeps the test's title as the list holds it (not the
// caption with its sections) and the group as shown; each answer row keeps
// its question's page as RTF; the list protocol's title block and the
// protocols' test name carry the title; the result page is this edition's.
// Moving in the question list before any question is opened keeps the
// test's description on screen; leaving an opened question blanks the page.
TEST(ClassicRun, MovingInTheListBeforeOpeningAQuestionKeepsTheDescription) {
  TestDriver d;
  Station f;
  ClassicTester& t = f.open();
  startRun(d, "Ivanov I.", S("Химия 8"_w));
  ASSERT_TRUE(t.s.running);
  ASSERT_NE(pageText(t).find("Two questions"), std::string::npos) << pageText(t);
  for (int row : {2, 1, 2}) {
    ASSERT_TRUE(d.choose(kWinTest, "Grid1", row));
    EXPECT_NE(pageText(t).find("Two questions"), std::string::npos) << "row " << row << ": " << pageText(t);
  }
  ASSERT_TRUE(d.key(kWinTest, gui::key::Up, 0, "Grid1"));
  EXPECT_NE(pageText(t).find("Two questions"), std::string::npos) << pageText(t);
  openRow(d, 2);
  EXPECT_NE(pageText(t).find("Capital?"), std::string::npos) << pageText(t);
  ASSERT_TRUE(d.choose(kWinTest, "Grid1", 1));
  EXPECT_EQ(text::trimAll(pageText(t)), "") << "a question left gives way to the blank page";
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// A question in Russian of more than 250 letters: the answer row keeps its
// text as windows-1251 letters, one byte each, whole in the 800-wide field,
// as another dBASE reader sees it; only the person's name and the answers
// are scrambled.
// The window's own pages are files of its working folder, as the run's
// pages are, so moving between them keeps one page process; a start loads
// its description alone, the window having opened on the blank page.
TEST(ClassicRun, TheWindowsPagesAreFilesOfItsWorkingFolderAndAStartLoadsOnlyItsDescription) {
  TestDriver d;
  Station f;
  ClassicTester& t = f.open();
  const auto shownFile = [&] { return text::fromUtf8(t.browser->url().toLocalFile().toStdString()); };
  const std::string blank = sys::joinPath(f.app.st.tempFolder, kBlankPageFile);
  EXPECT_EQ(shownFile(), blank);
  int loads = 0;
  QObject::connect(t.browser, &velmora::web::Browser::loadEnded, [&] { ++loads; });
  startRun(d, "Ivanov I.", S("Химия 8"_w));
  ASSERT_TRUE(t.s.running);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(shownFile(), sys::joinPath(f.app.st.tempFolder, "sh.html"));
  openRow(d, 2);
  ASSERT_TRUE(d.choose(kWinTest, "Grid1", 1));
  EXPECT_EQ(shownFile(), blank) << "a question left gives way to the blank page";
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

TEST(ClassicRun, AnswerRowKeepsALongRussianQuestionAsPlainText) {
  const std::string python = testutil::pythonWithDbfread();
  if (python.empty()) GTEST_SKIP() << "python3 with the dbfread module is missing";
  std::string question;
  while (question.size() <= 250) question += S("Какой город является столицей нашей страны? "_w);
  question = text::trimRight(question);
  TestDriver d;
  Station f;
  build51WithSecond(f.app.st, question);
  ClassicTester& t = f.open();
  startRun(d, "Ivanov I.", S("Химия 8"_w));
  ASSERT_TRUE(t.s.running);
  openRow(d, 2);
  ASSERT_TRUE(d.type(kWinTest, "txtDV", "Moscow"));
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  ASSERT_TRUE(d.faults().empty()) << d.faults().front();

  const std::string out = testutil::runPython(python, f.app.st.appFolder, R"(
import sys, dbfread
for r in dbfread.DBF(sys.argv[1] + '/tst.dvr', encoding='latin-1'):
    print(r['NOM_THEME'], r['RTF_QUE'].encode('latin-1').hex())
)", "'" + f.app.st.appFolder + "'");
  // the page's closing line end is a paragraph mark, as in the protocols
  EXPECT_EQ(out, "2 " + testutil::hexOf(question + " \\par") + "\n") << question.size() << " letters";
}

// While it lives, this thread's user cannot pass over the files' permission
// bits even as root (the capability is dropped from the effective set only,
// and raised again at the end).
class NoPermissionOverride {
 public:
  NoPermissionOverride() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    ::syscall(SYS_capset, &header_, lowered);
  }
  ~NoPermissionOverride() { ::syscall(SYS_capset, &header_, saved_); }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
};

// A question page that cannot reach its file is told, naming the file, and
// the previous question is not shown in its place.
TEST(ClassicRun, AQuestionPageThatCannotBeWrittenIsTold) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> block, unblock;
  } cases[] = {
      {"the working folder read-only", [](const fs::path& folder) { fs::permissions(folder, fs::perms(0555)); },
       [](const fs::path& folder) { fs::permissions(folder, fs::perms(0700)); }},
      {"a folder where the page goes",
       [](const fs::path& folder) {
         fs::remove(folder / "sh.html");
         fs::create_directories(folder / "sh.html" / "in");
       },
       [](const fs::path& folder) { fs::remove_all(folder / "sh.html"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDriver d;
    Station f;
    ClassicTester& t = f.open();
    startRun(d, "Ivanov I.", S("Химия 8"_w));
    ASSERT_TRUE(t.s.running);
    openRow(d, 1);
    ASSERT_NE(pageText(t).find("Which?"), std::string::npos) << pageText(t);
    const fs::path folder = sys::diskName(t.st.tempFolder);
    std::vector<std::string> said;
    {
      NoPermissionOverride asAUser;
      c.block(folder);
      expectMessage(d, &said);
      openRow(d, 2);
      c.unblock(folder);
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], S("Ошибка записи файла "_w) + sys::joinPath(t.st.tempFolder, "sh.html"));
    EXPECT_EQ(pageText(t).find("Which?"), std::string::npos) << pageText(t);
    EXPECT_EQ(t.pageShown, PageShown::Blank);
    // Written again, the page is shown again.
    openRow(d, 1);
    EXPECT_NE(pageText(t).find("Which?"), std::string::npos) << pageText(t);
    EXPECT_TRUE(d.faults().empty()) << d.faults().front();
    expectMessage(d, &said, 1);  // "Вы хотите прервать тестирование ?"
    expectMessage(d, &said);
    ASSERT_TRUE(d.press(kWinTest, "Start"));
  }
}

TEST(ClassicRun, RunRowsKeepTheTitleTheGroupAndTheQuestionTexts) {
  TestDriver d;
  Station f;
  f.app.st.settings.protocol = {1, 1, 1, 1, 0};
  write(fs::path(f.app.st.documentsFolder) / "prts1.rtf",
        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}} <LIST=[NAMETEST]> <GR=[GROUP]>\\par}");
  ClassicTester& t = f.open();
  const std::string title = S("Химия 8"_w);
  ASSERT_TRUE(d.type(kWinTest, "cboGrup", " 10A"));
  startRun(d, "Ivanov I.", title);
  ASSERT_TRUE(t.s.running);
  const std::string caption = d.read(kWinTest, "lblTema", "caption");
  EXPECT_NE(caption.find(S("Раздел"_w)), std::string::npos) << "the caption shows the sections";
  openRow(d, 1);
  ASSERT_TRUE(d.press(kWinTest, "LOt2"));
  ASSERT_TRUE(d.press(kWinTest, "LOt4"));
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  openRow(d, 2);
  ASSERT_TRUE(d.type(kWinTest, "txtDV", "Paris"));
  std::vector<std::string> said;
  expectMessage(d, &said);
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  ASSERT_FALSE(t.s.running);

  const auto runs = rawRows(f.app.st.appFolder + "/std.dvr", {"TEST_NAME", "GRUP_"});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(text::trimRight(runs[0].at("TEST_NAME")), title);
  EXPECT_EQ(text::trimRight(runs[0].at("GRUP_")), " 10A") << "stored as the box shows it";

  const auto answers = rawRows(f.app.st.appFolder + "/tst.dvr", {"NOM_THEME", "RTF_QUE"});
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_NE(answers[0].at("RTF_QUE").find("Which?"), std::string::npos) << answers[0].at("RTF_QUE");
  EXPECT_NE(answers[1].at("RTF_QUE").find("Capital?"), std::string::npos) << answers[1].at("RTF_QUE");
  EXPECT_EQ(answers[0].at("RTF_QUE").find("<span"), std::string::npos) << "the page made RTF";

  const std::string section = results::rtfEscape(S("Раздел"_w));
  for (const char* kind : {"STD", "TST"}) {
    const fs::path folder = fs::path(f.app.st.documentsFolder) / kind;
    std::vector<fs::path> files;  // the protocols, not the list protocols' lock
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".rtf") files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u) << kind;
    const std::string rtf = velmora::testutil::diskFileBytes(files[0]);
    EXPECT_EQ(rtf.find("(" + section), std::string::npos) << kind << ": " << rtf;
    EXPECT_NE(rtf.find(results::rtfEscape(title)), std::string::npos) << kind << ": " << rtf;
  }

  // The result page: the caption and the name centred in the page's own
  // font, the summary and the grade in the blue marquee, the grade
  // underlined only.
  const std::string page = t.browser->bodyInnerHtml().value_or("");
  const std::string lower = text::lower(page);
  EXPECT_EQ(lower.find("size=\"4\""), std::string::npos) << page;
  EXPECT_EQ(lower.find("<b>"), std::string::npos) << page;
  EXPECT_EQ(lower.find("red"), std::string::npos) << page;
  EXPECT_NE(lower.find("<br><center>" + text::lower(text::trimAll(caption)) + "<br><br>ivanov i.<br><br></center>"),
            std::string::npos)
      << page;
  EXPECT_NE(lower.find("<font size=\"5\" color=\"blue\">"), std::string::npos) << page;
  EXPECT_NE(lower.find("<br><u>4</u></font></marquee>"), std::string::npos) << page;
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// Alt+X, Alt+Tab, Alt+F4 and a close asked by the desktop are refused
// while a run goes on; once the run is over Alt+X leaves and empties the
// working folder, the tests staying.
TEST(ClassicRun, AltXRefusedDuringARunThenEmptiesTheWorkingFolder) {
  TestDriver d;
  Station f;
  ClassicTester& t = f.open();
  startRun(d, "Petrov P.", "Physics");
  ASSERT_TRUE(t.s.running);
  write(fs::path(f.app.st.tempFolder) / "PIC.PNG", "media");
  for (int k : {int('X'), gui::key::Tab, gui::key::F4}) {
    std::vector<std::string> said;
    expectMessage(d, &said);
    ASSERT_TRUE(d.key(kWinTest, k, gui::key::Alt));
    ASSERT_EQ(said.size(), 1u) << k;
    EXPECT_EQ(said[0], S("Вы не закончили работу с тестом !"_w)) << k;
    EXPECT_TRUE(gui::findWindow(kWinTest)) << k;
  }
  // A close asked by the desktop takes the same road.
  std::vector<std::string> refused;
  expectMessage(d, &refused);
  ASSERT_TRUE(d.closeByUser(kWinTest));
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0], S("Вы не закончили работу с тестом !"_w));
  ASSERT_TRUE(gui::findWindow(kWinTest));
  EXPECT_TRUE(t.s.running);
  // The person stops the run.
  std::vector<std::string> stop;
  expectMessage(d, &stop, 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_FALSE(t.s.running);
  std::vector<std::string> said;
  expectMessage(d, &said);
  ASSERT_TRUE(d.key(kWinTest, 'X', gui::key::Alt));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], S("Тестирование завершено!"_w));
  EXPECT_FALSE(gui::findWindow(kWinTest));
  EXPECT_EQ(classicTester(f.app), nullptr);
  EXPECT_TRUE(fs::is_empty(f.app.st.tempFolder));
  EXPECT_TRUE(fs::exists(f.app.st.testsFolder + "a_phys.vrd")) << "the tests stay";
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

namespace {

// What a run that recorded nothing ends with.
std::string unrecordedRun() {
  return S("Итоги тестирования не записаны в таблицу результатов. Сообщите администратору."_w);
}

// A run of "Physics" by `person`, stopped by the person at once; the
// messages shown, from the Start on, are kept in `said`: as many as
// `messagesAtStart` at the start, then the question whether to stop, and
// `messagesAtEnd` after it. With `shot`, the screen is saved under that
// name while the first message of the start shows.
void stoppedRun(TestDriver& d, ClassicTester& t, const std::string& person, std::vector<std::string>& said,
                int messagesAtStart, int messagesAtEnd, const char* shot = nullptr) {
  said.clear();
  for (int i = 0; i < messagesAtStart; ++i) {
    d.answer("WinMsg", [&d, &said, shot, i](Window&) {
      said.push_back(d.read("WinMsg", "lblMess", "caption"));
      if (shot && i == 0) screenshot(shot);
    }, 2);
  }
  startRun(d, person, "Physics");
  ASSERT_TRUE(t.s.running);
  ASSERT_EQ(said.size(), static_cast<std::size_t>(messagesAtStart));
  expectMessage(d, &said, 1);  // "Вы хотите прервать тестирование ?": yes
  for (int i = 0; i < messagesAtEnd; ++i) expectMessage(d, &said);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_FALSE(t.s.running);
  ASSERT_EQ(said.size(), static_cast<std::size_t>(messagesAtStart + 1 + messagesAtEnd));
}

}  // namespace

// Two stations: another station (a process of its own) keeps both results
// tables to itself while this station's window opens and its first run
// starts; each is told, and the run ends telling it was not recorded. Once
// the other lets go, the next run opens the tables and is recorded whole.
TEST(ClassicRun, TablesHeldByAnotherStationAreTriedAgainAtEachStart) {
  TestDriver d;
  Station f;
  const std::string folder = f.app.st.appFolder;
  {
    dbf::Engine make;
    ASSERT_EQ(USESTD(make, folder), "");
  }
  velmora::testing_support::Station other([&](const std::function<void()>& ready) {
    dbf::Engine e;
    const bool held = e.open(folder + "/std.dvr", "", /*shared=*/false) && e.open(folder + "/tst.dvr", "", false);
    ready();
    return held ? 0 : 1;
  });
  ASSERT_TRUE(other.waitReady());
  std::vector<std::string> said;
  expectMessage(d, &said);
  ClassicTester& t = f.open();
  ASSERT_EQ(said, std::vector<std::string>{"STD-database is locked"});

  stoppedRun(d, t, "Orlov O.", said, 1, 1);
  EXPECT_EQ(said[0], "STD-database is locked") << "told again at the Start";
  EXPECT_EQ(said[2], unrecordedRun());

  EXPECT_EQ(other.join(), 0) << "the other station held both tables";
  stoppedRun(d, t, "Petrov P.", said, 0, 0);
  const auto runs = rows(folder + "/std.dvr", "FIO_");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].at("FIO_"), "Petrov P.");
  EXPECT_EQ(runs[0].at("TEST_END"), "0");
  EXPECT_FALSE(runs[0].at("ID_STD").empty());
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// A results table cut to nothing: told as damaged, naming the file, when
// the window opens and at each Start; each run ends telling it was not
// recorded, and the file is left as it is. Once the administrator removes
// it, the next Start makes the table anew and the run is recorded.
TEST(ClassicRun, AnEmptyResultsTableIsToldDamagedAtEachStart) {
  TestDriver d;
  Station f;
  const std::string folder = f.app.st.appFolder;
  const std::string file = folder + "/std.dvr";
  write(file, "");
  const std::string damaged = S("Таблица не открыта: "_w) + file + "\r\n" + S("Файл поврежден"_w);
  std::vector<std::string> said;
  expectMessage(d, &said);
  ClassicTester& t = f.open();
  ASSERT_EQ(said, std::vector<std::string>{damaged});
  for (const char* person : {"Orlov O.", "Sidorov S."}) {
    SCOPED_TRACE(person);
    stoppedRun(d, t, person, said, 1, 1, std::string(person) == "Orlov O." ? "damaged_table_start" : nullptr);
    EXPECT_EQ(said[0], damaged);
    EXPECT_EQ(said[2], unrecordedRun());
  }
  EXPECT_EQ(fs::file_size(file), 0u);

  fs::remove(file);
  stoppedRun(d, t, "Petrov P.", said, 0, 0);
  const auto runs = rows(file, "FIO_");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].at("FIO_"), "Petrov P.");
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// A name of 300 characters typed in the name box: the run ends without a
// message, its individual protocol written under the name cut to fit a
// file name (with its number) and holding the name whole.
TEST(ClassicRun, ALongTypedNameKeepsItsIndividualProtocol) {
  TestDriver d;
  Station f;
  std::string person;
  while (person.size() < 300) person += S("Жуковский-Ростовцев "_w);
  person = text::trimAll(person.substr(0, 300));
  ClassicTester& t = f.open();
  std::vector<std::string> said;
  stoppedRun(d, t, person, said, 0, 0);
  std::vector<fs::path> protocols;
  for (const auto& e : fs::directory_iterator(fs::path(f.app.st.documentsFolder) / "STD"))
    if (e.path().extension() == ".rtf") protocols.push_back(e.path());
  ASSERT_EQ(protocols.size(), 1u);
  EXPECT_EQ(protocols[0].filename().string(), text::toUtf8(results::personProtocolName(person, 1)));
  EXPECT_LE(protocols[0].filename().string().size(), results::kMostFileNameBytes);
  EXPECT_NE(velmora::testutil::diskFileBytes(protocols[0]).find("<FIO= " + results::rtfEscape(person) + ">"),
            std::string::npos);
  const auto runs = rows(f.app.st.appFolder + "/std.dvr", "FIO_");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].at("FIO_"), person.substr(0, 40)) << "the run row keeps what its field holds";
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}
