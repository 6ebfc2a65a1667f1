// The testing window's hard edges: the minute timer firing while a box of
// testing mode is open (a run ends once, and no caller goes on with an
// ended run), media entries with folder parts, names with mark-up on the
// result page, the section chooser, leaving during a run, the countdown.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QTimer>
#include <cerrno>
#include <fstream>

#include "core/frame/table_lock.h"
#include "platform/gui/control_properties.h"
#include "platform/gui/sound.h"
#include "platform/gui/test_driver.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "edition61/results/other_station.h"
#include "core/testfiles/container.h"
#include "edition61/testing/ui/fixture.h"

namespace {


// A one-minute test of two typed-text questions, started by "Smith".
edition61::TestingWindow& startTimed(ProgramFolder& f, gui::TestDriver& d, int qRep = 1) {
  frame::Settings set = f.settings();
  set.Q_REP = qRep;
  set.T_TIME = true;
  f.settings(set);
  f.writeTest("TIMED.vrd", sampleTest("Timed", {{1, 1, 1, "1", 'S', "A", "", ""}, {2, 1, 2, "1", 'S', "B", "", ""}}, 1));
  edition61::TestingWindow& w = openTester(f);
  choose(d, "Smith", 1);
  EXPECT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_TRUE(w.s.running);
  return w;
}

// The box's text, and the minute passing while it is open.
std::function<void(gui::Window&)> timeRunsOut(gui::TestDriver& d, std::string expected) {
  return [&d, expected](gui::Window& box) {
    EXPECT_EQ(gui::property(*box.control("lblMess"), "caption"), expected);
    d.advance(60000);
  };
}

void expectEndedOnceByTime(ProgramFolder& f, gui::TestDriver& d, edition61::TestingWindow& w) {
  EXPECT_FALSE(w.s.running);
  EXPECT_EQ(w.runner->runsEnded(), 1);
  EXPECT_EQ(d.pendingAnswers(), 0u);
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
  auto runs = f.rows("test1");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["TEST_END"], "2");
  EXPECT_FALSE(d.press(kWinTest, "OtR")) << "no question is open after the end";
}

}  // namespace

