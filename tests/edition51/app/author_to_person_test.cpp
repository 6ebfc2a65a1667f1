// From an empty projects folder to a person's recorded answers: an author
// makes a project in the classic editor, writes its questions in the RTF
// question editor with a hint, a sound, a picture, a plan with its zone and
// a symbol, saves and builds it; a person then takes the built test in the
// testing windows of both editions on the same program folder and the
// answers are recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "edition51/app/editor_mode.h"
#include "edition51/app/classic_state.h"
#include "edition51/results/results_tables.h"
#include "edition51/testfiles/loaded_project.h"
#include "edition51/testfiles/project_tags.h"
#include "edition51/testing/tester_run.h"
#include "edition51/testing/tester_window.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/test_driver.h"
#include "platform/gui/window.h"
#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"
#include "platform/rtf/reader.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "edition61/testing/ui/fixture.h"

using namespace velmora;
using namespace velmora::text::literals;
using gui::TestDriver;
using velmora::edition61::kWinTest;
namespace vt = velmora::testing;
namespace rich = velmora::richedit;

namespace {

const fs::path kExamples = fs::path(VELMORA_SOURCE_DIR) / "dist" / "example";

richedit::RichEditBox& box() {
  return *gui::findControl("WinRTF", "EditRTF")->hostWidget()->findChild<richedit::RichEditBox*>();
}

// The box's text, each paragraph ending in one CR: its offsets are the
// box's caret positions.
std::string boxText() { return text::replaceAll(edition51::RTFTOTXT(box().saveRtf()), "\r\n", "\r"); }

// Replaces the first `from` after the text `after` as an author does: the
// text selected, the new text typed over it.
void overtype(const std::string& after, const std::string& from, const std::string& to) {
  const std::string shown = boxText();
  const std::size_t anchor = shown.find(after);
  ASSERT_NE(anchor, std::string::npos) << after << "\n" << shown;
  const std::size_t at = shown.find(from, anchor);
  ASSERT_NE(at, std::string::npos) << from << "\n" << shown;
  rich::setSelRange(box(), static_cast<int>(at), static_cast<int>(at + from.size()));
  rich::replaceSel(box(), to);
}

struct Author {
  TestDriver& d;
  // The next input form: fields set in order from Control_01, then saved.
  void form(std::vector<std::string> values) {
    d.answer("WinEdit", [this, values](gui::Window& w) {
      for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        w.control("Control_" + (n.size() < 2 ? "0" + n : n))->setValue(values[i]);
      }
      d.press("WinEdit", "BUTTON_1");
    });
  }
  // A new question at the end: section, type (1 choice, 2 typed, 7 plan),
  // points and its text.
  void question(int type, const std::string& points, const std::string& typed) {
    d.answer("WinEdit", [this, type, points, typed](gui::Window& w) {
      ASSERT_TRUE(d.choose("WinEdit", "Control_01", 1));
      ASSERT_TRUE(d.choose("WinEdit", "Control_02", type));
      w.control("Control_03")->setValue(points);
      w.control("Control_04")->setValue(typed);
      d.press("WinEdit", "BUTTON_1");
    });
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItQue"));
  }
};

}  // namespace

