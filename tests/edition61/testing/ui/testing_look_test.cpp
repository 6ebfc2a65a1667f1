// How the testing window and its plan and section windows look: read from
// the painted pixels and the controls' widgets.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QAbstractScrollArea>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QWidget>

#include "core/frame/ui/dialogs.h"
#include "cut_texts.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"
#include "edition61/testing/ui/fixture.h"

namespace {

// With VELMORA_LOOK_SHOTS set to a folder and a real display, the screen is
// saved there under `name` (to look at the windows by eye).
void shot(const std::string& name) {
  const char* folder = std::getenv("VELMORA_LOOK_SHOTS");
  if (!folder) return;
  for (int i = 0; i < 20; ++i) gui::processEvents();
  const std::string command = std::string("import -window root '") + folder + "/" + name + ".png'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

QWidget* widgetOf(const std::string& window, const std::string& control) {
  gui::Control* c = gui::findControl(window, control);
  return c ? c->widget() : nullptr;
}

bool near(QColor a, QColor b, int tolerance = 12) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Share of the pixels of `img` near `c`.
double share(const QImage& img, QColor c, int tolerance = 12) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += near(img.pixelColor(x, y), c, tolerance) ? 1 : 0;
  return double(n) / (img.width() * img.height());
}

// The window as painted, and a control's place in it.
QImage windowImage() { return widgetOf(kWinTest, "Top")->parentWidget()->grab().toImage(); }
QRect placeOf(const std::string& control) { return widgetOf(kWinTest, control)->geometry(); }

// The first row from `top` down at column x whose pixel is not the
// window's background: the top border line of a frame.
int borderRow(const QImage& img, int x, int top, int bottom, QColor back) {
  for (int y = top; y < bottom; ++y)
    if (!near(img.pixelColor(x, y), back, 4)) return y;
  return -1;
}

// A running test with one question of the given kind open.
edition61::TestingWindow& runWithQuestion(ProgramFolder& f, gui::TestDriver& d, char type, const std::string& answer,
                                          const std::string& plan = "", int planHeight = 80, int planWidth = 120) {
  tf::WorkingTest t = sampleTest("Look", {{1, 1, 1, "1", type, answer, "", plan}});
  if (!plan.empty()) {
    writePicture(f.root / plan, planWidth, planHeight);
    t.media = {(f.root / plan).string()};
  }
  f.writeTest("LOOK.vrd", t);
  edition61::TestingWindow& w = openTester(f);
  choose(d, "Smith", 1);
  EXPECT_TRUE(d.press(kWinTest, "Start"));
  openQuestion(d, 1);
  return w;
}

}  // namespace

TEST(TestingLook, StartButtonIsGreenWithWhiteText) {
  ProgramFolder f;
  gui::TestDriver d;
  frame::installButtonPainter();  // as the program does when it starts
  openTester(f);
  const QImage face = widgetOf(kWinTest, "Start")->grab().toImage().copy(QRect(3, 3, 100, 20));
  EXPECT_GT(share(face, QColor(0, 196, 0)), 0.5) << "the face is {0,196,0}";
  EXPECT_GT(share(face, QColor(255, 255, 255), 8), 0.02) << "the caption is white";
}

// At each window size the question's caption stands clear above the
// answer frame's top line, and the line runs unbroken under it.
TEST(TestingLook, QuestionCaptionStaysOffTheAnswerFrameLineAtEverySize) {
  for (const int size : {1, 2, 3, 5}) {
    ProgramFolder f;
    gui::TestDriver d;
    frame::Settings s = f.settings();
    s.SIZE_SCR = size;
    f.settings(s);
    f.st.screenWidth = 1024;
    f.st.screenHeight = 768;
    runWithQuestion(f, d, 'S', "A");
    ASSERT_FALSE(d.read(kWinTest, "lblNQ", "caption").empty()) << size;
    const QImage img = windowImage();
    const QRect answer = placeOf("frmOtv"), caption = placeOf("lblNQ");
    const QColor back = img.pixelColor(answer.x() + 150, answer.bottom() - 4);
    const int row = borderRow(img, answer.x() + 200, answer.y(), answer.y() + 30, back);
    ASSERT_GE(row, 0) << "no top border at size " << size;
    const QColor line = img.pixelColor(answer.x() + 200, row);
    for (int x = caption.x(); x < std::min(caption.right(), answer.right() - 6); ++x)
      ASSERT_TRUE(near(img.pixelColor(x, row), line, 16))
          << "border broken at column " << x << " row " << row << ", size " << size;
    EXPECT_LT(caption.bottom(), row) << "the caption sits on the frame's line at size " << size;
    gui::findWindow(kWinTest)->release();
  }
}

