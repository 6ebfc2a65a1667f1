// The editor mode of Velmora5 from the launcher: the password prompt, then
// the editor window on the program's projects folder; its build button makes
// the working test file in TESTS and shows the build log in the window's
// browser; its open button takes the question editor to the chosen question.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <fstream>

#include "edition51/app/editor_mode.h"
#include "edition51/testing/tester_window.h"
#include "edition51/ui/fixture.h"
#include "platform/gui/test_driver.h"
#include "platform/gui/window.h"
#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "screen_shot.h"

namespace {

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string projectRtf(const std::string& title) {
  return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\pard "
         "[HEADER] " + title + " [HEADER]\\par [DESCR] About the test \\par [DESCR]\\par "
         "[SECTION]\\par 1:First part:2:0:0\\par [SECTION]\\par [RESULT] PROC:90=5:50=3 [RESULT]\\par "
         "[QUE] Which is right?\\par [DETAIL] 0100:1:1 [DETAIL]\\par [QUE]\\par "
         "[QUE] The capital?\\par [DETAIL] S Moscow:2:1 [DETAIL]\\par [QUE]\\par }";
}

web::Browser* editorBrowser() {
  Window* w = gui::findWindow("WinGen");
  return w ? w->control("Browser")->hostWidget()->findChild<web::Browser*>() : nullptr;
}

// The page shown in the editor's browser once loaded: its address, then its text.
std::string pageText() {
  web::Browser* b = editorBrowser();
  if (!b) return "no browser";
  if (!b->waitForPage()) return "not loaded";
  return b->url().toString().toStdString() + "\n" + b->bodyInnerText().value_or("");
}

struct Program : edition51::testing::ClassicFolder {
  std::vector<std::string> boxes;
  Program() {
    fs::create_directories(app.st.projectsFolder);
    fs::create_directories(app.st.testsFolder);
    write(app.st.projectsFolder + "phys.rtf", projectRtf("Physics"));
    app.modes.editor = [this] { runClassicEditor(app); };
    setPassword("abc");
  }
  std::string testFile() const { return app.st.testsFolder + "phys.vrd"; }
  std::string log() const { return app.st.appFolder + "/projectlog.html"; }
  // The password prompt answered with the right password.
  void password(TestDriver& d) {
    d.answer("WinEdit", [&d](Window&) {
      d.type("WinEdit", "Control_01", "abc");
      d.press("WinEdit", "BUTTON_1");
    }, 0);
  }
  // The editor opened from the launcher after the password, `inEditor` run
  // in it, and the launcher left as it ends; nothing went wrong meanwhile.
  void runEditor(TestDriver& d, const std::function<void()>& inEditor) {
    bool editorShown = false;
    buildClassicLauncher(app);
    d.answer("WinSpl", [&](Window&) {
      password(d);
      d.answer("WinGen", [&](Window&) {
        editorShown = true;
        inEditor();
      }, 0);
      d.press("WinSpl", "btnGen");
    }, 0);
    runClassicLauncher(app);
    EXPECT_TRUE(editorShown);
    EXPECT_TRUE(d.faults().empty()) << (d.faults().empty() ? "" : d.faults().front());
    EXPECT_EQ(d.pendingAnswers(), 0u);
  }
  // The next message box: its text kept, `button` pressed when given.
  void box(TestDriver& d, const char* button = nullptr) {
    d.answer("WinMsg", [this, &d, button](Window& w) {
      boxes.push_back(w.control("lblMess")->value());
      if (button) d.press("WinMsg", button);
    }, 2);
  }
};

}  // namespace

