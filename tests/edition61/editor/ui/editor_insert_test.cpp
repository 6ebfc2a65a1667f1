// The insert commands of the editable page through the window, with the real
// page engine: the exact block each puts into the page, and the refusals.
#include "core/editor/answer_zone.h"
#include "core/editor/media_copy.h"
#include "core/editor/ui/zone_window.h"
#include "edition61/editor/ui/editor_fixture.h"
#include "edition61/editor/ui/insertions.h"
#include "edition61/frame/settings_record.h"
#include "platform/gui/control_properties.h"
#include "edition61/testing/ui/testing_window.h"
#include "core/testfiles/media_folder.h"
#include "file_bytes.h"

#include <tuple>

namespace vt = velmora::testing;

namespace {

const std::string kQuestion = "[QUE] Столица? [DETAIL]SМосква:1:1[DETAIL] [QUE]"_s;

class EditorInsert : public EditorWindow {
 protected:
  // A picture of the given size in the test's folder.
  std::string picture(const std::string& name, int width, int height, const char* format = "JPG") {
    QImage pic(width, height, QImage::Format_RGB32);
    pic.fill(Qt::white);
    std::string path = folder / name;
    EXPECT_TRUE(pic.save(QString::fromStdString(path), format));
    return path;
  }
  // The whole page selected, as an author selects a question shown alone.
  void selectQuestion() {
    ASSERT_TRUE(session->browser->runScript(
        "var r=document.createRange();r.selectNodeContents(document.body);"
        "getSelection().removeAllRanges();getSelection().addRange(r);true"));
  }
  std::string count(const std::string& what) {
    std::string p = page();
    std::size_t n = 0;
    for (std::size_t at = p.find(what); at != std::string::npos; at = p.find(what, at + 1)) ++n;
    return std::to_string(n);
  }
};

TEST_F(EditorInsert, NewQuestionGoesBeforeTheNamedQuestionWithItsTextEscaped) {
  ASSERT_NO_FATAL_FAILURE(editSmallProject());
  // A bracket in the text is refused in the form, which stays open for a fix.
  d.answer("WinEdit", [this](gui::Window& w) {
    ASSERT_TRUE(d.choose("WinEdit", "Control_02", 2));
    w.control("Control_03")->setValue("3");
    w.control("Control_04")->setValue("see [QUE]");
    d.press("WinEdit", "BUTTON_1");
    ASSERT_TRUE(gui::isWindowDefined("WinEdit"));
    w.control("Control_04")->setValue("x < 5 & y\r\nnext");
    w.control("Control_05")->setValue("1");
    d.press("WinEdit", "BUTTON_1");
  });
  box();
  ASSERT_TRUE(d.press("WinGen", "QUE"));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Текст вопроса не может содержать [ ]"_s}));
  const std::string block =
      " <BR><BR>[QUE] <BR>[DETAIL] S  * * * * * * * * * *  :3:1 [DETAIL] <BR>x &lt; 5 &amp; y<BR>next <BR>"
      "[QUE] <BR><BR>";
  std::string p = page();
  EXPECT_NE(p.find(block + kQuestion), std::string::npos) << p;

  // Past the last question it goes to the end; cancelled, nothing changes.
  d.answer("WinEdit", [this](gui::Window& w) {
    w.control("Control_05")->setValue("9");
    d.press("WinEdit", "BUTTON_1");
  });
  ASSERT_TRUE(d.press("WinGen", "QUE"));
  p = page();
  const std::string atEnd = " <BR><BR>[QUE] <BR>[DETAIL]  000000000:0:1 [DETAIL] <BR> <BR>[QUE] <BR><BR>";
  ASSERT_GE(p.size(), atEnd.size());
  EXPECT_EQ(p.substr(p.size() - atEnd.size()), atEnd) << p;
  d.answer("WinEdit", 0);
  ASSERT_TRUE(d.press("WinGen", "QUE"));
  EXPECT_EQ(page(), p);

  // Without a section list there is no section to offer: no form opens.
  ASSERT_TRUE(session->browser->setBodyInnerHtml(kQuestion));
  boxes.clear();
  box();
  ASSERT_TRUE(d.press("WinGen", "QUE"));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Нет разделов теста: вопрос некуда вставить"_s}));
  EXPECT_EQ(page(), kQuestion);
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorInsert, HintSoundAndTheirRefusals) {
  ASSERT_NO_FATAL_FAILURE(editSmallProject());
  // Nothing selected, more than one question, and an empty question.
  box();
  ASSERT_TRUE(d.press("WinGen", "HINT"));
  ASSERT_TRUE(session->browser->setBodyInnerHtml(kQuestion + "<P>[QUE] <BR> [QUE]</P>" + kQuestion));
  ASSERT_TRUE(session->browser->runScript(
      "var r=document.createRange(),t=document.body.firstChild;r.setStart(t,0);"
      "r.setEnd(document.body.lastChild,5);getSelection().removeAllRanges();getSelection().addRange(r);true"));
  box();
  ASSERT_TRUE(d.press("WinGen", "AUDI"));
  ASSERT_TRUE(session->browser->runScript(
      "var p=document.querySelector('p'),r=document.createRange();r.selectNodeContents(p);"
      "getSelection().removeAllRanges();getSelection().addRange(r);true"));
  box();
  ASSERT_TRUE(d.press("WinGen", "HINT"));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Не выделен вопрос!"_s, "Не выделен вопрос!"_s,
                                             "Неверно выделен вопрос!"_s}));
  boxes.clear();

  ASSERT_TRUE(session->browser->setBodyInnerHtml(kQuestion));
  selectQuestion();
  ASSERT_TRUE(d.press("WinGen", "HINT"));
  const std::string withHint = "[QUE] Столица? [DETAIL]SМосква:1:1[DETAIL] [HINT] <BR>  * * * * * * * * * * "
                                 "* * * * * * <BR>[HINT]<BR> [QUE]"_s;
  EXPECT_EQ(page(), withHint);

  // A sound from outside is copied in, replacing a file of its name once
  // the author agrees; the question then has one.
  std::ofstream(folder / "zvuk.wav") << "RIFF....WAVE";
  std::ofstream(projectFolder("Альфа"_w) / "zvuk.wav") << "old";
  selectQuestion();
  d.answerFile(folder / "zvuk.wav");
  box("But1");
  ASSERT_TRUE(d.press("WinGen", "AUDI"));
  EXPECT_EQ(boxes, std::vector<std::string>{editor::replaceMediaQuestion("zvuk.wav")});
  boxes.clear();
  const std::string withSound = "[QUE] Столица? [DETAIL]SМосква:1:1[DETAIL] [HINT] <BR>  * * * * * * * * * * "
                                  "* * * * * * <BR>[HINT]<BR> [WAVE] zvuk.wav [WAVE] <BR> [QUE]"_s;
  EXPECT_EQ(page(), withSound);
  EXPECT_EQ(velmora::testutil::diskFileBytes(projectFolder("Альфа"_w) / "zvuk.wav"), "RIFF....WAVE");
  selectQuestion();
  box();
  ASSERT_TRUE(d.press("WinGen", "AUDI"));
  box();
  ASSERT_TRUE(d.press("WinGen", "HINT"));
  EXPECT_EQ(boxes, (std::vector<std::string>{"[WAVE] - Объект уже есть"_s, "[HINT] - Объект уже есть"_s}));
  EXPECT_EQ(page(), withSound);

  // A name the builder would refuse, and a copy that fails, insert nothing.
  boxes.clear();
  ASSERT_TRUE(session->browser->setBodyInnerHtml(kQuestion));
  std::ofstream(folder / "a[1].wav") << "x";
  selectQuestion();
  d.answerFile(folder / "a[1].wav");
  box();
  ASSERT_TRUE(d.press("WinGen", "AUDI"));
  selectQuestion();
  d.answerFile(folder / "missing.wav");
  box();
  ASSERT_TRUE(d.press("WinGen", "AUDI"));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Недопустимое имя файла: a[1].wav"_s,
                                             "Ошибка копирования файла missing.wav"_s}));
  EXPECT_EQ(page(), kQuestion);
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorInsert, AMediaFileOfTheSameNameIsReplacedOnlyWhenTheAuthorSaysYes) {
  ASSERT_NO_FATAL_FAILURE(editSmallProject());
  const fs::path there = projectFolder("Альфа"_w) / "pic.gif";
  std::ofstream(there) << "the author's other picture";
  const std::string chosen = picture("pic.gif", 8, 8, "PNG");
  fs::create_symlink(folder / "elsewhere.gif", projectFolder("Альфа"_w) / "link.gif");
  std::ofstream(folder / "link.gif") << "a picture";
  // The picture `path` inserted over "b" of a fresh page, the message box
  // that follows, if any, answered with `button`.
  const auto insertPicture = [this](const std::string& path, bool withBox, const char* button) {
    ASSERT_TRUE(session->browser->setBodyInnerHtml("<P>ab</P>"));
    selectInPage("b");
    d.answerFile(path);
    if (withBox) box(button);
    ASSERT_TRUE(d.chooseMenu("WinGen", "mnuImgInsert"));
  };

  // "Нет": the file there stays and nothing is inserted.
  insertPicture(chosen, true, "But2");
  EXPECT_EQ(boxes, std::vector<std::string>{editor::replaceMediaQuestion("pic.gif")});
  EXPECT_EQ(count("<IMG"), "0");
  EXPECT_EQ(velmora::testutil::diskFileBytes(there), "the author's other picture");
  // "Да": replaced and inserted.
  insertPicture(chosen, true, "But1");
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(count("<IMG"), "1");
  EXPECT_EQ(velmora::testutil::diskFileBytes(there), velmora::testutil::diskFileBytes(chosen));
  // The same file again: no question.
  insertPicture(chosen, false, nullptr);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(count("<IMG"), "1");
  // A media file that is a link is refused, naming it.
  insertPicture(folder / "link.gif", true, nullptr);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2], testfiles::linkRefusal(sys::Path(projectFolder("Альфа"_w) / "link.gif").text()));
  EXPECT_EQ(count("<IMG"), "0");
  EXPECT_FALSE(fs::exists(folder / "elsewhere.gif"));
  EXPECT_TRUE(d.faults().empty());
}

