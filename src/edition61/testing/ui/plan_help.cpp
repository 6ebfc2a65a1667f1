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
#include "edition61/testing/ui/messages.h"
#include "edition61/testing/ui/testing_window.h"
#include "platform/text/literal.h"

namespace velmora::edition61 {

using testing::PlanMarker;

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

}  // namespace

void placePlanMarker(TestingWindow& t, int x, int y) {
  t.s.planMarker = PlanMarker{y, x, true};
  if (gui::Control* m = gui::findControl("WinPlan", "lblZona")) m->move(x - 10, y - 12);
}

void showPlanWindow(TestingWindow& t) {
  if (gui::findWindow("WinPlan") || !t.s.running || !t.runner->questionOpen()) return;
  const std::string file = t.st.tempFolder + text::trimAll(t.questions()->get(testing::qfield::F_PLAN));
  const sys::PictureSize size = sys::pictureSize(file);
  const int w = size.width, h = size.height;
  if (w > t.st.screenWidth - 20) {
    tell(t, "Размер рисунка большой"_s);
    return;
  }
  const bool fits = h <= t.st.screenHeight - t.Y(100);
  const int H = fits ? h + 30 : t.st.screenHeight - t.Y(150);
  const bool plan = planQuestion(t);
  int W = w;  // the window's width
  TestingWindow* tp = &t;
  gui::Window& win = gui::defineWindow({.name = "WinPlan", .kind = gui::WindowKind::Modal, .x = 5, .y = 5,
                                        .width = w, .height = H, .caption = false, .sysMenu = false,
                                        .back = col(t.st.colours[0]), .closeRule = gui::CloseRule::Ignore});
  // Alt+F4 does nothing here, whether the window or the desktop takes it.
  win.setHotKey(gui::key::F4, gui::key::Alt, [] {});
  // The panel WinImage: the picture in its natural size, scrolled when it is
  // taller than the window allows; the marker sits on the picture.
  gui::Control& img = win.add({.name = "imgPlan", .kind = gui::Kind::Image, .x = 0, .y = 0, .width = w,
                               .height = H - 30, .picture = file, .scroll = true});
  if (plan) {
    img.events().click = [tp, &img] {
      auto [x, y] = img.cursorPos();
      placePlanMarker(*tp, x - 1, y - 1);
    };
    img.setCursor(gui::Cursor::Cross);
    const PlanMarker m = t.s.planMarker;
    win.add({.name = "lblZona", .kind = gui::Kind::Label, .x = m.col, .y = m.row, .width = 20, .height = 21,
             .caption = "\xA4", .fore = gui::Color{255, 0, 0}, .transparent = true,
             .font = {"WingDings", 16, true}, .parentControl = "imgPlan"});
    // The hint on one line, whole: a picture too narrow for the hint and the
    // Ok button beside it gets a window wide enough for both.
    gui::Control& hint = win.add({.name = "lbl1", .kind = gui::Kind::Label, .x = 20, .y = H - 25, .width = 0,
                                  .height = 20, .caption = "Установите маркер в зону правильного ответа"_s,
                                  .transparent = true, .fitText = true});
    W = std::max(w, hint.width() + 80);
    if (W > w) win.resize(W, H);
  }
  win.add({.name = "ButOk", .kind = gui::Kind::Button, .x = W - 40, .y = H - 25, .width = 30, .height = 20,
           .caption = "Ok", .on = {.click = [&win] { win.close(1); }}});
  frameLines(win, W, H, gui::Color{0, 0, 0});
  if (H < 400) win.center();
  win.run();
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
  box->loadRtf(frame::GETRESTEXT("THLP", "TEXT"));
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
