/*
 * Drives the classic editor's main window, WinGen, and checks what it shows and what it writes.
 * Each test writes projects into the projects folder, calls open(), and then presses tool buttons
 * or chooses grid and list rows. twoProjects gives Alpha, with three questions and a media folder,
 * and Beta, with one question. Message boxes and input forms are answered by handlers that box()
 * and form() queue before the press that raises them. The editQuestions and build seams in the
 * context are replaced by lambdas that record what the editor hands on. The last tests grab the
 * tool buttons, tool tips, project list and menus and compare their pixels with the theme colours.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QImage>
#include <QMenu>
#include <QPixmapCache>
#include <QTableWidget>
#include <QToolTip>

#include "edition51/kit/button_sets.h"
#include "edition51/testfiles/old_project_in_default_charset.h"
#include "classic_editor_fixture.h"
#include "help_cases.h"
#include "screen_shot.h"

namespace {

// Adds the two-project setup and a reader of grid cell alignment to the shared fixture.
class EditorWindow : public ClassicEditor {
 protected:
  void twoProjects() {
    // The second field of each question detail gives the points: 2, 5 and 1. Only the second
    // question names a sound and a plan, and the lines below put both files in Alpha's media
    // folder.
    write(projects() + "Alpha.rtf",
          project("Alpha test", {question("S0100:2:1", "First {\\b bold}"),
                                 question("S0010:5:1", "Second\\par [WAVE] ring.wav [WAVE]\\par [PLAN] map.gif [PLAN]"),
                                 question("S1000:1:1", "Third")}));
    fs::create_directory(projects() + "Alpha");
    write(projects() + "Alpha/ring.wav", "RIFF");
    write(projects() + "Alpha/map.gif", "GIF89a\x01\x00\x01\x00");
    // Beta's one question matches its section total of one.
    write(projects() + "Beta.rtf", project("Beta test", {question("S01:1:1", "Only")}, "1:Part:1:1:0"));
  }

  // The horizontal alignment of a grid's cell, -1 when it has no cell.
  static int alignment(const char* grid, int row, int column) {
    // Rows and columns are counted from 1 here and are shifted to the table's 0-based indices.
    auto* table = qobject_cast<QTableWidget*>(gui::findControl("WinGen", grid)->widget());
    const QTableWidgetItem* item = table ? table->item(row - 1, column - 1) : nullptr;
    // Only the horizontal bits of the alignment are kept, so AlignHCenter compares equal whatever
    // the vertical alignment is.
    return item ? int(item->textAlignment() & Qt::AlignHorizontal_Mask) : -1;
  }
};

TEST_F(EditorWindow, ShowsTheFirstProjectAndPreviewsQuestionsInTheWorkFolder) {
  twoProjects();
  open();
  // Opening chooses the first project in the list, Alpha, and loads it before anything is chosen.
  EXPECT_EQ(read("cboProject", "text"), "Alpha");
  EXPECT_EQ(read("lblTema1", "caption"), "Alpha test");
  EXPECT_EQ(read("Grid1", "rowcount"), "3");
  EXPECT_EQ(read("Grid2", "rowcount"), "1");
  EXPECT_EQ(read("lblTema3", "caption"), "Количество вопросов - 3"_s);
  // Three questions against a section total of two: the count is red.
  EXPECT_EQ(read("lblTema3", "forecolor"), "255,0,0");
  EXPECT_EQ(read("lblRez", "caption"), "Расчет оценки (Балл)"_s);
  EXPECT_EQ(read("EditRez"), "3=5");
  // The cells are centred, but for the section names at the left.
  for (int column = 1; column <= 3; ++column)
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(alignment("Grid1", row, column), Qt::AlignHCenter) << column;
  // Grid2 has five columns for the single section "1:Part:2:2:0". Column 2 holds its name, Part.
  for (int column = 1; column <= 5; ++column)
    EXPECT_EQ(alignment("Grid2", 1, column), column == 2 ? Qt::AlignLeft : Qt::AlignHCenter) << column;

  // The page lies in the station's working folder, not in the program folder.
  const std::string page = work() + "sh.html";
  // The written page holds the project's title before any question is chosen.
  EXPECT_NE(slurp(page).find("Alpha test"), std::string::npos) << slurp(page);
  EXPECT_FALSE(fs::exists(folder.path() + "/sh.html"));

  // Row 2 is Alpha's second question, the one with a sound and a plan, so both buttons become
  // enabled and the sound's full path is kept in previewSound.
  ASSERT_TRUE(d.choose("WinGen", "Grid1", 2));
  ASSERT_TRUE(session->browser->waitForPage());
  EXPECT_EQ(read("LblQ", "caption"), "Вопрос 2"_s);
  EXPECT_EQ(read("bWave", "enabled"), "1");
  EXPECT_EQ(read("bPlan", "enabled"), "1");
  EXPECT_EQ(session->previewSound, projects() + "Alpha/ring.wav");
  EXPECT_NE(session->browser->bodyInnerText().value_or("").find("Second"), std::string::npos);
  // The wave tag's file name is kept out of the page written to the work folder.
  EXPECT_EQ(slurp(page).find("ring.wav"), std::string::npos);

  // An answer for WinObj is queued before each press that opens it. Each answer records the file
  // label, and the one for the sound also checks that a player control exists.
  d.answer("WinObj", [this](gui::Window& w) { boxes.push_back(w.control("lblFile")->value()); }, 0);
  ASSERT_TRUE(d.press("WinGen", "bPlan"));
  d.answer("WinObj", [this](gui::Window& w) {
    boxes.push_back(w.control("lblFile")->value());
    EXPECT_NE(w.control("Play1Play"), nullptr);
  }, 0);
  ASSERT_TRUE(d.press("WinGen", "bWave"));
  // The labels name the plan first and then the sound, each with its full path in the project's
  // media folder.
  EXPECT_EQ(boxes, (std::vector<std::string>{"План "_s + projects() + "Alpha/map.gif",
                                             "Звук "_s + projects() + "Alpha/ring.wav"}));

  // Question 3 names no sound, so bWave is disabled again.
  ASSERT_TRUE(d.choose("WinGen", "Grid1", 3));
  ASSERT_TRUE(session->browser->waitForPage());
  EXPECT_EQ(read("bWave", "enabled"), "0");

  // Another project replaces everything shown.
  ASSERT_TRUE(d.choose("WinGen", "cboProject", 2));
  ASSERT_TRUE(session->browser->waitForPage());
  EXPECT_EQ(read("lblTema1", "caption"), "Beta test");
  EXPECT_EQ(read("Grid1", "rowcount"), "1");
  // Beta's one question does not pass its section total, so the count is black.
  EXPECT_EQ(read("lblTema3", "forecolor"), "0,0,0");
  // No question is chosen in the new project, so the question label is empty.
  EXPECT_EQ(read("LblQ", "caption"), "");
  // The question list, not repainted while the project was read, is again.
  EXPECT_TRUE(gui::findControl("WinGen", "Grid1")->widget()->updatesEnabled());

  // Closing the session removes the page from the work folder.
  session.reset();
  EXPECT_FALSE(fs::exists(page));
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorWindow, HeaderLabelSortsAndThePreviewFollowsTheQuestionNumber) {
  twoProjects();
  open();
  // Sorting by points puts question 3 (1 point) first, question 1 (2 points) second and question 2
  // (5 points) last, so column 1 reads 3, 1, 2.
  ASSERT_TRUE(d.press("WinGen", "Grid1H2"));  // by points: 1, 2, 5
  gui::Control* grid = gui::findControl("WinGen", "Grid1");
  EXPECT_EQ(grid->cell(1, 1), "3");
  EXPECT_EQ(grid->cell(3, 1), "2");
  // The sorted rows stay centred.
  for (int column = 1; column <= 3; ++column)
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(alignment("Grid1", row, column), Qt::AlignHCenter) << column;
  // Row 3 now holds question 2. The label and the preview follow the number in column 1, not the
  // row.
  ASSERT_TRUE(d.choose("WinGen", "Grid1", 3));
  ASSERT_TRUE(session->browser->waitForPage());
  EXPECT_EQ(read("LblQ", "caption"), "Вопрос 2"_s);
}

// The preview shows a question's lines one under the other, as the built
// test does, and its picture from the media folder's file whatever the case
// of its name.
TEST_F(EditorWindow, ThePreviewKeepsItsLinesAndShowsItsPicture) {
  write(projects() + "Alpha.rtf",
        project("Alpha test", {question("S0100:2:1", "Line one\\par Line two ~ PIC.PNG : L ~\\par Line three")}));
  fs::create_directory(projects() + "Alpha");
  fs::copy_file(std::string(VELMORA_SOURCE_DIR) + "/dist/example/picture.png", projects() + "Alpha/pic.png");
  open();
  // Before any question is chosen, the preview shows the project's description.
  EXPECT_NE(session->browser->bodyInnerText().value_or("").find("About Alpha test"), std::string::npos);
  ASSERT_TRUE(d.choose("WinGen", "Grid1", 1));
  ASSERT_TRUE(session->browser->waitForPage());
  const std::string shown = session->browser->bodyInnerText().value_or("");
  // innerText separates the lines with CR LF, so the test looks for that pair between them.
  EXPECT_NE(shown.find("Line one\r\nLine two"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\r\nLine three"), std::string::npos) << shown;
  const std::string html = session->browser->bodyInnerHtml().value_or("");
  EXPECT_NE(html.find("src=\"file://" + projects() + "Alpha/pic.png\""), std::string::npos) << html;
  testutil::screenShot("classic_editor_preview");
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorWindow, OpeningPutsTheEditorButtonSetInPlace) {
  // The start set is put in place first so that open() has to switch sets. It is put back at the
  // end so later tests begin from it.
  edition51::kit::useStartSet();
  open();
  // The tool bar buttons are listed in the editor set only.
  EXPECT_NE(edition51::kit::listedButton(edition51::kit::currentButtons(), "WinGen", "tbar1"), nullptr);
  edition51::kit::useStartSet();
}

TEST_F(EditorWindow, EmptyFolderOpensEmptyAndRefusesWhatNeedsAProject) {
  open();
  EXPECT_EQ(read("Grid1", "rowcount"), "0");
  EXPECT_EQ(read("Grid2", "rowcount"), "0");
  EXPECT_EQ(read("lblTema1", "caption"), "");
  int calls = 0;
  // Both seams bump the same counter. If it stays at 0, none of the refused tools reached either
  // seam.
  ctx.editQuestions = [&calls](const std::string&, int) { return ++calls, true; };
  ctx.build = [&calls](EditorSession&) { ++calls; };
  // A box answer is queued before each press, and the check below expects five equal messages, one
  // from each tool.
  for (const char* tool : {"tbar2", "tbar3", "tbar4", "tbar5", "tbar7"}) {
    box();
    ASSERT_TRUE(d.press("WinGen", tool)) << tool;
  }
  EXPECT_EQ(boxes, std::vector<std::string>(5, "Отсутствует наименование файла"_s));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(fs::is_empty(projects()));

  // A new project is made and shown.
  form({"Химия"_s, "About", "2", "3", "-", "Химия"_s});
  ASSERT_TRUE(d.press("WinGen", "tbar1"));
  // The file is made with an upper-case .RTF extension, and its name is looked up through
  // sys::diskName.
  EXPECT_TRUE(fs::is_regular_file(sys::diskName(projects() + "Химия.RTF"_s)));
  EXPECT_TRUE(fs::is_directory(sys::diskName(projects() + "Химия"_s)));
  EXPECT_EQ(read("cboProject", "text"), "Химия"_s);
  EXPECT_EQ(read("lblTema1", "caption"), "Химия"_s);
  EXPECT_EQ(read("Grid1", "rowcount"), "3");
  EXPECT_EQ(read("Grid2", "rowcount"), "2");
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorWindow, NewProjectRefusals) {
  twoProjects();
  open();
  // Each case pairs a form with the one message it must raise. The title is checked before the
  // file name, and a name that leaves the projects folder or enters a subfolder is refused by
  // name. An existing name is found whatever its case, so beta meets Beta.rtf.
  struct Case {
    std::vector<std::string> form;
    std::string message;
  } cases[] = {
      {{"", "", "1", "1", "-", "X"}, "Отсутствует наименование теста"_s},
      {{"T", "", "1", "1", "-", ""}, "Отсутствует наименование файла"_s},
      {{"T", "", "1", "1", "-", "../up"}, "Недопустимое имя проекта: ../up"_s},
      {{"T", "", "1", "1", "-", "sub/x"}, "Недопустимое имя проекта: sub/x"_s},
      {{"T", "", "1", "1", "-", "beta"}, projects() + "beta.RTF " + "уже существует"_s},
  };
  for (const Case& c : cases) {
    form(c.form);
    box();
    ASSERT_TRUE(d.press("WinGen", "tbar1"));
  }
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(c.message);
  EXPECT_EQ(boxes, expected);
  // None of the refusals adds a project to the list.
  EXPECT_EQ(gui::findControl("WinGen", "cboProject")->items().size(), 2u);
  // ../up would have landed in the temporary folder's root, and nothing is written there.
  EXPECT_FALSE(fs::exists(folder.path() + "/up.RTF"));
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorWindow, CopyAndDeleteChangeTheListAndLoadTheProject) {
  twoProjects();
  open();
  form({"Gamma"});
  // tbar4 copies the current project, Alpha, with its media folder under the name from the form,
  // and then loads the copy.
  ASSERT_TRUE(d.press("WinGen", "tbar4"));
  EXPECT_EQ(slurp(projects() + "Gamma.rtf"), slurp(projects() + "Alpha.rtf"));
  EXPECT_EQ(slurp(projects() + "Gamma/ring.wav"), "RIFF");
  EXPECT_EQ(read("cboProject", "text"), "Gamma");
  EXPECT_EQ(read("lblTema1", "caption"), "Alpha test");  // the copy keeps its title

  form({"Beta"});
  box();
  ASSERT_TRUE(d.press("WinGen", "tbar4"));
  // A copy onto an existing project is refused, and the message names the target file.
  EXPECT_EQ(boxes.back(), projects() + "Beta.rtf " + "уже существует"_s);

  // "Отмена" keeps the project.
  box("But2");
  // But2 on the confirming box keeps the project. With But1, below, the project and its media
  // folder are deleted.
  ASSERT_TRUE(d.press("WinGen", "tbar3"));
  EXPECT_TRUE(fs::exists(projects() + "Gamma.rtf"));
  EXPECT_EQ(boxes.back(), "Удалить проект Gamma"_s);
  box("But1");
  ASSERT_TRUE(d.press("WinGen", "tbar3"));
  EXPECT_FALSE(fs::exists(projects() + "Gamma.rtf"));
  EXPECT_FALSE(fs::exists(projects() + "Gamma"));
  // After the delete, the list falls back to the remaining projects and loads the first one,
  // Alpha.
  EXPECT_EQ(gui::findControl("WinGen", "cboProject")->items(), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(read("cboProject", "text"), "Alpha");
  EXPECT_EQ(read("Grid1", "rowcount"), "3");
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(EditorWindow, EditBuildAndImportGoThroughTheirSeams) {
  twoProjects();
  std::vector<std::pair<std::string, int>> edits;
  // The edit seam gets the project's file and the chosen question number. It rewrites the file as
  // a one-question project titled Edited and returns true.
  ctx.editQuestions = [this, &edits](const std::string& file, int n) {
    edits.emplace_back(file, n);
    write(file, project("Edited", {question("S1:1:1", "x")}));
    return true;
  };
  std::string built;
  // The build seam records the title and question count of the project it is handed.
  ctx.build = [&built](EditorSession& s) { built = s.project.title + ":" + std::to_string(s.project.questionCount); };
  open();
  ASSERT_TRUE(d.choose("WinGen", "Grid1", 2));
  // With row 2 chosen, tbar2 hands question number 2 to the edit seam.
  ASSERT_TRUE(d.press("WinGen", "tbar2"));
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0], std::make_pair(projects() + "Alpha.rtf", 2));
  // The editor saved: the project is loaded again.
  EXPECT_EQ(read("lblTema1", "caption"), "Edited");
  ASSERT_TRUE(d.press("WinGen", "tbar7"));
  // The build sees the reloaded project: one question, titled Edited.
  EXPECT_EQ(built, "Edited:1");

  // The import of an older project.
  const std::string old = folder.path() + "/old.rtf";
  // The older format carries its values inside its tags, with the title first in HEADER.
  write(old, kHead + "[HEADER:Old one:1:10:1HEADER]\\par [DESCR: d DESCR]\\par [QUE1:0100\\par [TEXT: q TEXT]QUE1]}");
  // The import form takes the old file's path, then the new project's name.
  form({old, "Imported"});
  ASSERT_TRUE(d.press("WinGen", "tbar6"));
  EXPECT_TRUE(fs::exists(projects() + "Imported.rtf"));
  EXPECT_EQ(read("cboProject", "text"), "Imported");
  EXPECT_EQ(read("lblTema1", "caption"), "Old one");
  EXPECT_EQ(read("Grid1", "rowcount"), "1");

  form({old, "a/b"});
  box();
  ASSERT_TRUE(d.press("WinGen", "tbar6"));
  // Unlike the new-project refusal, the import's message puts the name in quotes.
  EXPECT_EQ(boxes.back(), "Недопустимое имя проекта: \"a/b\""_s);
  EXPECT_TRUE(d.faults().empty());
}

// "Import" of an older project saved with the default charset: the window
// shows the new project's title, section, grading rule and description in
// Cyrillic.
TEST_F(EditorWindow, AnOlderProjectInTheDefaultCharsetImportsInCyrillic) {
  twoProjects();
  open();
  // OlderProject supplies the file's bytes together with the title, description and grading lines
  // the window is expected to show.
  const old_project_fixture::OlderProject older;
  const std::string old = folder.path() + "/old.rtf";
  write(old, older.bytes());
  form({old, "Physics"});
  ASSERT_TRUE(d.press("WinGen", "tbar6"));
  EXPECT_EQ(read("cboProject", "text"), "Physics");
  EXPECT_EQ(read("lblTema1", "caption"), older.title);
  EXPECT_EQ(read("Grid1", "rowcount"), "2");
  ASSERT_EQ(read("Grid2", "rowcount"), "1");
  EXPECT_EQ(gui::findControl("WinGen", "Grid2")->cell(1, 2), older.title);
  // EditRez must hold the second grading line from its fourth character onwards.
  EXPECT_NE(read("EditRez").find(older.grading[1].substr(3)), std::string::npos) << read("EditRez");
  ASSERT_TRUE(session->browser->waitForPage());
  const std::string shown = session->browser->bodyInnerText().value_or("");
  EXPECT_NE(shown.find(older.description), std::string::npos) << shown;
  EXPECT_TRUE(d.faults().empty());
  testutil::screenShot("classic_editor_imported_older_project");
}

}  // namespace

namespace {

// Renders the widget into an image and reads one pixel from it.
QColor pixel(QWidget* w, int x, int y) { return w->grab().toImage().pixelColor(x, y); }

// A long session shows pictures through the gui layer (question pictures,
// the plan picture, the object view) and the toolkit caches its own drawing:
// they fill the pixmap cache, which then lets its least used entries go. Here
// pictures that together pass the cache's limit are shown in turn.
void fillThePixmapCache(const std::string& folder) {
  const int side = 1000;  // 4 bytes a pixel: about 3.8 MB a picture
  // cacheLimit() is in kilobytes, and one picture is 1000*1000*4/1024 = 3906 KB. With a limit of
  // 10240 KB this gives 10240 / 3906 = 2, plus 2, so 4 pictures of about 15.6 MB in all, more than
  // the limit.
  const int pictures = QPixmapCache::cacheLimit() / (side * side * 4 / 1024) + 2;
  gui::Window& w = gui::defineWindow({.name = "WinShown", .width = 100, .height = 100});
  gui::Control& image = w.add({.name = "imgShown", .kind = gui::Kind::Image, .width = 100, .height = 100});
  w.show();
  for (int i = 0; i < pictures; ++i) {
    QImage picture(side, side, QImage::Format_ARGB32);
    // Each picture gets its own colour, so no two files hold the same image.
    picture.fill(QColor(10 * i, 100, 200));
    const std::string file = folder + "/shown" + std::to_string(i) + ".png";
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    image.setPicture(file);
    // Events are processed after each picture so that it is drawn before the next one replaces it.
    gui::processEvents();
  }
  w.release();
}

}  // namespace

// A hover never changes a tool button's picture: the eight buttons are
// entered and left again and again after the pixmap cache has filled, and
// after every event each button shows exactly what it showed before, its
// picture included.
TEST_F(EditorWindow, HoveringTheToolButtonsNeverTakesTheirPictures) {
  twoProjects();
  open();
  // Shots are converted to RGB32 so that images compare by colour alone.
  const auto shot = [](QWidget* b) { return b->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const auto enter = [](QWidget* b) {
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(b, &e);
  };
  const auto leave = [](QWidget* b) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(b, &e);
  };
  const auto sheetPixels = [](const QImage& img) {  // the white sheet of the picture
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == qRgb(255, 255, 255);
    return n;
  };
  std::vector<QWidget*> buttons;
  std::vector<QImage> normal, hovered;
  for (int i = 1; i <= 8; ++i) {
    QWidget* b = gui::findControl("WinGen", "tbar" + std::to_string(i))->widget();
    buttons.push_back(b);
    normal.push_back(shot(b));
    enter(b);
    hovered.push_back(shot(b));
    leave(b);
    // More than 100 white pixels show that the picture is drawn. The hovered shot must differ, so
    // the later checks compare two distinct looks.
    EXPECT_GT(sheetPixels(normal.back()), 100) << "tbar" << i << " shows its picture";
    EXPECT_NE(normal.back(), hovered.back()) << "tbar" << i << " changes its colours when hovered";
  }

  // Only after the cache has filled is each button entered and left 20 times. Each shot is
  // compared pixel for pixel with the one taken before.
  fillThePixmapCache(folder.path());
  for (int round = 1; round <= 20; ++round) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const std::string which = "tbar" + std::to_string(i + 1) + ", round " + std::to_string(round);
      enter(buttons[i]);
      const QImage on = shot(buttons[i]);
      // The failure message gives both white-pixel counts, which tell a lost picture apart from
      // another change.
      ASSERT_TRUE(on == hovered[i]) << which << ", hovered: " << sheetPixels(on) << " pixels of the sheet, "
                                    << sheetPixels(hovered[i]) << " before";
      leave(buttons[i]);
      const QImage off = shot(buttons[i]);
      ASSERT_TRUE(off == normal[i]) << which << ", left: " << sheetPixels(off) << " pixels of the sheet, "
                                    << sheetPixels(normal[i]) << " before";
    }
  }
  // buttons[6] is tbar7, and it is left hovered for the screenshot.
  enter(buttons[6]);
  testutil::screenShot("classic_editor_tool_button_hovered_after_a_full_cache");
}

// The theme reaches the tool tips (dark, white text), the project list
// (light, 400 scaled high) and the menus drawn while the editor is open.
TEST_F(EditorWindow, ThemeColoursOfTheToolTipsTheProjectListAndTheMenus) {
  twoProjects();
  // The three theme colours: light, medium and dark.
  ctx.colours = {common::Colour{226, 234, 242}, common::Colour{180, 192, 202}, common::Colour{95, 123, 158}};
  ctx.heightScale = 0.5;
  open();
  // Each colour is packed as red + 256*green + 65536*blue. For the first colour that gives 226 +
  // 59904 + 15859712 = 15919842.
  EXPECT_EQ(session->themeRgb, (std::array<int, 3>{226 + 256 * 234 + 65536 * 242, 180 + 256 * 192 + 65536 * 202,
                                                  95 + 256 * 123 + 65536 * 158}));

  QWidget* button = gui::findControl("WinGen", "tbar1")->widget();
  // The tip is shown directly, then found among the top-level widgets by Qt's tool tip object name
  // and by being visible.
  QToolTip::showText(button->mapToGlobal(QPoint(2, 2)), button->toolTip(), button);
  gui::processEvents();
  QWidget* tip = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("qtooltip_label") && w->isVisible()) tip = w;
  ASSERT_NE(tip, nullptr);
  // The tip's background near its left edge is the dark theme colour.
  EXPECT_EQ(pixel(tip, 2, tip->height() / 2), QColor(95, 123, 158));
  EXPECT_EQ(tip->palette().color(tip->foregroundRole()), QColor(255, 255, 255));
  QToolTip::hideText();

  auto* combo = static_cast<QComboBox*>(gui::findControl("WinGen", "cboProject")->widget());
  QWidget* list = combo->view()->window();
  // A height of 400, scaled by heightScale 0.5, gives 200.
  EXPECT_EQ(list->maximumHeight(), 200);
  EXPECT_EQ(combo->view()->palette().color(QPalette::Base), QColor(226, 234, 242));

  // A menu shown now: its items lie on the light-to-medium band of the theme.
  QMenu menu;
  menu.addAction(QStringLiteral("First"));
  menu.addAction(QStringLiteral("Second"));
  menu.popup(QPoint(100, 100));
  gui::processEvents();
  const QColor item = pixel(&menu, menu.width() - 4, menu.height() / 2);
  menu.hide();
  // Each channel of the item lies between its medium and light values, for red between 180 and
  // 226.
  for (auto [value, light, medium] : {std::tuple{item.red(), 226, 180}, std::tuple{item.green(), 234, 192},
                                      std::tuple{item.blue(), 242, 202}}) {
    EXPECT_LE(value, light);
    EXPECT_GE(value, medium);
  }
}

// "Справка" says when the help file is missing or nothing opens it, naming
// the file; an opened help says nothing.
TEST_F(ClassicEditor, HelpThatCannotOpenIsTold) {
  open();
  // runHelpCases calls the lambda once per case. When the case is told, a box answer is queued
  // before tbar8 is pressed.
  testutil::runHelpCases(fs::path(folder.path()), [&](const testutil::HelpCase& c) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    if (c.told) box();
    EXPECT_TRUE(d.press("WinGen", "tbar8"));
    // When a box was queued, nothing left pending means the box came up and was answered.
    EXPECT_EQ(d.pendingAnswers(), 0u) << "no message box";
    EXPECT_TRUE(d.faults().empty()) << d.faults().front();
    if (c.told) {
      ASSERT_EQ(boxes.size(), 1u);
      // The message names the help file's full path in the program folder.
      EXPECT_NE(boxes[0].find(ctx.programFolder + "Velmora.chm"), std::string::npos) << boxes[0];
    }
  });
}