TEST(TestingLook, FramesAndTheirEdgesShowWhole) {
  ProgramFolder f;
  gui::TestDriver d;
  runWithQuestion(f, d, 'S', "A");
  ASSERT_FALSE(d.read(kWinTest, "lblNQ", "caption").empty());
  shot("testing-window");
  const QImage img = windowImage();
  const QColor back = img.pixelColor(placeOf("frmOtv").x() + 150, placeOf("frmOtv").bottom() - 4);

  // The answer frame's top border runs unbroken under the question caption.
  const QRect answer = placeOf("frmOtv");
  const int row = borderRow(img, answer.x() + 200, answer.y(), answer.y() + 20, back);
  ASSERT_GE(row, 0) << "no top border";
  const QColor line = img.pixelColor(answer.x() + 200, row);
  for (int x = answer.x() + 200; x < answer.right() - 6; ++x)
    ASSERT_TRUE(near(img.pixelColor(x, row), line, 16))
        << "border broken at column " << x << " row " << row << " frame " << answer.y() << " caption "
        << placeOf("lblNQ").y();
  const QRect caption = placeOf("lblNQ");
  EXPECT_LT(caption.bottom(), row) << "the caption stays clear of the border";

  // The extra frame around the sound and plan buttons is drawn inside the
  // answer frame.
  const QRect extra = placeOf("frmD");
  EXPECT_GE(borderRow(img, extra.right() - 4, extra.y(), extra.y() + 30, back), 0) << "frame \"frmD\" not drawn";

  // The two timer boxes have a sunken edge.
  for (const char* box : {"lblBoxSt1", "lblBoxSt2"}) {
    auto* frame = qobject_cast<QFrame*>(widgetOf(kWinTest, box));
    ASSERT_NE(frame, nullptr) << box;
    EXPECT_EQ(frame->frameShadow(), QFrame::Sunken) << box;
    EXPECT_GT(frame->frameWidth(), 0) << box;
  }

  // The captions over the statistics bars are not covered by anything.
  const QWidget* parent = widgetOf(kWinTest, "Top")->parentWidget();
  for (const char* c : {"lblQwR", "lblQwN", "lblQwO"}) {
    const QRect r = placeOf(c);
    for (QPoint p : {r.topLeft() + QPoint(2, 2), r.center(), QPoint(r.x() + 60, r.center().y())})
      EXPECT_EQ(parent->childAt(p), widgetOf(kWinTest, c)) << c << " covered at " << p.x() << "," << p.y();
  }
}

TEST(TestingLook, MessageBoxesOfTestingModeCarryTheProgramName) {
  ProgramFolder f;
  gui::TestDriver d;
  runWithQuestion(f, d, 'S', "A");
  std::string title;
  d.answer("WinMsg", [&title](gui::Window& box) { title = box.title(); }, 2);
  ASSERT_TRUE(d.key(kWinTest, 'X', gui::key::Alt));
  EXPECT_EQ(title, f.st.appName);
}

