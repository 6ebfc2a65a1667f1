// The editor's formatting side and its two views, driven by name offscreen
// with the real page engine: the colour palette, the table and picture
// attributes, find on both pages, the object view, the source view and its
// saving, and the Symbol face in pages.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "toolkit_wait.h"
#include "edition61/editor/ui/editor.h"
#include "edition61/frame/program_state.h"
#include "edition61/frame/work_tables.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/control_properties.h"
#include "platform/gui/sound.h"
#include "platform/gui/test_driver.h"
#include "platform/gui/window.h"
#include "platform/sys/paths.h"
#include "platform/sys/temp_folder.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "platform/web/browser.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "edition61/builder/project_file.h"
#include "screen_shot.h"

using namespace velmora;
using namespace velmora::text::literals;
namespace fs = std::filesystem;

namespace {


// A project with matches for find ("кот" three times, in marked spans), a
// table and a picture, a plan block and a sound block.
const std::string kProject = 
    "[HEADER] Форматы [HEADER][DESCR] Про <span id=\"m1\">кот</span>а [DESCR]"
    "[SECTION] 1:Раздел:1:0:0* [SECTION][RESULT][RESULT]"
    "[QUE] Кто <span id=\"m2\">КОТ</span>?<BR>Вот <span id=\"m3\">кот</span>."
    "<TABLE id=\"t1\" border=1><TR><TD>ячейка</TD></TR></TABLE><IMG id=\"i1\" src=\"p.png\">"
    "[PLAN]plan.png[PLAN] [WAVE]s.wav[WAVE] [DETAIL]S1:1:1[DETAIL] [QUE]<HR>"_s;

class EditorFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(edition61::layOutProgramFolder(folder.path()));
    st = edition61::makeProgramState(folder.path() + "/Velmora", folder.path() + "/tmp", 1280, 1024, "user", "comp");
    ASSERT_NE(engine.open(st.workFolder + "TPTL.dbf", "SETT"), nullptr);
    fs::create_directories(projectFolder());
    ASSERT_TRUE(testfiles::CREATEBHT(projectFolder() / sys::diskName(kName), kProject));
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(Qt::darkGreen);
    ASSERT_TRUE(pic.save(QString::fromStdString((projectFolder() / "plan.png").string())));
    session = edition61::openEditor(st, engine);
    ASSERT_TRUE(session->browser->waitForPage());
    ASSERT_TRUE(d.dblclick("WinGen", "Grid1"));
    ASSERT_TRUE(d.faults().empty()) << d.faults()[0];
  }
  void TearDown() override { session.reset(); }

  const std::string kName = "Альфа"_s;
  fs::path projectFolder() const { return sys::diskName(st.projectsFolder + kName); }
  std::string projectText() {
    return testfiles::readProjectFile(projectFolder() / sys::diskName(kName + ".bht")).text;
  }
  void edit() { ASSERT_TRUE(d.press("WinGen", "BUTEDT")); }
  web::Browser& browser() { return *session->browser; }
  std::string page() { return browser().bodyInnerHtml().value_or("<failed>"); }
  // The script's value as windows-1251 text.
  std::string script(const QString& js) {
    return text::fromUtf16(browser().runScript(js).value_or(QVariant()).toString().toStdU16String());
  }

  void selectText(std::string_view what) {
    web::TextRange r = browser().elementTextRange("edt");
    ASSERT_TRUE(browser().findText(r, what));
    ASSERT_TRUE(browser().select(r));
  }
  void selectObject(const char* id) {
    script(QStringLiteral("(function(){var r=document.createRange();r.selectNode(document.getElementById('%1'));"
                          "var s=getSelection();s.removeAllRanges();s.addRange(r);return 1;})()")
               .arg(QLatin1String(id)));
    ASSERT_EQ(browser().selectionType(), "Control");
  }
  // The id of the element where the selection starts, and its text.
  std::string selection() {
    return script(QStringLiteral(
        "(function(){var s=getSelection();if(!s.rangeCount)return '';var n=s.getRangeAt(0).startContainer;"
        "return (n.nodeType==3?n.parentNode:n).id+':'+s.toString();})()"));
  }
  std::string attribute(const char* id, const char* name) {
    return script(QStringLiteral("String(document.getElementById('%1').getAttribute('%2'))")
                      .arg(QLatin1String(id), QLatin1String(name)));
  }
  static void screenshot(const char* name) { testutil::screenShot(name); }

  testutil::TempFolder folder;
  edition61::ProgramState st;
  dbf::Engine engine;
  gui::TestDriver d;
  std::unique_ptr<edition61::EditorSession> session;
};

}  // namespace