// A picture replaced by "Да" under the same name shows its new content in
// the page at once, where it was inserted before and where it goes now,
// and the page keeps its text.
TEST_F(EditorInsert, AReplacedPictureShowsItsNewContentInThePage) {
  ASSERT_NO_FATAL_FAILURE(editSmallProject());
  // The natural widths of the page's pictures once they have loaded.
  const auto widths = [this] {
    std::string w;
    for (int i = 0; i < 200; ++i) {
      w = session->browser->runScript("Array.from(document.images).map(function(i){"
                                      "return i.complete ? i.naturalWidth : -1;}).join(',')")
              .value_or(QVariant()).toString().toStdString();
      if (w.find('-') == std::string::npos && w.find(",0") == std::string::npos && w != "0") break;
      gui::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return w;
  };
  ASSERT_TRUE(session->browser->setBodyInnerHtml("<P>ab</P>"));
  selectInPage("b");
  d.answerFile(picture("pic.png", 8, 8, "PNG"));
  ASSERT_TRUE(d.chooseMenu("WinGen", "mnuImgInsert"));
  ASSERT_EQ(widths(), "8");

  fs::create_directories(folder / "other");
  const std::string wider = picture("other/pic.png", 24, 16, "PNG");
  selectInPage("a");
  d.answerFile(wider);
  box("But1");  // "Да"
  ASSERT_TRUE(d.chooseMenu("WinGen", "mnuImgInsert"));
  ASSERT_EQ(boxes, std::vector<std::string>{editor::replaceMediaQuestion("pic.png")});
  EXPECT_EQ(count("<IMG"), "2") << page();
  EXPECT_EQ(widths(), "24,24");
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorInsert, PictureTableAndSymbol) {
  ASSERT_NO_FATAL_FAILURE(editSmallProject());
  ASSERT_TRUE(session->browser->setBodyInnerHtml("<P>ab</P>"));
  selectInPage("b");
  d.answerFile(picture("pic.gif", 8, 8, "PNG"));
  ASSERT_TRUE(d.chooseMenu("WinGen", "mnuImgInsert"));
  std::string pf = sys::Path(projectFolder("Альфа"_w)).text();
  EXPECT_EQ(page(), "<P>a<IMG src=\"file://" + pf + "/pic.gif\" hspace=\"5\" vspace=\"5\"></P>");
  EXPECT_TRUE(fs::exists(projectFolder("Альфа"_w) / "pic.gif"));

  // With the picture selected as an object every insert is refused.
  ASSERT_TRUE(session->browser->runScript("document.images[0].click(); true"));
  ASSERT_EQ(session->browser->selectionType(), "Control");
  for (const char* tool : {"QUE", "HINT", "AUDI", "PLAN", "SYMB"}) {
    box();
    ASSERT_TRUE(d.press("WinGen", tool));
  }
  box();
  ASSERT_TRUE(d.chooseMenu("WinGen", "mnuTblInsert"));
  box();
  ASSERT_TRUE(d.key("WinGen", 'H', gui::key::Alt, "txtFind"));
  EXPECT_EQ(boxes, std::vector<std::string>(7, "Снимите выделение"_s));
  boxes.clear();

  // Tables: widths that sum to 90, more than 100, or are not whole numbers.
  struct Case {
    const char* widths;
    const char* rows;
    const char* html;  // "" refused with "Процент"
  } cases[] = {
      {"50,40", "1",
       "<TABLE style=\"WIDTH: 400px; HEIGHT: 100px\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\"><TBODY>"
       "<TR><TD width=\"50%\"> </TD><TD width=\"40%\"> </TD></TR>\n</TBODY></TABLE>\n"},
      {"70,30", "0",
       "<TABLE style=\"WIDTH: 400px; HEIGHT: 100px\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\"><TBODY>"
       "</TBODY></TABLE>\n"},
      {"60,50", "2", ""},
      {"60%", "2", ""},
      {"30\" onclick=\"alert(1)", "2", ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(session->browser->setBodyInnerHtml("<P>x</P>"));
    selectInPage("x");
    d.answer("WinEdit", [this, c](gui::Window& w) {
      w.control("Control_01")->setValue(c.widths);
      w.control("Control_02")->setValue(c.rows);
      d.press("WinEdit", "BUTTON_1");
    });
    if (!*c.html) box();
    ASSERT_TRUE(d.chooseMenu("WinGen", "mnuTblInsert"));
    if (*c.html) {
      EXPECT_EQ(page(), std::string("<P>") + c.html + "</P>") << c.widths;
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{"Процент"_s}) << c.widths;
      EXPECT_EQ(page(), "<P>x</P>") << c.widths;
      boxes.clear();
    }
  }

  // Symbols: two clicks put two characters in; the window closes when it
  // loses the focus.
  ASSERT_TRUE(session->browser->setBodyInnerHtml("<P>x</P>"));
  selectInPage("x");
  d.answer("WinSymbol", [this](gui::Window& w) {
    EXPECT_EQ(w.width(), 484);
    EXPECT_EQ(w.height(), 44);
    EXPECT_EQ(gui::property(*w.control("ChrS_65"), "x"), "2");
    EXPECT_EQ(gui::property(*w.control("ChrS_97"), "y"), "22");
    EXPECT_EQ(gui::property(*w.control("ChrS_120"), "x"), std::to_string(2 + 23 * 20));
    EXPECT_EQ(gui::property(*w.control("ChrS_97"), "fontname"), "Symbol");
    EXPECT_EQ(gui::property(*w.control("ChrS_97"), "caption"), "a");
    d.press("WinSymbol", "ChrS_97");
    d.press("WinSymbol", "ChrS_68");
    EXPECT_TRUE(gui::isWindowDefined("WinSymbol"));
    session->WinGen->activate();  // the author clicks back into the page
    gui::processEvents();
    EXPECT_FALSE(gui::isWindowDefined("WinSymbol"));
  }, 0);
  ASSERT_TRUE(d.press("WinGen", "SYMB"));
  EXPECT_FALSE(gui::isWindowDefined("WinSymbol"));
  EXPECT_EQ(page(), "<P><FONT face=\"Symbol\">a</FONT><FONT face=\"Symbol\">D</FONT></P>");
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorInsert, PlanWithItsZoneBecomesThePositionAnswer) {
  makeProject("Альфа"_w, "[SECTION] 1:Раздел:1:0:0* [SECTION]"_s +
                           "[QUE] План? [DETAIL] SМосква:2:1 [DETAIL] [QUE]"_s);
  open();
  ASSERT_TRUE(d.dblclick("WinGen", "Grid1"));
  ASSERT_TRUE(d.press("WinGen", "BUTEDT"));
  const std::string q = "[QUE] План? [DETAIL] SМосква:2:1 [DETAIL] [QUE]"_s;

  // Sizes: 49 either way or unreadable is small, past the screen is big.
  struct Size {
    int w, h;
    const char* refused;
  } sizes[] = {
      {49, 100, "Маленький размер для плана"}, {100, 49, "Маленький размер для плана"},
      {1251, 60, "Большой размер для плана"},  {60, 1025, "Большой размер для плана"},
  };
  for (const Size& z : sizes) {
    selectInPage(q);
    d.answerFile(picture("p.jpg", z.w, z.h));
    box();
    ASSERT_TRUE(d.press("WinGen", "PLAN"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], text::fromUtf8(z.refused) + "\r\nw = " + std::to_string(z.w) + " h = " +
                            std::to_string(z.h));
    boxes.clear();
  }
  std::ofstream(folder / "bad.gif") << "not a picture";
  selectInPage(q);
  d.answerFile(folder / "bad.gif");
  box();
  ASSERT_TRUE(d.press("WinGen", "PLAN"));
  EXPECT_EQ(boxes, std::vector<std::string>{"Маленький размер для плана\r\nw = 0 h = 0"_s});
  EXPECT_FALSE(fs::exists(projectFolder("Альфа"_w) / "bad.gif"));

  // "Завершить без изменений" changes nothing and copies nothing.
  std::string plan = picture("plan.jpg", 400, 300);
  const std::string before = page();
  selectInPage(q);
  d.answerFile(plan);
  d.answer("WinZona", [this](gui::Window&) { d.chooseMenu("WinZona", "Zona0"); });
  d.answer("WinPlan", [this](gui::Window&) { d.advance(1000); }, 7);
  ASSERT_TRUE(d.press("WinGen", "PLAN"));
  EXPECT_EQ(page(), before);
  EXPECT_FALSE(fs::exists(projectFolder("Альфа"_w) / "plan.jpg"));

  // The zone is kept inside the plan: a table of moves and sizes, read back
  // as offsets from the plan's corner; then it becomes the answer.
  struct Step {
    int dx, dy, width, height;  // a move by dx, dy from the plan's corner, then a size
    editor::Zone zone;          // {row, column, height, width}
  } steps[] = {
      {100, 80, 40, 40, {80, 100, 40, 40}},
      {0, 0, 40, 40, {5, 5, 40, 40}},          // onto the corner: 5 pixels in
      {390, 290, 40, 40, {255, 355, 40, 40}},  // past the far corner
      {100, 80, 20, 300, {45, 100, 250, 30}},  // too narrow and too high, then off the bottom edge
      {50, 50, 500, 10, {45, 50, 25, 300}},    // the move keeps the high zone off the bottom edge
      {12, 30, 100, 40, {30, 12, 40, 100}},
  };
  selectInPage(q);
  d.answerFile(plan);
  editor::Zone shown;
  d.answer("WinZona", [&](gui::Window& z) {
    gui::Window& p = *gui::findWindow("WinPlan");
    EXPECT_EQ(p.width(), 400);
    EXPECT_EQ(p.height(), 300);
    EXPECT_EQ(z.width(), 40);
    EXPECT_EQ(z.x() - p.x(), 180);  // centred over the plan
    EXPECT_EQ(z.y() - p.y(), 130);
    EXPECT_NEAR(z.opacity(), 100 / 255.0, 0.01);
    for (const Step& s : steps) {
      z.move(p.x() + s.dx, p.y() + s.dy);
      z.resize(s.width, s.height);
      editor::Zone got{z.y() - p.y(), z.x() - p.x(), z.height(), z.width()};
      EXPECT_EQ(got, s.zone) << s.dx << "," << s.dy << " " << s.width << "x" << s.height;
    }
    d.chooseMenu("WinZona", "ZonaShow");
    ASSERT_TRUE(gui::isWindowDefined("WinZona"));
    d.chooseMenu("WinZona", "Zona2");
  });
  box();  // the zone's message
  d.answer("WinPlan", [this](gui::Window&) {
    EXPECT_FALSE(gui::isWindowDefined("WinZona"));
    d.advance(1000);  // the timer closes the plan
    EXPECT_FALSE(gui::isWindowDefined("WinPlan"));
  }, 7);
  ASSERT_TRUE(d.press("WinGen", "PLAN"));
  EXPECT_EQ(boxes.back(), "Зона првильного ответа\r\nx = 12    y = 30    w = 100    h = 40"_s);
  EXPECT_EQ(page(), "[SECTION] 1:Раздел:1:0:0* [SECTION][QUE] План? [DETAIL]  P 12 30 100 40:2:1 [DETAIL] [PLAN] plan.jpg [PLAN] <BR> [QUE]"_s);
  EXPECT_TRUE(fs::exists(projectFolder("Альфа"_w) / "plan.jpg"));

  // "Включить в вопрос только план" into a question without a plan keeps its key.
  std::string q2 = "[QUE] Второй [DETAIL]N5:1:1[DETAIL] [QUE]"_s;
  ASSERT_TRUE(session->browser->setBodyInnerHtml(q2));
  selectInPage(q2);
  d.answerFile(plan);
  d.answer("WinZona", [this](gui::Window&) { d.chooseMenu("WinZona", "Zona1"); });
  d.answer("WinPlan", [this](gui::Window&) { d.advance(1000); }, 7);
  ASSERT_TRUE(d.press("WinGen", "PLAN"));
  std::string withPlan = "[QUE] Второй [DETAIL]N5:1:1[DETAIL] [PLAN] plan.jpg [PLAN] <BR> [QUE]"_s;
  EXPECT_EQ(page(), withPlan);
  selectQuestion();
  box();
  ASSERT_TRUE(d.press("WinGen", "PLAN"));
  EXPECT_EQ(boxes.back(), "[PLAN] - Объект уже есть"_s);
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

}  // namespace

namespace {

// Selects question k (from 1) of the page from its first "[QUE]" to the end
// of its second, as an author drags over it.
void selectQuestionNo(web::Browser& b, int k) {
  const std::string script =
      "(function(k){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT),n,at=[];"
      "while((n=w.nextNode())){var i=-1;while((i=n.data.indexOf('[QUE]',i+1))>=0)at.push([n,i]);}"
      "var a=at[2*k-2],z=at[2*k-1];if(!z)return false;var r=document.createRange();"
      "r.setStart(a[0],a[1]);r.setEnd(z[0],z[1]+5);getSelection().removeAllRanges();"
      "getSelection().addRange(r);return true;})(" +
      std::to_string(k) + ")";
  ASSERT_TRUE(b.runScript(QString::fromStdString(script))->toBool()) << k;
}

// Types over the first match of `what` in the page.
void typeOver(EditorWindow& t, web::Browser& b, std::string_view what, std::string_view typed) {
  web::TextRange r = b.elementTextRange("edt");
  ASSERT_TRUE(b.findText(r, what)) << what;
  ASSERT_TRUE(b.select(r));
  ASSERT_TRUE(b.pasteHtml(b.selectionRange(), typed));
  (void)t;
}

}  // namespace

// The road of a test's making with the editor's own commands only, and the
// made test run in testing mode: a click in the zone is right, outside wrong.
TEST_F(EditorInsert, ProjectMadeWithTheInsertCommandsRunsInTestingMode) {
  open();
  newProjectForm("Итог"_w, "Все вставки"_w, 1, 0, "itog");
  ASSERT_TRUE(d.press("WinGen", "butNew"));
  ASSERT_TRUE(d.press("WinGen", "BUTEDT"));
  web::Browser& b = *session->browser;
  // The author types the section list's question count and "*", and the rule.
  typeOver(*this, b, "1:Итог:0:0:0"_w, "1:Итог:9:0:0*"_w);
  typeOver(*this, b, "[RESULT]", "[RESULT]BALL:5=Отлично:0=Плохо"_w);

  // Nine questions, one of each type, each put at the end.
  const char* texts[] = {"Верное?", "Столица?", "Сколько?", "Когда?", "Порядок",
                         "Пары",    "Где?",     "Кто?",     "Z1 + Z2 = ?"};
  for (int type = 1; type <= 9; ++type) {
    std::string typed = text::fromUtf8(texts[type - 1]);
    d.answer("WinEdit", [this, type, typed](gui::Window& w) {
      ASSERT_TRUE(d.choose("WinEdit", "Control_02", type));
      w.control("Control_03")->setValue("1");
      w.control("Control_04")->setValue(typed);
      w.control("Control_05")->setValue("99");
      d.press("WinEdit", "BUTTON_1");
    });
    ASSERT_TRUE(d.press("WinGen", "QUE"));
  }
  // The author writes each right answer over its template, in order.
  const char* answers[][2] = {
      {" 000000000", " 0100"},
      {"S  * * * * * * * * * *  ", "SМосква"},
      {"N  * * * * * * * * * *  ", "N42"},
      {"D  * * * * * * * * * *  ", "D12.04.1961"},
      {"R000000000", "R3142"},
      {"I000000000", "I2143"},
      {"V  * * * * * * * * * *  ", "V2=кошка,собака,мышь"},
      {"Z  * * * * * * * * * *  ", "Z 5,7=2,3*3,4"},
  };
  for (auto& a : answers) typeOver(*this, b, text::fromUtf8(a[0]), text::fromUtf8(a[1]));

  // The media: copied in from outside the project.
  std::ofstream(folder / "zvuk.wav") << "RIFF....WAVE";
  std::string pic = picture("pic.gif", 8, 8, "PNG");
  std::string plan = picture("plan.jpg", 200, 150);
  selectQuestionNo(b, 2);
  d.answerFile(folder / "zvuk.wav");
  ASSERT_TRUE(d.press("WinGen", "AUDI"));
  selectQuestionNo(b, 1);
  ASSERT_TRUE(d.press("WinGen", "HINT"));
  typeOver(*this, b, "Кто?"_w, "Кто? "_w);
  d.answerFile(pic);
  ASSERT_TRUE(d.chooseMenu("WinGen", "mnuImgInsert"));
  typeOver(*this, b, "Пары"_w, "Пары "_w);
  d.answer("WinEdit", [this](gui::Window&) { d.press("WinEdit", "BUTTON_1"); });
  ASSERT_TRUE(d.chooseMenu("WinGen", "mnuTblInsert"));
  typeOver(*this, b, "Порядок"_w, "Порядок "_w);
  d.answer("WinSymbol", [this](gui::Window&) { d.press("WinSymbol", "ChrS_112"); }, 0);
  ASSERT_TRUE(d.press("WinGen", "SYMB"));
  // The plan of question 7 with its zone 50 40 30 25 as the answer.
  selectQuestionNo(b, 7);
  d.answerFile(plan);
  d.answer("WinZona", [this](gui::Window& z) {
    gui::Window& p = *gui::findWindow("WinPlan");
    z.resize(30, 25);
    z.move(p.x() + 50, p.y() + 40);
    d.chooseMenu("WinZona", "Zona2");
  });
  d.answer("WinPlan", [this](gui::Window&) { d.advance(1000); }, 7);
  ASSERT_TRUE(d.press("WinGen", "PLAN"));
  EXPECT_NE(page().find("P 50 40 30 25:1:1 [DETAIL] <BR>"), std::string::npos) << page();

  ASSERT_TRUE(d.press("WinGen", "SAVE"));
  ASSERT_TRUE(d.press("WinGen", "butCreate"));
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  std::string log = velmora::testutil::fileBytes(st.appFolder + "/projectlog.txt");
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  std::optional<testfiles::WorkingTest> t = testfiles::readWorkingTest(st.testsFolder + "itog.vrd", velmora::testfiles::Edition::v61);
  ASSERT_TRUE(t) << log;
  ASSERT_EQ(t->questions.size(), 9u);
  std::string kinds;
  for (const auto& q : t->questions) kinds += q.type;
  EXPECT_EQ(kinds, " SNDRIPVZ");
  EXPECT_EQ(t->questions[6].answer, "50 40 30 25");
  EXPECT_EQ(t->questions[6].plan, "plan.jpg");
  EXPECT_EQ(t->questions[1].sound, "zvuk.wav");
  EXPECT_EQ(t->media, (std::vector<std::string>{"zvuk.wav", "plan.jpg", "pic.gif"}));
  EXPECT_NE(t->content.questions[0].html.find("Подсказка"_s), std::string::npos);
  EXPECT_NE(t->content.questions[4].html.find("<FONT face=\"Symbol\">p</FONT>"), std::string::npos)
      << t->content.questions[4].html;
  EXPECT_NE(t->content.questions[5].html.find("<TABLE"), std::string::npos);
  session.reset();

  // Testing mode: question 7 answered outside the zone, then inside it.
  ASSERT_NE(engine.open(st.workFolder + "TPTL.dbf", "SETT"), nullptr);
  frame::Settings set = edition61::readSettings(*engine.select("SETT"));
  set.Q_REP = 2;
  set.Q_AUTO = false;
  set.WRK_REG = 1;  // no results tables in this folder
  edition61::writeSettings(*engine.select("SETT"), set);
  engine.closeAll();
  fs::create_directories(sys::diskName(st.tempFolder));
  edition61::TestingWindow* w = nullptr;
  const sys::Status opened = edition61::openTesting(st, w);
  ASSERT_TRUE(opened) << opened.text;
  ASSERT_TRUE(d.type(edition61::kWinTest, "cboFio", "Tester"));
  ASSERT_TRUE(d.choose(edition61::kWinTest, "cboTema", 1));
  ASSERT_TRUE(d.press(edition61::kWinTest, "Start"));
  ASSERT_TRUE(w->s.running) << (d.faults().empty() ? "" : d.faults().front());
  for (auto [x, y, state] : {std::tuple{49, 45, 1}, std::tuple{60, 50, 2}}) {
    ASSERT_TRUE(d.choose(edition61::kWinTest, "Grid1", 7));
    ASSERT_TRUE(d.dblclick(edition61::kWinTest, "Grid1"));
    d.answer("WinPlan", [w, x, y](gui::Window&) { edition61::SETPLANZONA(*w, x, y); }, 1);
    ASSERT_TRUE(d.press(edition61::kWinTest, "twinPlan"));
    ASSERT_TRUE(d.press(edition61::kWinTest, "OtR"));
    EXPECT_EQ(w->listRows[6].state, state) << x << "," << y;
  }
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}
