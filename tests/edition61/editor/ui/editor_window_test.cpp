// The editor's window driven by name, offscreen, with the real page engine:
// the project list, preview and editable page, the project operations on
// their buttons, the paste and key commands, and a test made from a new
// project and read back.
#include "edition61/editor/ui/editor_fixture.h"

#include <QTest>

#include "platform/gui/clipboard.h"
#include "platform/gui/control_properties.h"
#include "platform/sys/files.h"
#include "file_bytes.h"
#include "screen_shot.h"
#include "help_cases.h"
#include "toolkit_wait.h"

TEST_F(EditorWindow, OpensWithTheListedProjectsAndNothingOpened) {
  makeProject("Бета"_w, kSmall);
  makeProject("Альфа"_w, kSmall);
  makeProject("v1.2", kSmall);  // names with "." are not offered
  open();
  gui::Window& w = *session->WinGen;
  EXPECT_EQ(w.title(), "Velmora-KD 6.1 - Редактор тестов"_s);
  EXPECT_EQ(w.width(), 800);
  EXPECT_EQ(session->WinGen->control("Grid1")->items(), (std::vector<std::string>{"Альфа"_s, "Бета"_s}));
  EXPECT_EQ(read("Grid1"), "1");
  for (const char* c : {"BUTEDT", "ToolBar_1", "cboFont", "cboSize"}) EXPECT_EQ(read(c, "enabled"), "0") << c;
  EXPECT_EQ(session->browser->bodyInnerText().value_or("?"), "\r\n\r\n\r\nДобро пожаловать!"_w);

  // Choosing a row opens nothing; nor do Enter, Delete and the print button.
  int printed = 0;
  session->print = [&] { return ++printed, true; };
  ASSERT_TRUE(d.choose("WinGen", "Grid1", 2));
  ASSERT_TRUE(d.key("WinGen", gui::key::Return, 0, "Grid1"));
  ASSERT_TRUE(d.key("WinGen", gui::key::Delete, 0, "Grid1"));
  ASSERT_TRUE(d.press("WinGen", "BUTPRINT"));
  EXPECT_EQ(session->projects.openRow, 0);
  EXPECT_EQ(read("lblTema"), "");
  EXPECT_EQ(printed, 0);

  // The height follows the frame down to its floor; the width stays.
  w.resize(900, 200);
  EXPECT_EQ(w.width(), 800);
  EXPECT_EQ(w.height(), 270);
  EXPECT_EQ(read("Browser", "height"), std::to_string(270 + 30 - 55 - 40 - 64));
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorWindow, DoubleClickShowsThePreviewAndEditTurnsItIntoTheProjectText) {
  makeProject("Альфа"_w, kSmall + "[QUE] Без ключа [QUE]"_s);
  open();
  box();  // "Отсутствует [DETAIL]" for the second question
  ASSERT_TRUE(d.dblclick("WinGen", "Grid1"));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Отсутствует [DETAIL]"_s}));
  EXPECT_EQ(read("lblTema"), "Малый тест - 2"_s);
  std::string preview = page();
  EXPECT_NE(preview.find("<U> Описание теста</U>"_s), std::string::npos) << preview;
  EXPECT_NE(preview.find("Вопрос № 1</U> </FONT>Столица?"_s), std::string::npos) << preview;
  EXPECT_EQ(preview.find("[DETAIL]"), std::string::npos);
  EXPECT_EQ(read("BUTEDT", "enabled"), "1");
  EXPECT_FALSE(fs::exists(projectFolder("Альфа"_w) / "st.htm"));

  // Enter in the preview does nothing to the page.
  ASSERT_TRUE(d.key("WinGen", gui::key::Return, 0, "Grid1"));
  EXPECT_EQ(page(), preview);

  ASSERT_TRUE(d.press("WinGen", "BUTEDT"));
  EXPECT_TRUE(session->pageEditable);
  for (const char* c : {"ToolBar_1", "cboFont", "cboSize"}) EXPECT_EQ(read(c, "enabled"), "1") << c;
  EXPECT_EQ(read("BUTEDT", "enabled"), "0");
  EXPECT_NE(page().find("[DETAIL]SМосква:1:1[DETAIL]"_w), std::string::npos) << page();
  EXPECT_EQ(session->browser->runScript("document.body.isContentEditable")->toBool(), true);

  // Opening the project again drops the edit and shows the preview.
  box();
  ASSERT_TRUE(d.dblclick("WinGen", "Grid1"));
  EXPECT_FALSE(session->pageEditable);
  EXPECT_EQ(read("ToolBar_1", "enabled"), "0");
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorWindow, EnterAndDeleteActOnThePageWhateverHasTheFocus) {
  ASSERT_NO_FATAL_FAILURE(editSmallProject());
  selectInPage("Столица"_w);
  ASSERT_TRUE(d.key("WinGen", gui::key::Delete, 0, "txtFind"));
  EXPECT_NE(page().find("[QUE] ? [DETAIL]"), std::string::npos) << page();
  EXPECT_EQ(read("txtFind"), "");

  selectInPage("?");
  ASSERT_TRUE(d.key("WinGen", gui::key::Return, 0, "Grid1"));
  EXPECT_NE(page().find("[QUE] <BR> [DETAIL]"), std::string::npos) << page();
  EXPECT_EQ(session->projects.openRow, 1);
  // Delete with nothing selected removes nothing.
  std::string before = page();
  ASSERT_TRUE(d.key("WinGen", gui::key::Delete, 0, "Grid1"));
  EXPECT_EQ(page(), before);
}