TEST_F(EditorFormat, PaletteShowsSixtyFourNumberedColoursAndGivesTheClickedOne) {
  ASSERT_NO_FATAL_FAILURE(edit());
  selectText("ячейка"_w);
  struct Seen {
    int width = 0, height = 0;
    std::vector<std::string> cells;
  } seen;
  d.answer("WinClr", [&](gui::Window& w) {
    seen.width = w.width();
    seen.height = w.height();
    for (const char* name : {"C111", "C144", "C444"}) {
      gui::Control* c = w.control(name);
      ASSERT_NE(c, nullptr) << name;
      seen.cells.push_back(gui::property(*c, "caption") + " " + gui::property(*c, "x") + "," + gui::property(*c, "y") + " " + gui::property(*c, "width") +
                           "x" + gui::property(*c, "height") + " " + gui::property(*c, "backcolor") + " on " + gui::property(*c, "forecolor"));
    }
    screenshot("palette");
    ASSERT_TRUE(d.press("WinClr", "C141"));  // colour 13: green
  });
  ASSERT_TRUE(d.press("WinGen", "FCLR"));
  EXPECT_EQ(seen.width, 356);
  EXPECT_EQ(seen.height, 79);
  EXPECT_EQ(seen.cells, (std::vector<std::string>{"1 3,3 20x17 0,0,0 on 255,255,255",
                                                  "16 333,3 20x17 0,255,255 on 0,0,0",
                                                  "64 333,60 20x17 255,255,255 on 0,0,0"}));
  EXPECT_NE(page().find("\"#00ff00\">ячейка"_s), std::string::npos) << page();

  // Left without a choice (another window activated), the background stays
  // as it was.
  const std::string before = page();
  bool closedByLeaving = false;
  d.answer("WinClr", [&](gui::Window&) {
    session->WinGen->activate();
    closedByLeaving = testutil::toolkitUntil([] { return !gui::isWindowDefined("WinClr"); });
  }, 0);
  ASSERT_TRUE(d.press("WinGen", "BCLR"));
  EXPECT_TRUE(closedByLeaving);
  EXPECT_EQ(page(), before);
  EXPECT_FALSE(gui::isWindowDefined("WinClr"));
  EXPECT_TRUE(d.faults().empty()) << (d.faults().empty() ? "" : d.faults()[0]);
}

TEST_F(EditorFormat, FontListsSetTheFaceAndSizeOfTheSelection) {
  ASSERT_NO_FATAL_FAILURE(edit());
  selectText("ячейка"_w);
  // The face list drops down at most 320 pixels high.
  auto* faces = qobject_cast<QComboBox*>(gui::findControl("WinGen", "cboFont")->widget());
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(faces->view()->window()->maximumHeight(), 320);
  ASSERT_TRUE(d.choose("WinGen", "cboFont", 3));
  ASSERT_TRUE(d.choose("WinGen", "cboSize", 5));
  EXPECT_NE(page().find("<FONT face=\"Courier New\" size=\"5\">ячейка</FONT>"_s), std::string::npos) << page();
}

TEST_F(EditorFormat, AlignmentAndFrameGoOnlyToTheSelectedTableOrPicture) {
  ASSERT_NO_FATAL_FAILURE(edit());
  struct Step {
    const char* select;  // an element id to select as an object, or "" for text
    const char* item;
    const char* tableAlign, *tableRules, *pictureAlign;  // afterwards
  } steps[] = {
      {"", "mnuTblCenter", "null", "null", "null"},
      {"", "mnuImgRight", "null", "null", "null"},
      {"t1", "mnuImgRight", "null", "null", "null"},
      {"t1", "mnuTblCenter", "center", "null", "null"},
      {"t1", "mnuTblRows", "center", "rows", "null"},
      {"i1", "mnuTblLeft", "center", "rows", "null"},
      {"i1", "mnuTblNone", "center", "rows", "null"},
      {"i1", "mnuImgRight", "center", "rows", "right"},
      {"i1", "mnuImgNone", "center", "rows", "null"},
      {"t1", "mnuTblAll", "center", "all", "null"},
  };
  for (const Step& s : steps) {
    if (*s.select) ASSERT_NO_FATAL_FAILURE(selectObject(s.select));
    else ASSERT_NO_FATAL_FAILURE(selectText("Вот"_w));
    ASSERT_TRUE(d.chooseMenu("WinGen", s.item)) << s.item;
    EXPECT_EQ(attribute("t1", "align"), s.tableAlign) << s.select << " " << s.item;
    EXPECT_EQ(attribute("t1", "rules"), s.tableRules) << s.select << " " << s.item;
    EXPECT_EQ(attribute("i1", "align"), s.pictureAlign) << s.select << " " << s.item;
  }
}