TEST(ClassicAuthorToPerson, ProjectMadeEditedBuiltAndTaken) {
  TestDriver d;
  Author author{d};
  ProgramFolder f;
  frame::Settings set = f.settings();
  set.Q_AUTO = true;
  set.T_REP = 1;
  f.settings(set);
  f.roster({{"G001", S("Группа 1"_w)}}, {{"G001", S("Петров П."_w)}});

  // The classic station on the same program folder, with an empty
  // projects folder.
  edition51::ClassicState st;
  fs::create_directories(f.root / "work5");
  edition51::setClassicFolders(st, (f.root / "Velmora5").string(), (f.root / "work5").string());
  st.webAddress = "https://velmora.example/";
  st.screenWidth = 1280;
  st.screenHeight = 1024;
  fs::create_directories(st.projectsFolder);
  ASSERT_EQ(st.testsFolder, f.tests());
  const edition51::editor::EditorContext ctx = edition51::classicEditorContext(st);
  auto session = edition51::editor::openEditor(ctx);
  ASSERT_TRUE(session->browser->waitForPage());
  EXPECT_EQ(d.read("WinGen", "Grid1", "rowcount"), "0");

  // A new project: one section, no questions yet.
  author.form({S("Природа"_w), S("Три вопроса"_w), "1", "0", "-", "nature"});
  ASSERT_TRUE(d.press("WinGen", "tbar1"));
  ASSERT_TRUE(fs::exists(st.projectsFolder + "nature.RTF"));
  EXPECT_EQ(d.read("WinGen", "lblTema1", "caption"), S("Природа"_w));
  EXPECT_EQ(d.read("WinGen", "Grid1", "rowcount"), "0");

  // The question editor, opened from the tool bar on the new project.
  bool edited = false;
  d.answer("WinRTF", [&](gui::Window&) {
    edited = true;
    author.question(1, "2", "Which are metals?");
    author.question(2, "3", S("Столица Франции?"_w));
    author.question(7, "1", "Where is the lake?");
    // A hint into question 1.
    author.form({"1", "Iron is one"});
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItHint"));
    // A sound into question 2.
    d.answer("WinWave", [&](gui::Window& w) {
      d.answerFile((kExamples / "sound.wav").string());
      d.press("WinWave", "btnFP");
      w.control("txtNQue")->setValue("2");
      d.press("WinWave", "But1");
    });
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItWave"));
    // A picture after question 1's text.
    const std::size_t caret = boxText().find("metals?") + 7;
    rich::setSelRange(box(), static_cast<int>(caret), static_cast<int>(caret));
    d.answer("WinPictQ", [&](gui::Window&) {
      d.answerFile((kExamples / "picture.png").string());
      d.press("WinPictQ", "btnFP");
      d.press("WinPictQ", "But1");
    });
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItPict"));
    // A plan into question 3, its zone marked in the plan window.
    author.form({"3", (kExamples / "plan.gif").string()});
    d.answer("WinZona", [&](gui::Window& z) {
      gui::Window& plan = *gui::findWindow("WinPlan");
      z.move(plan.x() + 40, plan.y() + 30);
      z.resize(60, 50);
      d.chooseMenu("WinZona", "Zona2");
    });
    d.answer("WinPlan", [&](gui::Window&) { d.advance(1000); }, 7);
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItPlan"));
    // A symbol (alpha) before question 1's question mark.
    const std::size_t mark = boxText().find("metals?") + 6;
    rich::setSelRange(box(), static_cast<int>(mark), static_cast<int>(mark));
    d.answer("WinSymbol", [&](gui::Window&) { ASSERT_TRUE(d.press("WinSymbol", "ChrS_97")); });
    ASSERT_TRUE(d.chooseMenu("WinRTF", "ItSymbol"));
    // The answer keys (question 1's, then question 2's), the section's
    // question count and the grading rule, typed in.
    overtype("[SECTION]", ":0:0:0", ":3:0:0");
    overtype("[QUE]", "000000000", "0101");
    overtype("[QUE]", "  * * * * * * * * * *  ", S(" Париж "_w));
    overtype("[RESULT]", "[RESULT] ", S("[RESULT] PROC:90=Отлично:1=Плохо "_w));
    ASSERT_TRUE(d.press("WinRTF", "Btn_Save"));
    ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
  }, 0);
  ASSERT_TRUE(d.press("WinGen", "tbar2"));
  ASSERT_TRUE(edited);
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
  EXPECT_FALSE(gui::isWindowDefined("WinRTF"));

  // Saved: the editor window shows the project as saved.
  ASSERT_TRUE(session->browser->waitForPage());
  EXPECT_EQ(d.read("WinGen", "Grid1", "rowcount"), "3");
  EXPECT_EQ(d.read("WinGen", "lblTema3", "forecolor"), "0,0,0");  // three questions, section total three
  const edition51::LoadedProject saved = edition51::loadProject(st.projectsFolder + "nature.RTF", st.texts);
  ASSERT_EQ(saved.questions.size(), 3u);
  EXPECT_EQ(saved.questions[0].detail, "0101:2:1");
  EXPECT_EQ(saved.questions[1].detail, S("S Париж :3:1"_w));
  EXPECT_EQ(saved.questions[2].detail, "P 40 30 60 50:1:1");
  const std::string q1 = edition51::RTFTOTXT(saved.head + saved.questions[0].rtf + "}");
  EXPECT_NE(q1.find("[HINT]"), std::string::npos) << q1;
  EXPECT_NE(q1.find("picture.png"), std::string::npos) << q1;
  EXPECT_NE(edition51::RTFTOTXT(saved.head + saved.questions[1].rtf + "}").find("[WAVE] sound.wav [WAVE]"),
            std::string::npos);
  EXPECT_NE(edition51::RTFTOTXT(saved.head + saved.questions[2].rtf + "}").find("[PLAN] plan.gif [PLAN]"),
            std::string::npos);
  // The symbol is the letter "a" in the Symbol face, followed by a blank.
  bool symbol = false;
  const rtf::Document q1doc = rtf::read(saved.head + saved.questions[0].rtf + "}");
  for (const rtf::Piece& p : q1doc.pieces)
    if (p.kind == rtf::Piece::Kind::Text && p.text == "a")
      if (const rtf::Font* font = q1doc.font(p.chars.font)) symbol = symbol || font->name == "Symbol";
  EXPECT_TRUE(symbol) << saved.questions[0].rtf;
  for (const char* media : {"sound.wav", "picture.png", "plan.gif"})
    EXPECT_TRUE(fs::exists(st.projectsFolder + "nature/" + media)) << media;

  // Built into the program folder's tests.
  ASSERT_TRUE(d.press("WinGen", "tbar7"));
  ASSERT_TRUE(fs::exists(f.tests() + "nature.vrd"));
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
  session.reset();

  // The person takes it.
  edition61::TestingWindow& w = openTester(f);
  ASSERT_EQ(w.s.testTitles, std::vector<std::string>{S("Природа"_w)});
  choose(d, S("Петров П."_w), 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_TRUE(w.s.running) << (d.faults().empty() ? "" : d.faults().front());
  openQuestion(d, 1);
  // 1: the picture and the symbol reach the page, the hint is offered.
  const std::string page1 = edition61::pageText(w);
  EXPECT_NE(page1.find("Which are metalsa ?"), std::string::npos) << page1;
  EXPECT_TRUE(fs::exists(fs::path(w.st.tempFolder) / "PICTURE.PNG"));
  ASSERT_TRUE(d.press(kWinTest, "LOt2"));
  ASSERT_TRUE(d.press(kWinTest, "LOt4"));
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  // 2: typed, in any letter case; its sound can be played.
  EXPECT_NE(edition61::pageText(w).find(S("Столица Франции?"_w)), std::string::npos) << edition61::pageText(w);
  ASSERT_TRUE(d.type(kWinTest, "txtDV", S("париж"_w)));
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  // 3: the marker placed inside the zone.
  ASSERT_TRUE(w.ctl("twinPlan").enabled());
  d.answer("WinPlan", [&](gui::Window&) { edition61::SETPLANZONA(w, 60, 50); }, 1);
  ASSERT_TRUE(d.press(kWinTest, "twinPlan"));
  d.answer("WinMsg", [](gui::Window&) {}, 2);
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();

  EXPECT_FALSE(w.s.running);
  auto runs = f.rows("test1");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["FIO_"], S("Петров П."_w));
  EXPECT_EQ(runs[0]["TEST_FILE"], "NATURE.VRD");
  EXPECT_EQ(runs[0]["QUE_SEL"], "3");
  EXPECT_EQ(runs[0]["OT_T"], "3");
  EXPECT_EQ(runs[0]["OT_F"], "0");
  EXPECT_EQ(runs[0]["REZULT_"], S("Отлично"_w));
  auto answers = f.rows("test2");
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0]["OT_FAKT"], "0101");
  EXPECT_EQ(answers[1]["OT_FAKT"], S("ПАРИЖ"_w));

  // The same test in this edition's own testing window on the same folder,
  // its questions answered in whatever order the list shows them.
  gui::findWindow(kWinTest)->release();
  edition51::ClassicApp app;
  app.st = st;
  app.st.resultsKey = "k7Q";
  app.st.settings.recordResults = 1;
  edition51::ClassicTester& t = edition51::openClassicTester(app, edition51::classicRunSeams());
  ASSERT_TRUE(d.type(kWinTest, "cboFio", S("Сидоров С."_w)));
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", S("Природа"_w)));
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_TRUE(t.s.running) << (d.faults().empty() ? "" : d.faults().front());
  for (int row = 1; row <= 3 && t.s.running; ++row) {
    ASSERT_TRUE(d.choose(kWinTest, "Grid1", row));
    ASSERT_TRUE(d.dblclick(kWinTest, "Grid1"));
    const std::string page = t.browser->bodyInnerText().value_or("");
    if (page.find("metals") != std::string::npos) {
      ASSERT_TRUE(d.press(kWinTest, "LOt2"));
      ASSERT_TRUE(d.press(kWinTest, "LOt4"));
    } else if (page.find(S("Франции"_w)) != std::string::npos) {
      ASSERT_TRUE(d.type(kWinTest, "txtDV", S("париж"_w)));
    } else {
      ASSERT_NE(page.find("lake"), std::string::npos) << page;
      d.answer("WinPlan", [&](gui::Window&) { edition51::SETPLANZONA(t, 60, 50); }, 1);
      ASSERT_TRUE(d.press(kWinTest, "twinPlan"));
    }
    if (row == 3) d.answer("WinMsg", [](gui::Window&) {}, 2);  // every question answered
    ASSERT_TRUE(d.press(kWinTest, "OtR"));
  }
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
  EXPECT_FALSE(t.s.running);
  dbf::Engine e;
  dbf::Table* std5 = e.open(app.st.appFolder + "/std.dvr", "R", true, true);
  ASSERT_TRUE(std5);
  std5->top();
  ASSERT_FALSE(std5->eof());
  EXPECT_EQ(edition51::scrambleResult(text::trimRight(std5->get("FIO_")), "k7Q"), S("Сидоров С."_w));
  EXPECT_EQ(text::trimAll(std5->get("TEST_END")), "2");
  EXPECT_EQ(text::trimAll(std5->get("OT_T")), "3");
  EXPECT_EQ(text::trimAll(std5->get("OT_F")), "0");
}