TEST_F(EditorWindow, SaveRepairsTagsAndRefusesUnbalancedBrackets) {
  ASSERT_NO_FATAL_FAILURE(editSmallProject());
  // The author made a tag bold and added a picture of the project folder.
  QImage pic(4, 4, QImage::Format_RGB32);
  pic.fill(Qt::blue);
  ASSERT_TRUE(pic.save(QString::fromStdString((projectFolder("Альфа"_w) / "pic.png").string())));
  ASSERT_TRUE(session->browser->setBodyInnerHtml(
      kSmall.substr(0, kSmall.size() - 9) + "<img src=\"pic.png\"> [<b>QUE</b>]<HR>"));
  ASSERT_TRUE(d.press("WinGen", "SAVE"));
  std::string saved = projectText("Альфа"_w);
  EXPECT_NE(saved.find("<IMG src=\"pic.png\"> [QUE]<HR>"), std::string::npos) << saved;

  ASSERT_TRUE(session->browser->setBodyInnerHtml("[QUE] [ [QUE]"));
  box();
  ASSERT_TRUE(d.press("WinGen", "SAVE"));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Несоответствие количества [ ]"_s}));
  EXPECT_EQ(projectText("Альфа"_w), saved);
  EXPECT_TRUE(session->pageEditable);
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorWindow, PasteKeepsOwnCopiesAndCleansForeignText) {
  ASSERT_NO_FATAL_FAILURE(editSmallProject());

  gui::setClipboardText("one\ntwo <img src=x onerror=\"alert(1)\"><script>alert(2)</script>");
  selectInPage("Столица"_w);
  ASSERT_TRUE(d.press("WinGen", "PASTE"));
  std::string html = page();
  EXPECT_NE(html.find("[QUE] one<BR>two <IMG src=\"file://"), std::string::npos) << html;
  EXPECT_EQ(html.find("onerror"), std::string::npos);
  EXPECT_EQ(html.find("SCRIPT"), std::string::npos);

  // The copy button's copy pastes with its formatting.
  ASSERT_TRUE(session->browser->setBodyInnerHtml("<b>bold</b> and plain"));
  selectInPage("bold");
  ASSERT_TRUE(d.press("WinGen", "COPY"));
  EXPECT_TRUE(session->clipboard.ownCopy);
  selectInPage("plain");
  ASSERT_TRUE(d.press("WinGen", "PASTE"));
  EXPECT_FALSE(session->clipboard.ownCopy);
  std::string after = page();
  EXPECT_EQ(after.find("plain"), std::string::npos) << after;
  EXPECT_EQ(after.find("<B>bold</B>", after.find("<B>bold</B>") + 1) != std::string::npos, true) << after;
}