TEST_F(EditorFormat, FindWalksThroughTheMatchesAndThenFindsNothingUntilStartedAgain) {
  for (const char* pageName : {"preview", "edit page"}) {
    if (std::string(pageName) == "edit page") {
      ASSERT_NO_FATAL_FAILURE(edit());
    }
    session->WinGen->control("txtFind")->setValue(" кот "_s);  // the blanks are trimmed
    const std::string m1 = "m1:кот"_s, m2 = "m2:КОТ"_s, m3 = "m3:кот"_s;
    struct Step {
      const char* button;
      const std::string& selected;
    } steps[] = {{"FIND2", m1}, {"FIND2", m2}, {"FIND2", m3}, {"FIND2", m3}, {"FIND2", m3},
                 {"FIND1", m1}, {"FIND2", m2}, {"FIND1", m1}};
    int n = 0;
    for (const Step& s : steps) {
      ASSERT_TRUE(d.press("WinGen", s.button));
      EXPECT_EQ(selection(), s.selected) << pageName << " step " << ++n;
    }
    // Blanks alone search for nothing.
    session->WinGen->control("txtFind")->setValue("   ");
    ASSERT_TRUE(d.press("WinGen", "FIND1"));
    EXPECT_EQ(selection(), m1) << pageName;
  }
}

// A match far down a long page is scrolled into view on both pages, its
// text lying straight in the page body as a question's text does.
TEST_F(EditorFormat, FindScrollsAMatchFarDownThePageIntoView) {
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "строка текста<BR>"_s;
  ASSERT_TRUE(testfiles::CREATEBHT(projectFolder() / sys::diskName(kName),
                                   "[HEADER] Длинный [HEADER][QUE] "_s + lines +
                                       "Где кит? [DETAIL]S1:1:1[DETAIL] [QUE]"_s));
  ASSERT_TRUE(d.dblclick("WinGen", "Grid1"));
  for (const char* pageName : {"preview", "edit page"}) {
    if (std::string(pageName) == "edit page") {
      ASSERT_NO_FATAL_FAILURE(edit());
    }
    // The page shows its top, two hundred lines above the match.
    ASSERT_LT(std::stoi(script("String(scrollY)")), 100) << pageName;
    session->WinGen->control("txtFind")->setValue("кит"_s);
    ASSERT_TRUE(d.press("WinGen", "FIND1"));
    // The selected match's box lies inside the view.
    EXPECT_EQ(script(QStringLiteral(
                  "(function(){var s=getSelection();if(!s.rangeCount)return 'none';"
                  "var b=s.getRangeAt(0).getBoundingClientRect();"
                  "return s.toString()+(b.height>0&&b.top>=0&&b.bottom<=innerHeight?' shown':"
                  "' at '+b.top+' in a view of '+innerHeight);})()")),
              "кит shown"_s)
        << pageName;
    screenshot(std::string(pageName) == "preview" ? "find_preview" : "find_edit");
  }
}