TEST(ClassicEditorMode, BuildsFromTheLauncherAndShowsTheLog) {
  TestDriver d;
  Program p;
  p.runEditor(d, [&] {
    EXPECT_EQ(d.read("WinGen", "lblTema1", "caption"), "Physics");
    ASSERT_TRUE(d.press("WinGen", "tbar7"));
    ASSERT_TRUE(fs::exists(p.testFile()));
    ASSERT_TRUE(fs::exists(p.log()));
    EXPECT_NE(read(p.log()).find("Test Ok!"), std::string::npos);
    const std::string shown = pageText();
    EXPECT_NE(shown.find("projectlog.html"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Test Ok!"), std::string::npos) << shown;
    EXPECT_NE(shown.find("phys.vrd"), std::string::npos) << shown;
    EXPECT_EQ(d.read("WinGen", "LblQ", "caption"), "");

    // Built before: "Отмена" keeps the test file, "Продолжить" replaces it.
    write(p.testFile(), "kept");
    p.box(d, "But2");
    ASSERT_TRUE(d.press("WinGen", "tbar7"));
    EXPECT_EQ(read(p.testFile()), "kept");
    p.box(d, "But1");
    ASSERT_TRUE(d.press("WinGen", "tbar7"));
    EXPECT_NE(read(p.testFile()), "kept");
    EXPECT_EQ(p.boxes, std::vector<std::string>(2, S("Генерация была проведена ранее"_w)));
  });
}

// A log that cannot be written is told, and the browser shows this build's
// log, never the file, which holds an earlier build's log if any.
TEST(ClassicEditorMode, ALogThatCannotBeWrittenIsToldAndThisBuildsLogShown) {
  TestDriver d;
  Program p;
  fs::create_directory(p.log());  // nothing can be written under its name
  p.runEditor(d, [&] {
    d.answer("WinMsg", [&](Window& w) {
      p.boxes.push_back(w.control("lblMess")->value());
      testutil::screenShot("classic_editor_log_not_written");
    }, 2);
    ASSERT_TRUE(d.press("WinGen", "tbar7"));
    EXPECT_TRUE(fs::exists(p.testFile()));
    // A folder in the log's place is named as what it is.
    EXPECT_EQ(p.boxes, std::vector<std::string>{S("Ошибка записи файла "_w) + p.log() + "\r\n" +
                                                S("Недопустимая папка на месте файла: "_w) + p.log()});
    const std::string shown = pageText();
    EXPECT_EQ(shown.find("projectlog.html"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Test Ok!"), std::string::npos) << shown;
    EXPECT_NE(shown.find("phys.vrd"), std::string::npos) << shown;
  });
}

TEST(ClassicEditorMode, StoppedBuildSaysSoAndOpenTakesTheQuestionEditorToTheChosenQuestion) {
  TestDriver d;
  Program p;
  write(p.app.st.projectsFolder + "phys.rtf", projectRtf(""));
  buildClassicLauncher(p.app);
  std::string selected;
  d.answer("WinSpl", [&](Window&) {
    p.password(d);
    d.answer("WinGen", [&](Window&) {
      p.box(d);
      ASSERT_TRUE(d.press("WinGen", "tbar7"));
      EXPECT_FALSE(fs::exists(p.testFile()));
      EXPECT_FALSE(fs::exists(p.log()));
      ASSERT_TRUE(d.choose("WinGen", "Grid1", 2));
      d.answer("WinRTF", [&](Window& w) {
        auto* box = w.control("EditRTF")->hostWidget()->findChild<richedit::RichEditBox*>();
        ASSERT_NE(box, nullptr);
        selected = richedit::getSelText(*box);
        d.press("WinRTF", "Btn_Close");
      }, 0);
      ASSERT_TRUE(d.press("WinGen", "tbar2"));
    }, 0);
    d.press("WinSpl", "btnGen");
  }, 0);
  runClassicLauncher(p.app);
  EXPECT_EQ(p.boxes, std::vector<std::string>{S("Ошибка заголовка файла"_w)});
  EXPECT_NE(selected.find("The capital?"), std::string::npos) << selected;
  EXPECT_EQ(selected.find("Which is right?"), std::string::npos) << selected;
  EXPECT_TRUE(d.faults().empty());
  EXPECT_EQ(d.pendingAnswers(), 0u);
}

// "g" on the command line: the password, the editor, then the program ends.
TEST(ClassicEditorMode, DirectModeAsksThePasswordThenOpensTheEditor) {
  TestDriver d;
  Program p;
  p.app.st.mode = p.app.st.commandLineMode = classicDirectMode("g");
  buildClassicLauncher(p.app);
  bool editorShown = false;
  p.password(d);
  d.answer("WinGen", [&](Window&) {
    editorShown = true;
    EXPECT_EQ(d.read("WinGen", "cboProject", "text"), "phys");
  }, 0);
  runClassicLauncher(p.app);
  EXPECT_TRUE(editorShown);
  EXPECT_FALSE(gui::findWindow("WinSpl")) << "the program ends after the direct mode";
  EXPECT_TRUE(d.faults().empty());
  EXPECT_EQ(d.pendingAnswers(), 0u);
}

// What the question editor saved is what "Создать" builds and keeps: the
// editor window loads the project again after the question editor saved,
// and a project file saved meanwhile elsewhere (another station, the
// question transfer) is loaded again before the build writes the project
// text back.
TEST(ClassicEditorMode, SavedQuestionsAreBuiltAndNeverWrittenOver) {
  TestDriver d;
  Program p;
  buildClassicLauncher(p.app);
  const std::string project = p.app.st.projectsFolder + "phys.rtf";
  std::string firstLog, secondLog, rowsAfterEdit, rowsAfterBuild;
  d.answer("WinSpl", [&](Window&) {
    p.password(d);
    d.answer("WinGen", [&](Window&) {
      d.answer("WinRTF", [&](Window& w) {
        auto* box = w.control("EditRTF")->hostWidget()->findChild<richedit::RichEditBox*>();
        ASSERT_NE(box, nullptr);
        // The section gets room for a third question, which is inserted as
        // a typed answer and saved; the window then closes.
        ASSERT_GE(richedit::findChr(*box, "First part:2", true, false, true, true).position, 0);
        richedit::replaceSel(*box, "First part:3");
        d.answer("WinEdit", [&](Window& form) {
          ASSERT_TRUE(d.choose("WinEdit", "Control_02", 2));
          form.control("Control_03")->setValue("1");
          form.control("Control_04")->setValue("Edited in the question editor");
          d.press("WinEdit", "BUTTON_1");
        });
        ASSERT_TRUE(d.chooseMenu("WinRTF", "ItQue"));
        ASSERT_TRUE(d.press("WinRTF", "Btn_Save"));
        ASSERT_TRUE(d.press("WinRTF", "Btn_Close"));
      }, 0);
      ASSERT_TRUE(d.press("WinGen", "tbar2"));
      rowsAfterEdit = d.read("WinGen", "Grid1", "rowcount");
      ASSERT_TRUE(d.press("WinGen", "tbar7"));
      firstLog = read(p.log());

      // Another station saves a fourth question while this editor still
      // shows three; the build then takes the saved file.
      std::string saved = read(project);
      saved = text::replaceAll(saved, "First part:3", "First part:4");
      saved.insert(saved.rfind('}'), "[QUE]\\par [DETAIL] S Saved elsewhere:1:1 [DETAIL]\\par Saved elsewhere\\par [QUE]\\par ");
      write(project, saved);
      p.box(d, "But1");
      ASSERT_TRUE(d.press("WinGen", "tbar7"));
      secondLog = read(p.log());
      rowsAfterBuild = d.read("WinGen", "Grid1", "rowcount");
    }, 0);
    d.press("WinSpl", "btnGen");
  }, 0);
  runClassicLauncher(p.app);
  EXPECT_EQ(rowsAfterEdit, "3");
  EXPECT_NE(firstLog.find(S("Вопрос N 3"_w)), std::string::npos) << firstLog;
  EXPECT_NE(firstLog.find("Test Ok!"), std::string::npos) << firstLog;
  EXPECT_EQ(rowsAfterBuild, "4");
  EXPECT_NE(secondLog.find(S("Вопрос N 4"_w)), std::string::npos) << secondLog;
  EXPECT_NE(secondLog.find("Test Ok!"), std::string::npos) << secondLog;
  const std::string kept = read(project);
  EXPECT_NE(kept.find("Edited in the question editor"), std::string::npos);
  EXPECT_NE(kept.find("Saved elsewhere"), std::string::npos);
  EXPECT_TRUE(d.faults().empty()) << (d.faults().empty() ? "" : d.faults().front());
  EXPECT_EQ(d.pendingAnswers(), 0u);
}

// While the builder converts the project, LblGen shows the characters still
// to convert, six digits counting down; it is hidden again once the build is
// done. A preview converts with the label hidden.
TEST(ClassicEditorMode, TheBuildShowsItsCountdownInLblGen) {
  TestDriver d;
  Program p;
  buildClassicLauncher(p.app);
  struct Seen {
    std::string caption, visible;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> during, preview;
  std::string afterBuild;
  // Looks at the label whenever the window processes its events.
  const auto watch = [&d](std::vector<Seen>& into, auto&& act) {
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      Seen now{d.read("WinGen", "LblGen", "caption"), d.read("WinGen", "LblGen", "visible")};
      if (into.empty() || !(into.back() == now)) into.push_back(now);
    });
    timer.start();
    act();
    timer.stop();
  };
  d.answer("WinSpl", [&](Window&) {
    p.password(d);
    d.answer("WinGen", [&](Window&) {
      EXPECT_EQ(d.read("WinGen", "LblGen", "visible"), "0");
      watch(during, [&] { ASSERT_TRUE(d.press("WinGen", "tbar7")); });
      afterBuild = d.read("WinGen", "LblGen", "visible");
      watch(preview, [&] { ASSERT_TRUE(d.choose("WinGen", "Grid1", 2)); });
    }, 0);
    d.press("WinSpl", "btnGen");
  }, 0);
  runClassicLauncher(p.app);
  // The build converts the whole project, then its description again: the
  // count goes down, and starts once more for the second conversion.
  ASSERT_GE(during.size(), 3u);
  int previous = 1000000, starts = 0;
  for (const Seen& s : during) {
    EXPECT_EQ(s.visible, "1") << s.caption;
    ASSERT_EQ(s.caption.size(), 6u) << s.caption;
    EXPECT_EQ(s.caption.find_first_not_of("0123456789"), std::string::npos) << s.caption;
    const int left = std::stoi(s.caption);
    if (left >= previous) ++starts;
    previous = left;
  }
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(afterBuild, "0");
  ASSERT_FALSE(preview.empty());
  for (const Seen& s : preview) EXPECT_EQ(s.visible, "0") << s.caption;
  EXPECT_TRUE(d.faults().empty()) << (d.faults().empty() ? "" : d.faults().front());
  EXPECT_EQ(d.pendingAnswers(), 0u);
}

namespace {

// The face and pixel size each of the testing window's boxes and its
// list's heading draw in: the text inside the group and name boxes, and
// the heading where "Вопросов - N" stands during a run.
std::vector<std::string> testingWindowFaces(ClassicApp& app) {
  edition51::ClassicTester& t = edition51::openClassicTester(app, {});
  auto face = [](const QWidget* w) {
    const QFontInfo f(w->font());
    return f.family().toStdString() + " " + std::to_string(f.pixelSize()) + (f.bold() ? " bold" : "");
  };
  std::vector<std::string> faces;
  for (const char* box : {"cboGrup", "cboFio"}) {
    auto* combo = qobject_cast<QComboBox*>(t.win->control(box)->widget());
    faces.push_back(combo && combo->lineEdit() ? std::string(box) + ": " + face(combo->lineEdit()) : "no box");
  }
  auto* grid = qobject_cast<QTableView*>(t.win->control("Grid1")->widget());
  faces.push_back(grid ? "Grid1: " + face(grid->horizontalHeader()) : "no grid");
  t.win->release();
  return faces;
}

}  // namespace

// The testing window draws its boxes and its list's heading in the fonts it
// gives them, the same after the editor has been opened and closed as on a
// fresh start.
TEST(ClassicEditorMode, TestingWindowKeepsItsFontsAfterTheEditor) {
  TestDriver d;
  Program p;
  const std::vector<std::string> fresh = testingWindowFaces(p.app);
  bool editorShown = false;
  d.answer("WinGen", [&](Window& w) {
    editorShown = true;
    w.release();
  }, 0);
  runClassicEditor(p.app);
  ASSERT_TRUE(editorShown);
  EXPECT_EQ(testingWindowFaces(p.app), fresh);
  // And the boxes draw in the window's own face and size (Arial FONT9).
  ASSERT_EQ(fresh.size(), 3u);
  const QFontInfo arial(QFont(QStringLiteral("Arial"), p.app.st.font9));
  EXPECT_EQ(fresh[0], "cboGrup: " + arial.family().toStdString() + " " + std::to_string(arial.pixelSize()));
}