TEST_F(EditorWindow, NewCopyAndDeleteChangeTheListAndOpenTheChosenProject) {
  open();
  // Refused: no title.
  newProjectForm("", "", 1, 2, "p");
  box();
  ASSERT_TRUE(d.press("WinGen", "butNew"));
  EXPECT_EQ(boxes.back(), "Отсутствует наименование теста"_s);

  newProjectForm("Химия"_w, "Строка 1\r\nСтрока 2"_w, 3, 2, "Хим"_w);
  ASSERT_TRUE(d.press("WinGen", "butNew"));
  EXPECT_EQ(session->WinGen->control("Grid1")->items(), (std::vector<std::string>{"Хим"_s}));
  EXPECT_EQ(read("lblTema"), "Химия - 2"_s);
  std::string text = projectText("Хим"_w);
  EXPECT_NE(text.find("2: Раздел N2:0:0:0* <BR> "_w), std::string::npos) << text;
  EXPECT_NE(page().find("Строка 1 <BR>Строка 2"_w), std::string::npos) << page();

  // A copy under a new name, opened at once.
  d.answer("WinEdit", [this](gui::Window& w) {
    EXPECT_EQ(text::trim(w.control("lblTit")->value()), "Копировать проект:  Хим"_s);
    w.control("Control_01")->setValue("Копия"_s);
    d.press("WinEdit", "BUTTON_1");
  });
  ASSERT_TRUE(d.press("WinGen", "butCopy"));
  EXPECT_EQ(session->WinGen->control("Grid1")->items(), (std::vector<std::string>{"Хим"_s, "Копия"_s}));
  EXPECT_EQ(read("Grid1"), "2");
  EXPECT_EQ(session->projects.openRow, 2);
  EXPECT_TRUE(fs::exists(projectFolder("Копия"_w) / sys::diskName("Копия.bht"_w)));

  // Deleting asks first; "Отмена" keeps the project.
  box("But2");
  ASSERT_TRUE(d.press("WinGen", "butDel"));
  EXPECT_EQ(boxes.back(), "Удалить проект Копия"_s);
  EXPECT_TRUE(fs::exists(projectFolder("Копия"_w)));
  box("But1");
  ASSERT_TRUE(d.press("WinGen", "butDel"));
  EXPECT_FALSE(fs::exists(projectFolder("Копия"_w)));
  EXPECT_EQ(session->WinGen->control("Grid1")->items(), (std::vector<std::string>{"Хим"_s}));
  EXPECT_EQ(session->projects.openRow, 1);

  // The last project deleted: nothing is chosen and nothing can be edited.
  ASSERT_TRUE(d.press("WinGen", "BUTEDT"));
  box("But1");
  ASSERT_TRUE(d.press("WinGen", "butDel"));
  EXPECT_TRUE(session->WinGen->control("Grid1")->items().empty());
  EXPECT_EQ(session->projects.openRow, 0);
  EXPECT_EQ(read("ToolBar_1", "enabled"), "0");
  EXPECT_EQ(read("BUTEDT", "enabled"), "0");
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorWindow, ABuildStoppedByTheProjectShowsItsMessageOnly) {
  open();
  // A title the test's comment cannot hold stops the build of the new project.
  newProjectForm("Новый!"_w, "", 1, 2, "nw");
  ASSERT_TRUE(d.press("WinGen", "butNew"));
  box();
  ASSERT_TRUE(d.press("WinGen", "butCreate"));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Заголовок теста не может содержать \":\" и \"!\""_s}));
  EXPECT_FALSE(fs::exists(sys::diskName(st.appFolder + "/projectlog.txt")));
  EXPECT_EQ(viewerStarted(300), "");
  EXPECT_TRUE(d.faults().empty());
}

