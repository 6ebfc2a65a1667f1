// The plan picture of a question (with the answer marker for kind P) and the
// testing help.
#include <QPalette>

#include "core/frame/ui/window_services.h"
#include "platform/gui/window.h"
#include "platform/richedit/box.h"
#include "platform/sys/picture_size.h"
#include "platform/text/strings.h"
#include "core/questions/answer_keys.h"
#include "core/testing/question_record.h"
#include "core/testing/ui/plan_window.h"
#include "edition61/testing/ui/messages.h"
#include "edition61/testing/ui/testing_window.h"
#include "platform/text/literal.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

namespace {

gui::Color col(common::Colour c) { return {c.r, c.g, c.b}; }

void frameLines(gui::Window& win, int w, int h, gui::Color c) {
  for (auto [n, x, y, ww, hh] : {std::tuple{"lblB1", 0, 0, w, 1}, {"lblB2", 0, h - 1, w, 1},
                                 {"lblB3", 0, 0, 1, h}, {"lblB4", w - 1, 0, 1, h}})
    win.add({.name = n, .kind = gui::Kind::Label, .x = x, .y = y, .width = ww, .height = hh, .back = c});
}

bool planQuestion(TestingWindow& t) {
  dbf::Table* q = t.questions();
  return q && questions::kindOf(q->get(testing::qfield::A_TYPE)) == questions::AnswerKind::Plan;
}

// The plan window of this edition: any picture format, a red "¤" marker
// whose corner stands 10 left of and 12 above a clicked point, the cross-hair
// over a plan question's picture.
testing::PlanWindowLook planLook(const TestingWindow& t) {
  return {.widthMargin = 20, .fitMargin = t.Y(100), .cappedMargin = t.Y(150), .back = col(t.st.colours[0]),
          .marker = {.kind = gui::Kind::Label, .width = 20, .height = 21, .caption = "\xA4",
                     .fore = gui::Color{255, 0, 0}, .transparent = true, .font = {"WingDings", 16, true}},
          .markerLeft = 10, .markerAbove = 12, .clickShift = 1, .cursor = gui::Cursor::Cross,
          .cursorOnlyForPlan = true, .hint = "Установите маркер в зону правильного ответа"_s, .okWidth = 30,
          .okFromRight = 40};
}

}  // namespace

void placePlanMarker(TestingWindow& t, int x, int y) { testing::placePlanMarker(t.s.planMarker, x, y, planLook(t)); }

void showPlanWindow(TestingWindow& t) {
  if (gui::findWindow("WinPlan") || !t.s.running || !t.runner->questionOpen()) return;
  const std::string file = t.st.tempFolder + text::trimAll(t.questions()->get(testing::qfield::F_PLAN));
  const sys::PictureSize size = sys::pictureSize(file);
  const bool plan = planQuestion(t);
  const testing::PlanWindowLook look = planLook(t);
  if (!testing::runPlanWindow({file, size.width, size.height}, plan, t.s.planMarker, t.st.screenWidth,
                              t.st.screenHeight, look)) {
    tell(t, "Размер рисунка большой"_s);
    return;
  }
  // the run may have ended, or the question been left, while the window was open
  if (!t.s.running || !t.runner->questionOpen() || !plan) return;
  if (t.s.planMarker.placed && t.has("lblPla")) t.ctl("lblPla").setCaption("Маркер установлен!"_s);
}

void showHelpWindow(TestingWindow& t) {
  const int x = t.win->x() + 30, y = t.win->y() + t.Y(80);
  gui::Window& win = gui::defineWindow({.name = "WinHlp", .kind = gui::WindowKind::Modal, .x = x, .y = y,
                                        .width = 600, .height = 450, .caption = false, .sysMenu = false});
  // The help is the program's RTF text "THLP", shown formatted in a
  // read-only rich-edit box.
  gui::Control& host = win.add({.name = "Edit_1", .kind = gui::Kind::Host, .x = -3, .y = -2, .width = 606,
                                .height = 454});
  auto* box = new richedit::RichEditBox;
  box->loadRtf(frame::resourceText("THLP", "TEXT"));
  box->setReadOnly(true);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, QColor(255, 240, 220));
  box->setPalette(palette);
  host.placeInHost(box);
  win.add({.name = "lbl_1", .kind = gui::Kind::Label, .x = 0, .y = 0, .width = 600, .height = 450,
           .transparent = true, .on = {.click = [&win] { win.close(0); }}});
  frameLines(win, 600, 450, col(t.st.colours[2]));
  win.run();
}

// SETPLANZONA: puts the marker on the plan at x, y.
void SETPLANZONA(TestingWindow& t, int x, int y) { placePlanMarker(t, x, y); }
// PLANTEST: shows the picture of the open question.
void PLANTEST(TestingWindow& t) { showPlanWindow(t); }
// HELPSHOW: shows the help window.
void HELPSHOW(TestingWindow& t) { showHelpWindow(t); }

}  // namespace velmora::edition61