TEST(TestingFaults, TimeRunningOutUnderAnyBoxEndsTheRunOnce) {
  struct Case {
    const char* what;
    int qRep;
    std::function<void(gui::TestDriver&, edition61::TestingWindow&)> act;
  };
  const std::vector<Case> cases = {
      {"empty answer refused", 1,
       [](gui::TestDriver& d, edition61::TestingWindow&) {
         openQuestion(d, 1);
         d.answer("WinMsg", timeRunsOut(d, S("Вы не ввели ответ !"_w)), 2);
         d.answer("WinMsg", 2);  // "Ваше время вышло !"
         ASSERT_TRUE(d.press(kWinTest, "OtR"));
       }},
      {"stop asked, then confirmed", 1,
       [](gui::TestDriver& d, edition61::TestingWindow&) {
         d.answer("WinMsg", timeRunsOut(d, S("Вы хотите прервать тестирование ?"_w)), 1);
         d.answer("WinMsg", 2);
         ASSERT_TRUE(d.press(kWinTest, "Start"));
       }},
      {"attempts left, then stop chosen", 2,
       [](gui::TestDriver& d, edition61::TestingWindow&) {
         for (int row : {1, 2}) {
           openQuestion(d, row);
           ASSERT_TRUE(d.type(kWinTest, "txtDV", "x"));
           if (row == 2) {
             d.answer("WinMsg",
                      timeRunsOut(d, S("На все вопросы даны ответы"_w) + "\r\n" + S("Есть еще попытки"_w)), 2);
             d.answer("WinMsg", 2);
           }
           ASSERT_TRUE(d.press(kWinTest, "OtR"));
         }
       }},
      {"attempts left, then answering chosen", 2,
       [](gui::TestDriver& d, edition61::TestingWindow& w) {
         frame::Settings set = w.settings();
         for (int row : {1, 2}) {
           openQuestion(d, row);
           ASSERT_TRUE(d.type(kWinTest, "txtDV", "x"));
           if (row == 2) {
             d.answer("WinMsg", timeRunsOut(d, S("На все вопросы даны ответы"_w) + "\r\n" +
                                                  S("Есть еще попытки"_w)), 1);
             d.answer("WinMsg", 2);
           }
           ASSERT_TRUE(d.press(kWinTest, "OtR"));
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder f;
    gui::TestDriver d;
    edition61::TestingWindow& w = startTimed(f, d, c.qRep);
    c.act(d, w);
    expectEndedOnceByTime(f, d, w);
  }
}

TEST(TestingFaults, TimeRunningOutClosesThePlanWindow) {
  ProgramFolder f;
  frame::Settings set = f.settings();
  set.T_TIME = true;
  f.settings(set);
  writePicture(f.root / "plan.png", 120, 80);
  tf::WorkingTest t = sampleTest("Plan", {{1, 1, 1, "1", 'P', "0 0 50 50", "", "plan.png"}}, 1);
  t.media = {(f.root / "plan.png").string()};
  f.writeTest("PLAN.vrd", t);
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  choose(d, "Smith", 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  openQuestion(d, 1);
  d.answer("WinPlan", [&](gui::Window&) {
    edition61::SETPLANZONA(w, 20, 20);
    d.advance(60000);
  }, 1);
  d.answer("WinMsg", 2);
  ASSERT_TRUE(d.press(kWinTest, "twinPlan"));
  EXPECT_FALSE(gui::findWindow("WinPlan"));
  EXPECT_FALSE(w.has("lblPla"));
  expectEndedOnceByTime(f, d, w);
}

TEST(TestingFaults, MinuteCountdownEndsTheRunAtZero) {
  ProgramFolder f;
  f.writeTest("T.vrd", sampleTest("Two minutes", {{1, 1, 1, "1", 'S', "A", "", ""}}, 2));
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  choose(d, "Smith", 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_EQ(d.read(kWinTest, "lblTT", "caption"), "002");
  d.advance(60000);
  EXPECT_EQ(d.read(kWinTest, "lblTT", "caption"), "001");
  EXPECT_TRUE(w.s.running);
  d.answer("WinMsg", [](gui::Window& box) {
    EXPECT_EQ(gui::property(*box.control("lblMess"), "caption"), S("Ваше время вышло !"_w));
  }, 2);
  d.advance(60000);
  EXPECT_FALSE(w.s.running);
  EXPECT_EQ(d.read(kWinTest, "lblTT", "caption"), "000");
  EXPECT_EQ(f.rows("test1").at(0)["TEST_END"], "2");
  EXPECT_EQ(f.rows("test1").at(0)["OT_N"], "1");
  EXPECT_TRUE(f.rows("test2").empty());
}

TEST(TestingFaults, MediaWithFolderPartsAreNeitherExtractedNorPlayed) {
  ProgramFolder f;
  tf::WorkingTest t = sampleTest("Media", {{1, 1, 1, "1", 'S', "A", "../escape.wav", ""}});
  f.writeTest("M.vrd", t);
  // The same test with an entry whose name climbs out of the working folder.
  const std::string path = f.tests() + "M.vrd";
  const std::string testd = tf::STRFROMARH(path, "testd", false);
  const std::string testc = tf::STRFROMARH(path, "testc", false);
  const std::string comment = tf::FILEFROMARH(path);
  auto item = [](std::string name, std::string data) { return "~" + text::padRight(name, 19) + data; };
  // (the writer refuses such names: the entry is renamed in the file's bytes)
  ASSERT_EQ(tf::CREATEARHFILE(path, {item("ab_escape.wav", "RIFF"), item("testd", testd), item("testc", testc)},
                              false, comment).code,
             0);
  {
    std::fstream io(text::toUtf8(path), std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(io), {}};
    std::size_t at = bytes.find("ab_escape.wav");
    ASSERT_NE(at, std::string::npos);
    io.seekp(static_cast<std::streamoff>(at));
    io.write("../escape.wav", 13);
  }
  ASSERT_EQ(tf::LISTFILEARH(path), (std::vector<std::string>{"../escape.wav", "testd", "testc"}));
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  choose(d, "Smith", 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_TRUE(w.s.running);
  EXPECT_FALSE(fs::exists(f.root / "escape.wav"));
  openQuestion(d, 1);
  EXPECT_TRUE(w.runner->questionOpen());
  EXPECT_FALSE(w.ctl("twinSound").enabled());
}

// A station without the media backend's plugins (hidden from GStreamer here,
// before anything in this program starts it): the sound question's button
// plays nothing, and the run goes on to its end.
TEST(TestingFaults, SoundQuestionGoesOnWithoutMediaBackend) {
  ProgramFolder f;
  const fs::path none = f.root / "no-media-plugins";
  fs::create_directories(none);
  setenv("GST_PLUGIN_SYSTEM_PATH_1_0", none.c_str(), 1);
  setenv("GST_PLUGIN_PATH_1_0", none.c_str(), 1);
  setenv("GST_REGISTRY_1_0", (f.root / "media-registry.bin").c_str(), 1);
  fs::copy_file(VELMORA_SOURCE_DIR "/tests/data/sound/tone.wav", f.root / "tone.wav");
  tf::WorkingTest t = sampleTest("Sound", {{1, 1, 1, "1", 'S', "A", "tone.wav", ""}});
  t.media = {(f.root / "tone.wav").string()};
  f.writeTest("SND.vrd", t);
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  choose(d, "Smith", 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  openQuestion(d, 1);
  ASSERT_TRUE(w.ctl("twinSound").enabled());
  ASSERT_TRUE(d.press(kWinTest, "twinSound"));
  EXPECT_FALSE(gui::soundPlaying());
  ASSERT_TRUE(d.type(kWinTest, "txtDV", "A"));
  d.answer("WinMsg", 2);
  ASSERT_TRUE(d.press(kWinTest, "OtR"));
  EXPECT_FALSE(w.s.running);
  EXPECT_EQ(w.runner->runsEnded(), 1);
  // ended with every question answered, the one answer right
  EXPECT_EQ(f.rows("test1").at(0)["TEST_END"], "3");
  EXPECT_EQ(f.rows("test1").at(0)["OT_T"], "1");
}

TEST(TestingFaults, NameAndTitleWithMarkupShowAsText) {
  ProgramFolder f;
  f.writeTest("H.vrd", sampleTest("<i>Title</i> & more", {{1, 1, 1, "1", 'S', "A", "", ""}}));
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  choose(d, "<b>Smith</b>", 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  d.answer("WinMsg", 1);  // stop the run: "Да"
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_FALSE(w.s.running);
  EXPECT_NE(w.resultPage.find("&lt;b&gt;Smith&lt;/b&gt;"), std::string::npos) << w.resultPage;
  EXPECT_NE(w.resultPage.find("&lt;i&gt;Title&lt;/i&gt; &amp; more"), std::string::npos);
  const std::string shown = edition61::pageText(w);
  EXPECT_NE(shown.find("<b>Smith</b>"), std::string::npos) << shown;
  EXPECT_EQ(f.rows("test1").at(0)["TEST_END"], "1");
}

TEST(TestingFaults, LeavingIsRefusedDuringARunAndEmptiesTheWorkingFolderAfter) {
  ProgramFolder f;
  f.writeTest("A.vrd", sampleTest("A", {{1, 1, 1, "1", 'S', "A", "", ""}}));
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  choose(d, "Smith", 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_TRUE(fs::exists(f.root / "work" / "A.vrd"));
  d.answer("WinMsg", [](gui::Window& box) {
    EXPECT_EQ(gui::property(*box.control("lblMess"), "caption"), S("Вы не закончили работу с тестом !"_w));
  }, 2);
  ASSERT_TRUE(d.key(kWinTest, 'X', gui::key::Alt));
  EXPECT_TRUE(w.s.running);
  EXPECT_TRUE(gui::findWindow(kWinTest));
  d.answer("WinMsg", 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  d.answer("WinMsg", 2);  // "Тестирование завершено!"
  ASSERT_TRUE(d.press(kWinTest, "btnCancel"));
  EXPECT_FALSE(gui::findWindow(kWinTest));
  EXPECT_FALSE(fs::exists(f.root / "work" / "A.vrd"));
  EXPECT_EQ(edition61::testingWindow(f.st), nullptr);
  EXPECT_TRUE(d.faults().empty());
}

// The page write waits in the event loop, where the person's Alt+X may leave
// the window once the run is over: the write stops instead of reaching for
// the page view that went with the window.
TEST(TestingFaults, LeavingWhileAPageIsWrittenStopsTheWrite) {
  ProgramFolder f;
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  EXPECT_EQ(edition61::testingWindow(f.st), &w);
  ASSERT_TRUE(w.browser);
  ASSERT_TRUE(edition61::setPageBody(w, "<p>before</p>"));
  d.answer("WinMsg", 2);  // "Тестирование завершено!"
  QTimer::singleShot(0, [&d] { EXPECT_TRUE(d.key(kWinTest, 'X', gui::key::Alt)); });
  EXPECT_FALSE(edition61::setPageBody(w, "<p>result</p>"));
  EXPECT_FALSE(gui::findWindow(kWinTest));
  EXPECT_EQ(edition61::testingWindow(f.st), nullptr);
  EXPECT_EQ(d.pendingAnswers(), 0u);
  EXPECT_TRUE(d.faults().empty());
}

// Each program context owns its own testing window state.
TEST(TestingFaults, TheOpenTestingWindowBelongsToItsProgram) {
  ProgramFolder f, other;
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  EXPECT_EQ(edition61::testingWindow(f.st), &w);
  EXPECT_EQ(edition61::testingWindow(other.st), nullptr);
  EXPECT_EQ(f.st.testing.get(), &w);
  EXPECT_EQ(other.st.testing.get(), nullptr);
}

TEST(TestingFaults, SectionChooserTakesTheMarkedSections) {
  ProgramFolder f;
  frame::Settings set = f.settings();
  set.T_SECT = true;
  f.settings(set);
  tf::WorkingTest t = sampleTest("Sections", {{1, 1, 1, "1", 'S', "A", "", ""}, {2, 2, 1, "1", 'S', "B", "", ""},
                                              {3, 3, 1, "1", 'S', "C", "", ""}});
  t.comment.sections = {{1, "One", 1, 0, 5}, {2, "Two", 1, 0, 7}, {3, "Three", 1, 0, 11}};
  f.writeTest("S.vrd", t);
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  ASSERT_TRUE(d.type(kWinTest, "cboFio", "Smith"));
  d.answer("WinSect", [&](gui::Window&) {
    for (int row : {1, 3}) {
      ASSERT_TRUE(d.choose("WinSect", "Grid1", row));
      ASSERT_TRUE(d.dblclick("WinSect", "Grid1"));
    }
  }, 1);
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 1));
  EXPECT_EQ(d.read(kWinTest, "lblTema", "caption"), S("Sections (Раздел: 1 3 )"_w));
  EXPECT_EQ(w.s.minutesAllowed, 16);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  EXPECT_EQ(w.s.questionCount, 2);
  EXPECT_EQ(w.listRows.size(), 2u);
}

TEST(TestingFaults, AnEndThatCannotBeWrittenIsToldNamingTheRun) {
  ProgramFolder f;
  gui::TestDriver d;
  edition61::TestingWindow& w = startTimed(f, d);
  const std::string runId = w.results.runId;
  ASSERT_FALSE(runId.empty());
  // another station holds the run's row while the run ends; its waits pass at once
  OtherStation holder((f.root / "WRK" / "test1.dbf").string(), w.results.runRecord);
  ASSERT_TRUE(holder.holding());
  auto& services = w.results.locks;
  const auto keep = services.pause;
  services.pause = [](std::chrono::milliseconds) {};
  std::vector<std::string> shown;
  const auto record = [&](gui::Window& box) { shown.push_back(gui::property(*box.control("lblMess"), "caption")); };
  d.answer("WinMsg", 1);  // "Вы хотите прервать тестирование ?"
  d.answer("WinMsg", record);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  services.pause = keep;
  EXPECT_FALSE(w.s.running);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(runId), std::string::npos) << text::toUtf8(shown[0]);
  EXPECT_EQ(f.rows("test1").at(0)["TEST_END"], "");
}

// A results row that another station keeps locked beyond the wait is told
// once in the run, with the message of an unwritten end: the run's row
// held (no answer row can follow it), or the answers table held (every
// answer row lost). A run whose own row was not written is told so again
// at its end, so that it never ends as if it were recorded. Each run
// tells its own.
TEST(TestingFaults, ARowThatCannotBeWrittenIsToldOncePerRunAndARunWithoutItsRowAtItsEnd) {
  struct Case {
    const char* held;  // in WRK
    bool namesRun;     // the run got its row, so the message names it
  } cases[] = {{"test1.dbf", false}, {"test2.dbf", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    ProgramFolder f;
    gui::TestDriver d;
    f.writeTest("TWO.vrd", sampleTest("Two", {{1, 1, 1, "1", 'S', "A", "", ""}, {2, 1, 2, "1", 'S', "B", "", ""}}));
    edition61::TestingWindow& w = openTester(f);
    // The waits pass at once; the stop box at each wait that failed is not this row's message.
    w.results.locks.pause = [](std::chrono::milliseconds) {};
    int stopBoxes = 0;
    w.results.locks.stop = [&](std::string_view, std::string_view) { ++stopBoxes; };
    OtherStation holder((f.root / "WRK" / c.held).string());
    ASSERT_TRUE(holder.holding());
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE(run);
      std::vector<std::string> shown;
      const auto record = [&](gui::Window& box) { shown.push_back(gui::property(*box.control("lblMess"), "caption")); };
      d.answer("WinMsg", record);
      d.answer("WinMsg", 2);  // "На все вопросы даны ответы"
      if (!c.namesRun) d.answer("WinMsg", record);  // the end of a run without its row
      choose(d, "Smith", 1);
      ASSERT_TRUE(d.press(kWinTest, "Start"));
      ASSERT_TRUE(w.s.running);
      for (int row : {1, 2}) {
        openQuestion(d, row);
        ASSERT_TRUE(d.type(kWinTest, "txtDV", "A"));
        ASSERT_TRUE(d.press(kWinTest, "OtR"));
      }
      EXPECT_FALSE(w.s.running);
      EXPECT_TRUE(d.faults().empty()) << d.faults().front();
      ASSERT_EQ(shown.size(), c.namesRun ? 1u : 2u);
      for (const std::string& message : shown)
        EXPECT_EQ(message.rfind(S("Итоги тестирования не записаны в таблицу результатов"_w), 0), 0u)
            << text::toUtf8(message);
      EXPECT_EQ(!w.results.runId.empty() && shown[0].find(w.results.runId) != std::string::npos, c.namesRun)
          << text::toUtf8(shown[0]);
    }
    EXPECT_EQ(stopBoxes, c.namesRun ? 4 : 2) << "one at each row's wait";
    EXPECT_EQ(f.rows("test2").size(), 0u);
  }
}

// A shared table that cannot be opened keeps testing mode closed, and the
// failure says which table and why in the program's words: the table
// engine's code and errno, and the message the stop box shows. What stands
// at a table's name in its place (a link) is named in words, never as a
// number.
TEST(TestingFaults, ATableThatCannotBeOpenedIsToldNamingItAndWhy) {
  enum How { Removed, Damaged, HeldElsewhere, Unreadable, Linked };
  struct Case {
    const char* file;  // in WRK
    How how;
    dbf::DbfCode code;
    int error;  // the errno of the system call that failed
    std::string reason;
  } cases[] = {
      {"GRP.dbf", Removed, dbf::DbfCode::NotFound, ENOENT, S("Файл не найден"_w)},
      {"STD.dbf", Damaged, dbf::DbfCode::Damaged, 0, S("Файл поврежден"_w)},
      {"TSTDAY.dbf", HeldElsewhere, dbf::DbfCode::InUse, 0, std::string(frame::tableBusyText())},
      {"TPTL.dbf", Unreadable, dbf::DbfCode::NotOpened, EACCES, S("Нет доступа к файлу"_w)},
      {"test2.dbf", Removed, dbf::DbfCode::NotFound, ENOENT, S("Файл не найден"_w)},
      {"test1.dbf", Damaged, dbf::DbfCode::Damaged, 0, S("Файл поврежден"_w)},
      {"TSTDAY.dbf", Linked, dbf::DbfCode::NotOpened, ELOOP, S("Недопустимая символическая ссылка: "_w)},
  };
  for (const Case& c : cases) {
    if (c.how == Unreadable && ::geteuid() == 0) continue;  // root reads any file
    SCOPED_TRACE(c.file);
    ProgramFolder f;
    gui::TestDriver d;
    const fs::path file = f.root / "WRK" / c.file;
    dbf::Engine other;  // another station's program
    switch (c.how) {
      case Removed: fs::remove(file); break;
      case Damaged: std::ofstream(file, std::ios::binary | std::ios::trunc) << "no table"; break;
      case HeldElsewhere: ASSERT_TRUE(other.open(file.string(), "", /*shared=*/false)); break;
      case Unreadable: fs::permissions(file, fs::perms::none); break;
      case Linked:
        fs::rename(file, f.root / "elsewhere.dbf");
        fs::create_symlink(f.root / "elsewhere.dbf", file);
        break;
    }
    edition61::TestingWindow* w = nullptr;
    const sys::Status opened = edition61::openTesting(f.st, w);
    EXPECT_TRUE(opened.is(c.code)) << opened.code << " " << opened.text;
    EXPECT_EQ(opened.error, c.error);
    const std::string named = c.how == Linked ? f.st.workFolder + c.file : "";
    EXPECT_EQ(opened.text, S("Таблица не открыта: "_w) + f.st.workFolder + c.file + "\r\n" + c.reason + named);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(edition61::testingWindow(f.st), nullptr);
  }
}

// A click on a position the question does not show, or one naming no
// position, ticks nothing; a shown position ticks and unticks.
TEST(TestingFaults, ChoiceClicksOnHiddenOrUnnamedPositionsTickNothing) {
  ProgramFolder f;
  f.writeTest("CHOICE.vrd", sampleTest("Choice", {{1, 1, 1, "1", ' ', "010", "", ""}}));
  gui::TestDriver d;
  edition61::TestingWindow& w = openTester(f);
  choose(d, "Smith", 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_TRUE(w.s.running);
  openQuestion(d, 1);
  ASSERT_TRUE(w.ctl("LOt3").visible());
  ASSERT_FALSE(w.ctl("LOt4").visible());
  for (const char* name : {"LOt4", "LOt9", "", "LOt0"}) {
    edition61::CLICKBUTOT(w, name);
    EXPECT_EQ(w.s.choiceMarks, "000000000") << '"' << name << '"';
  }
  edition61::CLICKBUTOT(w, "LOt2");
  EXPECT_EQ(w.s.choiceMarks, "010000000");
  edition61::CLICKBUTOT(w, "LOt2");
  EXPECT_EQ(w.s.choiceMarks, "000000000");
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}