// The road of a test's making: a new project, questions of every kind typed
// into its page, saved, built, and the test file read back.
TEST_F(EditorWindow, ProjectOfEveryKindBuildsIntoATestThatReadsBack) {
  open();
  newProjectForm("Итоговый"_w, "Все виды"_w, 1, 0, "itog");
  ASSERT_TRUE(d.press("WinGen", "butNew"));
  ASSERT_TRUE(d.press("WinGen", "BUTEDT"));

  fs::path pf = projectFolder("itog");
  QImage pic(6, 3, QImage::Format_RGB32);
  pic.fill(Qt::green);
  ASSERT_TRUE(pic.save(QString::fromStdString((pf / "pic.gif").string()), "PNG"));
  ASSERT_TRUE(pic.save(QString::fromStdString((pf / "plan.jpg").string()), "JPG"));
  std::ofstream(pf / "zvuk.wav") << "RIFF....WAVE";

  ASSERT_NE(page().find("[SECTION]"), std::string::npos) << page();
  // The author writes the sections, the rule and the nine questions.
  // (Written in UTF-8 here and turned into the page's code page at the end.)
  std::string text = "[HEADER] Итоговый [HEADER]<BR>[DESCR] Все <i>виды</i> [DESCR]<BR>"
                     "[RESULT]BALL:8=Отлично:0=Плохо[RESULT]<BR>"
                     "[SECTION] 1:Первый:5:0:10*2:Второй:4:2:0* [SECTION]<HR>";
  const char* questions[][2] = {
      {"Столица? [WAVE]zvuk.wav[WAVE]", "SМосква:2:1"},
      {"Сколько?", "N42:1:1"},
      {"Когда?", "D12.04.1961:1:1"},
      {"Порядок", "R3142:1:1"},
      {"Пары", "I2143:1:1"},
      {"Где на плане? [PLAN]plan.jpg[PLAN]", "P10 20 30 40:1:2"},
      {"Кто? <img src=\"pic.gif\">", "V2=кошка,собака,мышь:1:2"},
      {"Z1 + Z2 = ?", "Z 5,7=2,3*3,4:1:2"},
      {"Верное [HINT]подумай[HINT]", "0100:1:2"},
  };
  for (auto& q : questions)
    text += std::string("[QUE] ") + q[0] + " [DETAIL]" + q[1] + "[DETAIL] [QUE]<HR>";
  text = text::fromUtf8(text);
  ASSERT_TRUE(session->browser->setBodyInnerHtml(text));
  ASSERT_TRUE(d.press("WinGen", "SAVE"));
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(read("lblTema"), "Итоговый - 0"_s);  // as opened

  ASSERT_TRUE(d.press("WinGen", "butCreate"));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(read("lblTema"), "Итоговый - 9"_s);  // as built
  std::string log = velmora::testutil::fileBytes(st.appFolder + "/projectlog.txt");
  EXPECT_NE(log.find("Файл itog.vrd"_w), std::string::npos) << log;
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  EXPECT_EQ(viewerStarted(), sys::diskName(st.appFolder + "/projectlog.txt"));

  std::optional<testfiles::WorkingTest> t = testfiles::readWorkingTest(st.testsFolder + "itog.vrd", velmora::testfiles::Edition::v61);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->comment.title, "Итоговый"_s);
  EXPECT_EQ(t->comment.creator.substr(0, 26), "Velmora-KD=6.1=vr10~htmdb=");
  EXPECT_EQ(t->comment.sections, (std::vector<testfiles::Section>{{1, "Первый"_s, 5, 0, 10},
                                                                           {2, "Второй"_s, 4, 2, 0}}));
  EXPECT_EQ(t->media, (std::vector<std::string>{"zvuk.wav", "plan.jpg", "pic.gif"}));
  using Q = testfiles::QuestionLine;
  EXPECT_EQ(t->questions, (std::vector<Q>{
                              {1, 1, 1, "2", 'S', "Москва"_s, "zvuk.wav", ""},
                              {2, 1, 2, "1", 'N', "42", "", ""},
                              {3, 1, 3, "1", 'D', "12.04.1961", "", ""},
                              {4, 1, 4, "1", 'R', "3142", "", ""},
                              {5, 1, 5, "1", 'I', "2143", "", ""},
                              {6, 2, 1, "1", 'P', "10 20 30 40", "", "plan.jpg"},
                              {7, 2, 2, "1", 'V', "2=кошка,собака,мышь"_s, "", ""},
                              {8, 2, 3, "1", 'Z', "5,7=2,3*3,4", "", ""},
                              {9, 2, 4, "1", ' ', "0100", "", ""},
                          }));
  ASSERT_EQ(t->content.questions.size(), 9u);
  EXPECT_EQ(t->content.description, "Все <I>виды</I>"_s);
  EXPECT_EQ(t->content.rule, "BALL:8=Отлично:0=Плохо"_s);
  EXPECT_NE(t->content.questions[6].html.find("<IMG src=\"pic.gif\">"), std::string::npos)
      << t->content.questions[6].html;
  EXPECT_NE(t->content.questions[8].html.find("Подсказка"_s), std::string::npos);
  EXPECT_EQ(t->content.questions[0].html.find("[WAVE]"), std::string::npos);

  // Built again: the existing test is replaced only after "Продолжить".
  fs::path vrd = sys::diskName(st.testsFolder + "itog.vrd");
  fs::resize_file(vrd, 10);
  box("But2");
  ASSERT_TRUE(d.press("WinGen", "butCreate"));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Файл рабочего теста существует"_s}));
  EXPECT_EQ(fs::file_size(vrd), 10u);
  box("But1");
  ASSERT_TRUE(d.press("WinGen", "butCreate"));
  EXPECT_TRUE(testfiles::readWorkingTest(st.testsFolder + "itog.vrd", velmora::testfiles::Edition::v61));
  EXPECT_TRUE(d.faults().empty());
}