TEST(TestingLook, SectionChooserShowsMarkPicturesWithoutAHeader) {
  ProgramFolder f;
  frame::Settings set = f.settings();
  set.T_SECT = true;
  f.settings(set);
  tf::WorkingTest t = sampleTest("Sections", {{1, 1, 1, "1", 'S', "A", "", ""}, {2, 2, 1, "1", 'S', "B", "", ""}});
  t.comment.sections = {{1, "One", 1, 0, 5}, {2, "Two", 1, 0, 7}};
  f.writeTest("S.vrd", t);
  gui::TestDriver d;
  openTester(f);
  ASSERT_TRUE(d.type(kWinTest, "cboFio", "Smith"));
  const QImage empty = QImage(":/pictures/NU16.png").convertToFormat(QImage::Format_ARGB32);
  const QImage plus = QImage(":/pictures/PLUS.png").convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(empty.isNull());
  ASSERT_FALSE(plus.isNull());
  d.answer("WinSect", [&](gui::Window&) {
    auto* grid = qobject_cast<QTableWidget*>(widgetOf("WinSect", "Grid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->horizontalHeader()->isVisible()) << "no header row";
    auto mark = [grid](int row) {
      return grid->item(row, 0)->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(grid->item(0, 0)->text(), "");
    EXPECT_EQ(mark(0), empty);
    shot("section-chooser-before");
    ASSERT_TRUE(d.choose("WinSect", "Grid1", 1));
    ASSERT_TRUE(d.dblclick("WinSect", "Grid1"));
    EXPECT_EQ(grid->item(0, 0)->text(), "") << "a picture, not a text mark";
    EXPECT_EQ(mark(0), plus);
    EXPECT_EQ(mark(1), empty);
    shot("section-chooser-after");
  }, 1);
  ASSERT_TRUE(d.choose(kWinTest, "cboTema", 1));
  EXPECT_EQ(d.pendingAnswers(), 0u);
}

TEST(TestingLook, PlanMarkerIsARingAroundADot) {
  ProgramFolder f;
  gui::TestDriver d;
  edition61::TestingWindow& w = runWithQuestion(f, d, 'P', "0 0 50 50", "plan.png");
  QImage marker;
  d.answer("WinPlan", [&](gui::Window&) {
    edition61::SETPLANZONA(w, 40, 40);
    QWidget* m = widgetOf("WinPlan", "lblZona");
    ASSERT_NE(m, nullptr);
    marker = m->grab().toImage();
    shot("plan-marker");
  }, 1);
  ASSERT_TRUE(d.press(kWinTest, "twinPlan"));
  ASSERT_FALSE(marker.isNull());
  const QColor red(255, 0, 0);
  const int cx = marker.width() / 2, cy = marker.height() / 2;
  // red in the middle, a gap, then the red ring; nothing red in the corners
  EXPECT_TRUE(near(marker.pixelColor(cx, cy), red, 40)) << "no dot in the middle";
  int reds = 0, gap = 0;
  for (int x = cx; x < marker.width(); ++x) {
    const bool isRed = near(marker.pixelColor(x, cy), red, 60);
    if (!isRed && reds > 0 && gap == 0) gap = x;
    if (isRed && gap > 0) {
      reds = -1;
      break;
    }
    if (isRed && gap == 0) ++reds;
  }
  EXPECT_EQ(reds, -1) << "no ring beyond the dot";
  EXPECT_FALSE(near(marker.pixelColor(0, 0), red, 60));
}

// The plan window is as wide as its picture, with no strip beside it. The
// hint of a position question stands left of the Ok button, whole on one
// line or two in a smaller font where the picture is narrower than the hint
// needs; over a picture too narrow even for that it is cut, and shows whole
// as its tool tip.
TEST(TestingLook, PlanWindowIsAsWideAsItsPictureWithTheHintBesideOk) {
  const QString whole = QString::fromUtf8("Установите маркер в зону правильного ответа");
  for (int width : {120, 240, 300, 800}) {
    ProgramFolder f;
    gui::TestDriver d;
    runWithQuestion(f, d, 'P', "0 0 50 50", "plan.png", 80, width);
    bool checked = false;
    d.answer("WinPlan", [&](gui::Window& plan) {
      EXPECT_EQ(plan.widget()->width(), width) << "the client area";
      auto* hint = qobject_cast<QLabel*>(widgetOf("WinPlan", "lbl1"));
      QWidget* ok = widgetOf("WinPlan", "ButOk");
      ASSERT_TRUE(hint && ok) << width;
      EXPECT_LT(hint->geometry().right(), ok->geometry().left()) << width;
      EXPECT_LT(ok->geometry().right(), width) << width;
      if (width >= 240) {
        EXPECT_EQ(hint->text(), whole) << width;
        std::vector<std::string> cut;
        testutil::cut_detail::check(cut, *hint, hint->text(), hint->contentsRect(), hint->wordWrap());
        EXPECT_TRUE(cut.empty()) << width << ": " << cut.front();
      } else {
        EXPECT_EQ(hint->toolTip().toStdString(), whole.toStdString()) << width;
      }
      shot("plan-hint-" + std::to_string(width));
      checked = true;
    }, 1);
    ASSERT_TRUE(d.press(kWinTest, "twinPlan"));
    EXPECT_TRUE(checked) << width;
  }
}

TEST(TestingLook, PlanTallerThanTheScreenScrollsInItsPanel) {
  ProgramFolder f;
  gui::TestDriver d;
  const int tall = f.st.screenHeight + 300;
  edition61::TestingWindow& w = runWithQuestion(f, d, 'P', "0 0 50 50", "tall.png", tall);
  bool checked = false;
  d.answer("WinPlan", [&](gui::Window& plan) {
    EXPECT_LT(plan.height(), f.st.screenHeight);
    auto* panel = qobject_cast<QAbstractScrollArea*>(widgetOf("WinPlan", "imgPlan"));
    ASSERT_NE(panel, nullptr) << "the picture is not in a scrolling panel";
    QScrollBar* bar = panel->verticalScrollBar();
    EXPECT_EQ(bar->maximum() + panel->viewport()->height(), tall) << "the whole picture can be reached";
    // the marker goes where the picture is clicked, counted on the picture
    bar->setValue(bar->maximum());
    edition61::SETPLANZONA(w, 30, tall - 40);
    EXPECT_EQ(w.s.planMarker.row, tall - 40);
    QWidget* marker = widgetOf("WinPlan", "lblZona");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(panel->viewport()->rect().contains(
        marker->mapTo(panel->viewport(), QPoint(marker->width() / 2, marker->height() / 2))))
        << "the marker scrolls with the picture";
    shot("plan-tall");
    checked = true;
  }, 1);
  ASSERT_TRUE(d.press(kWinTest, "twinPlan"));
  EXPECT_TRUE(checked);
}