TEST_F(EditorFormat, ObjectViewShowsTheWholeSelectedPlanOrSoundBlock) {
  ASSERT_NO_FATAL_FAILURE(edit());
  // Text over several lines: a table cell and a picture's block after the
  // question's line.
  const std::string lines = "Вот кот.ячейка[PLAN]plan.png[PLAN]"_s;
  const std::string linesShown = "Вот кот.\r\nячейка\r\n[PLAN]plan.png[PLAN]"_s;
  struct Case {
    const char* select;  // text to select, or "#id" for an object
    const char* shown;   // "picture", "sound" or "" for no window
    const char* label = nullptr;  // the label's text when not the selected text
  } cases[] = {
      {lines.c_str(), "picture", linesShown.c_str()},
      {"[PLAN]plan.png[PLAN]", "picture"},
      {"[WAVE]s.wav[WAVE]", "sound"},
      {"[PLAN]plan.png[PLAN] [WAVE]s.wav[WAVE]", "picture"},
      {"[WAVE]s.wav", ""},
      {"plan.png", ""},
      {"#i1", ""},
  };
  for (const Case& c : cases) {
    if (c.select[0] == '#') ASSERT_NO_FATAL_FAILURE(selectObject(c.select + 1));
    else ASSERT_NO_FATAL_FAILURE(selectText(c.select));
    std::string shown, label, picture;
    int width = 0, height = 0;
    if (*c.shown)
      d.answer("WinObj", [&](gui::Window& w) {
        width = w.width();
        height = w.height();
        label = w.control("lblFile")->value();
        // The label is high enough for its whole text.
        auto* l = qobject_cast<QLabel*>(w.control("lblFile")->widget());
        ASSERT_NE(l, nullptr);
        EXPECT_LE(l->heightForWidth(l->width()), l->height()) << c.select;
        shown = w.control("Image1") ? "picture" : w.control("Play1") ? "sound" : "?";
        if (w.control("Image1")) picture = gui::property(*w.control("Image1"), "picture");
        screenshot(c.label ? "object_lines" : shown == "picture" ? "object_picture" : "object_sound");
        // A click on the background closes the window.
        ASSERT_TRUE(d.press("WinObj", "lblBack"));
      });
    ASSERT_TRUE(d.press("WinGen", "PROP"));
    EXPECT_EQ(shown, c.shown) << c.select;
    EXPECT_TRUE(d.faults().empty()) << c.select;  // no window opened unasked
    if (shown == "picture") {
      EXPECT_EQ(width, 700);
      EXPECT_EQ(height, 480);
      EXPECT_EQ(picture, sys::Path(projectFolder() / "plan.png").text());
    } else if (shown == "sound") {
      EXPECT_EQ(width, 470);
      EXPECT_EQ(height, 130);
    }
    if (*c.shown) {
      EXPECT_EQ(label, c.label ? c.label : c.select);
    }
  }
}

// The sound of a selected block waits for the author: opening its view
// plays nothing, the bar's play button starts it.
TEST_F(EditorFormat, ObjectViewStartsTheSoundOnlyFromItsPlayButton) {
  fs::copy_file(VELMORA_SOURCE_DIR "/tests/data/sound/tone.wav", projectFolder() / "s.wav");
  ASSERT_NO_FATAL_FAILURE(edit());
  ASSERT_NO_FATAL_FAILURE(selectText("[WAVE]s.wav[WAVE]"));
  bool opened = false, playingAtOpen = true, playingAfterPress = false;
  d.answer("WinObj", [&](gui::Window&) {
    opened = true;
    gui::processEvents();
    playingAtOpen = gui::soundPlaying();
    ASSERT_TRUE(d.press("WinObj", "Play1Play"));
    playingAfterPress = gui::soundPlaying();
    ASSERT_TRUE(d.press("WinObj", "lblBack"));
  });
  ASSERT_TRUE(d.press("WinGen", "PROP"));
  ASSERT_TRUE(opened);
  EXPECT_FALSE(playingAtOpen);
  EXPECT_TRUE(playingAfterPress);  // the media backend plays here at all
  EXPECT_FALSE(gui::soundPlaying());  // closing the view stops it
}