// Enter typed on the keyboard, with the caret inside a line and at the end
// of the page: a line break the page shows, as Shift+Enter gives.
TEST_F(EditorWindow, EnterKeyBreaksTheLineWhereTheCaretIs) {
  makeProject("Альфа"_w, "[HEADER] Т [HEADER][QUE] Столица? [DETAIL]SМосква:1:1[DETAIL] [QUE]"_s);
  open();
  ASSERT_TRUE(d.dblclick("WinGen", "Grid1"));
  ASSERT_TRUE(d.press("WinGen", "BUTEDT"));
  web::Browser* b = session->browser;
  session->WinGen->activate();
  // The height of the page's text as drawn (a copy of it laid out beside
  // the page, as wide as the page).
  auto textHeight = [b] {
    return b->runScript("(function(){var d=document.createElement('div');"
                        "d.style.cssText='position:absolute;visibility:hidden;left:0;top:0;width:'"
                        "+document.body.clientWidth+'px';"
                        "d.innerHTML=document.body.innerHTML; document.documentElement.appendChild(d);"
                        "var h=d.getBoundingClientRect().height; d.remove(); return h;})()")
        .value_or(QVariant(-1))
        .toDouble();
  };
  struct Case {
    const char* where;
    const char* caret;  // script placing the caret
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const char* atEnd = "var s=getSelection(); s.selectAllChildren(document.body); s.collapseToEnd(); 1";
  const char* afterQuestion =
      "var n=document.body.firstChild; while (n && n.nodeType!=3) n=n.nextSibling;"
      "var i=n.data.indexOf('?')+1; getSelection().collapse(n, i); 1";
  const Case cases[] = {{"end of the page", atEnd, Qt::Key_Return, {}},
                        {"inside a line", afterQuestion, Qt::Key_Return, {}},
                        {"end of the page, keypad", atEnd, Qt::Key_Enter, Qt::KeypadModifier}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    b->setFocus();
    ASSERT_TRUE(b->runScript(c.caret));
    const double before = textHeight();
    const std::string html = page();
    QTest::keyClick(session->WinGen->widget()->windowHandle(), c.key, c.modifiers);
    EXPECT_TRUE(testutil::toolkitUntil([&] { return page() != html; })) << "the key changed nothing";
    EXPECT_GT(textHeight(), before) << "no new line drawn: " << page();
  }
}

TEST_F(EditorWindow, BuildLogIsShownInAWindowOfItsOwnWhenNoViewerStarts) {
  makeProject("Альфа"_w, kSmall);
  open();
  ASSERT_TRUE(d.dblclick("WinGen", "Grid1"));
  // A viewer that starts shows the log itself.
  ASSERT_TRUE(d.press("WinGen", "butCreate"));
  EXPECT_NE(viewerStarted(), "");
  EXPECT_FALSE(gui::findWindow("WinLog"));
  // A desktop without a program for text files.
  sys::setTextViewer({"/bin/sh", "-c", "echo 'x-terminal-emulator: not found' >&2; exit 3"});
  box("But1");  // "Продолжить": the test file made a moment ago is replaced
  ASSERT_TRUE(d.press("WinGen", "butCreate"));
  gui::Window* log = gui::findWindow("WinLog");
  ASSERT_TRUE(log);
  std::string written;
  ASSERT_TRUE(sys::readWholeFile(st.appFolder + "/projectlog.txt", 1 << 20, written));
  EXPECT_EQ(log->control("edtLog")->value(), written);
  EXPECT_NE(written.find(".vrd"), std::string::npos) << written;
  EXPECT_EQ(gui::property(*log->control("edtLog"), "readonly"), "1");
  EXPECT_TRUE(d.press("WinLog", "ButClose"));
  EXPECT_FALSE(gui::findWindow("WinLog"));
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// A log that cannot be written is told, and this build's log is shown from
// memory: the file, which holds an earlier build's log if any, is not.
TEST_F(EditorWindow, ALogThatCannotBeWrittenIsToldAndThisBuildsLogShown) {
  makeProject("Альфа"_w, kSmall);
  const fs::path logFile = sys::diskName(st.appFolder + "/projectlog.txt");
  fs::create_directory(logFile);  // nothing can be written under its name
  open();
  ASSERT_TRUE(d.dblclick("WinGen", "Grid1"));
  d.answer("WinMsg", [this](gui::Window& w) {
    boxes.push_back(w.control("lblMess")->value());
    testutil::screenShot("editor_log_not_written");
  }, 2);
  ASSERT_TRUE(d.press("WinGen", "butCreate"));
  testutil::screenShot("editor_log_shown_from_memory");
  // A folder in the log's place is named as what it is.
  EXPECT_EQ(boxes, (std::vector<std::string>{std::string("Ошибка записи файла "_w) + st.appFolder +
                                             "/projectlog.txt\r\n" +
                                             std::string("Недопустимая папка на месте файла: "_w) + st.appFolder +
                                             "/projectlog.txt"}));
  EXPECT_EQ(viewerStarted(300), "") << "the viewer was started on the file";
  gui::Window* log = gui::findWindow("WinLog");
  ASSERT_TRUE(log);
  const std::string shown = log->control("edtLog")->value();
  EXPECT_NE(shown.find("Файл Альфа.vrd"_w), std::string::npos) << shown;
  EXPECT_TRUE(fs::exists(sys::diskName(st.testsFolder + "Альфа.vrd"_s)));
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

// "Справка" says when the help file is missing or nothing opens it, naming
// the file; an opened help says nothing.
TEST_F(EditorWindow, HelpThatCannotOpenIsTold) {
  open();
  testutil::runHelpCases(fs::path(folder.path()), [&](const testutil::HelpCase& c) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    if (c.told) box();
    EXPECT_TRUE(d.press("WinGen", "butHelp"));
    EXPECT_EQ(d.pendingAnswers(), 0u) << "no message box";
    EXPECT_TRUE(d.faults().empty()) << d.faults().front();
    if (c.told) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(st.appFolder + "/Velmora.chm"), std::string::npos) << boxes[0];
    }
  });
}

// The fixture gives the program its own text viewer back, so a later test
// that opens a log does not try to run the log.
TEST(EditorFixture, TearDownRestoresTheProgramsTextViewer) {
  struct Probe : editor_fixture::EditorWindow {
    using EditorWindow::SetUp;
    using EditorWindow::TearDown;
    void TestBody() override {}
  };
  const std::vector<std::string> before = sys::textViewer();
  {
    Probe p;
    p.SetUp();
    EXPECT_NE(sys::textViewer(), before);
    p.TearDown();
  }
  EXPECT_EQ(sys::textViewer(), before);
}
