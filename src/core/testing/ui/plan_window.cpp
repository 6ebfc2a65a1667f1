#include "core/testing/ui/plan_window.h"

#include <algorithm>
#include <tuple>

namespace velmora::testing {

namespace {

constexpr int kHintLeft = 20;  // the hint's left edge in the window
constexpr int kHintGap = 4;    // kept free between the hint and the Ok button

}  // namespace

void placePlanMarker(questions::PlanMarker& marker, int x, int y, const PlanWindowLook& look) {
  marker = questions::PlanMarker{y, x, true};
  if (gui::Control* m = gui::findControl("WinPlan", "lblZona")) m->move(x - look.markerLeft, y - look.markerAbove);
}

bool runPlanWindow(const PlanPicture& picture, bool planQuestion, questions::PlanMarker& marker, int screenWidth,
                   int screenHeight, const PlanWindowLook& look) {
  const int w = picture.width, h = picture.height;
  if (w > screenWidth - look.widthMargin) return false;
  const int H = h <= screenHeight - look.fitMargin ? h + 30 : screenHeight - look.cappedMargin;
  gui::Window& win = gui::defineWindow({.name = "WinPlan", .kind = gui::WindowKind::Modal, .x = 5, .y = 5,
                                        .width = w, .height = H, .caption = false, .sysMenu = false,
                                        .back = look.back, .closeRule = gui::CloseRule::Ignore});
  // Alt+F4 does nothing here, whether the window or the desktop takes it.
  win.setHotKey(gui::key::F4, gui::key::Alt, [] {});
  // The panel WinImage: the picture in its natural size, scrolled when it is
  // taller than the window allows; the marker sits on the picture.
  gui::Control& img = win.add({.name = "imgPlan", .kind = gui::Kind::Image, .x = 0, .y = 0, .width = w,
                               .height = H - 30, .picture = picture.file, .scroll = true});
  if (planQuestion || !look.cursorOnlyForPlan) img.setCursor(look.cursor);
  if (planQuestion) {
    questions::PlanMarker* mp = &marker;
    const PlanWindowLook* lp = &look;
    img.events().click = [mp, lp, &img] {
      auto [x, y] = img.cursorPos();
      placePlanMarker(*mp, x - lp->clickShift, y - lp->clickShift, *lp);
    };
    gui::ControlDesc m = look.marker;
    m.name = "lblZona";
    m.x = marker.col;
    m.y = marker.row;
    m.parentControl = "imgPlan";
    win.add(m);
    // The hint between its place and the Ok button, in the strip under the
    // picture: the window stays as wide as the picture, and a picture
    // narrower than the hint needs on one line gives it two lines or a
    // smaller font.
    win.add({.name = "lbl1", .kind = gui::Kind::Label, .x = kHintLeft, .y = H - 28,
             .width = std::max(1, w - look.okFromRight - kHintGap - kHintLeft), .height = 26, .caption = look.hint,
             .transparent = true, .shrinkToFit = true});
  }
  win.add({.name = "ButOk", .kind = gui::Kind::Button, .x = w - look.okFromRight, .y = H - 25,
           .width = look.okWidth, .height = 20, .caption = "Ok", .on = {.click = [&win] { win.close(1); }}});
  // A black frame of one pixel round the window.
  for (auto [n, x, y, ww, hh] : {std::tuple{"lblB1", 0, 0, w, 1}, {"lblB2", 0, H - 1, w, 1},
                                 {"lblB3", 0, 0, 1, H}, {"lblB4", w - 1, 0, 1, H}})
    win.add({.name = n, .kind = gui::Kind::Label, .x = x, .y = y, .width = ww, .height = hh,
             .back = gui::Color{0, 0, 0}});
  if (H < 400) win.center();
  win.run();
  return true;
}

}  // namespace velmora::testing