TEST_F(EditorFormat, SourceViewSavesAsHtmOrAsTheProjectAndClosingTheQuestionSavesNothing) {
  ASSERT_NO_FATAL_FAILURE(edit());
  const fs::path htm = projectFolder() / sys::diskName(kName + ".htm");
  const std::string question = "Сохранить "_s + sys::Path(projectFolder()).text() + "/";
  std::vector<std::string> boxes;
  auto box = [&](const char* button, int result) {
    d.answer("WinMsg", [&, button](gui::Window& w) {
      boxes.push_back(w.control("lblMess")->value());
      if (button) d.press("WinMsg", button);
    }, result);
  };

  // An object selected: no source view.
  ASSERT_NO_FATAL_FAILURE(selectObject("t1"));
  box(nullptr, 2);
  ASSERT_TRUE(d.key("WinGen", 'H', gui::key::Alt, "Grid1"));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Снимите выделение"_s}));
  ASSERT_NO_FATAL_FAILURE(selectText("Вот"_w));

  // The box closed without a choice: nothing written, the source view stays.
  std::string shown;
  bool stillOpen = false;
  d.answer("WinHtml", [&](gui::Window& w) {
    shown = w.control("Edit_1")->value();
    screenshot("source_view");
    ASSERT_TRUE(d.press("WinHtml", "butSave"));
    stillOpen = gui::isWindowDefined("WinHtml");
  });
  box(nullptr, 0);
  ASSERT_TRUE(d.key("WinGen", 'H', gui::key::Alt, "Grid1"));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(boxes.back(), question);
  EXPECT_EQ(shown.find("file:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("src=\"p.png\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("?<BR>\r\nВот"_s), std::string::npos) << shown;
  EXPECT_FALSE(fs::exists(htm));
  EXPECT_EQ(projectText(), kProject);

  // "htm": the box's text as the HTML file; the page stays in edit mode.
  const std::string edited = "Текст<BR>\r\nстраницы"_s;
  d.answer("WinHtml", [&](gui::Window& w) {
    w.control("Edit_1")->setValue(edited);
    ASSERT_TRUE(d.press("WinHtml", "butSave"));
  });
  box("But1", 0);
  ASSERT_TRUE(d.key("WinGen", 'H', gui::key::Alt, "Grid1"));
  std::ifstream in(htm, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), edited);
  EXPECT_TRUE(session->pageEditable);
  EXPECT_EQ(projectText(), kProject);

  // "bht": the text as it stands becomes the project, which is shown again.
  const std::string project = "[HEADER] Новый [HEADER][QUE] Вопрос<BR>\r\nдва [DETAIL]S1:1:1[DETAIL] [QUE]"_s;
  d.answer("WinHtml", [&](gui::Window& w) {
    w.control("Edit_1")->setValue(project);
    ASSERT_TRUE(d.press("WinHtml", "butSave"));
  });
  box("But2", 0);
  ASSERT_TRUE(d.key("WinGen", 'H', gui::key::Alt, "Grid1"));
  EXPECT_EQ(projectText(), project);
  EXPECT_FALSE(session->pageEditable);
  EXPECT_NE(page().find("Вопрос № 1"_s), std::string::npos) << page();
  EXPECT_FALSE(gui::isWindowDefined("WinHtml"));
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorFormat, SymbolFaceDrawsItsSignsInThePage) {
  ASSERT_NO_FATAL_FAILURE(edit());
  ASSERT_TRUE(browser().setBodyInnerHtml(
      "<FONT FACE=\"Symbol\" id=\"s\">abg\xAE</FONT><br><span id=\"g\" style=\"font-family:'DejaVu Sans'\">"
      "&alpha;&beta;&gamma;&rarr;</span><br><span id=\"l\" style=\"font-family:'DejaVu Sans'\">abg\xAE</span>"
      "<br><FONT FACE=\"Wingdings\" id=\"w\">\xA4</FONT>"));
  std::string fonts;
  const auto fontsLoaded = [&] { return (fonts = script(QStringLiteral("document.fonts.status"))) == "loaded"; };
  ASSERT_TRUE(testutil::toolkitUntil(fontsLoaded)) << "the page's fonts are " << fonts;
  screenshot("symbol_page");
  // The same signs take the same room; the letters another.
  const QString width = QStringLiteral("document.getElementById('%1').getBoundingClientRect().width");
  const double symbol = browser().runScript(width.arg(QLatin1String("s")))->toDouble();
  ASSERT_GT(symbol, 10);
  EXPECT_NEAR(symbol, browser().runScript(width.arg(QLatin1String("g")))->toDouble(), 0.5);
  EXPECT_GT(std::abs(symbol - browser().runScript(width.arg(QLatin1String("l")))->toDouble()), 2);

  // By pixels: each code drawn in its face against the sign and against the
  // letter in an ordinary face; the number of differing pixels is returned.
  const QString differs = QStringLiteral(
      "(function(face, code, other, text){"
      "function px(f, t){var c=document.createElement('canvas');c.width=60;c.height=60;"
      "var x=c.getContext('2d');x.fillStyle='#fff';x.fillRect(0,0,60,60);x.fillStyle='#000';"
      "x.font='40px '+f;x.fillText(t,5,45);return x.getImageData(0,0,60,60).data;}"
      "var a=px(face, code), b=px(other, text), n=0;"
      "for(var i=0;i<a.length;i+=4) if(Math.abs(a[i]-b[i])>96) n++; return n;})");
  struct Case {
    const char* face;
    const char* code;
    const char* sign;
  } cases[] = {{"Symbol", "a", "\\u03b1"}, {"Symbol", "\\u00ae", "\\u2192"}, {"Wingdings", "\\u00a4", "\\u25c9"}};
  for (const Case& c : cases) {
    auto count = [&](const char* face, const char* other, const char* text) {
      return browser().runScript(differs + QStringLiteral("('%1','%2','%3','%4')")
                                               .arg(QLatin1String(face), QLatin1String(c.code),
                                                    QLatin1String(other), QLatin1String(text)))
          ->toInt();
    };
    const int againstSign = count(c.face, "DejaVu Sans", c.sign);
    const int againstLetter = count(c.face, "DejaVu Sans", c.code);
    EXPECT_LT(againstSign * 4, againstLetter) << c.face << " " << c.code;
  }
}
