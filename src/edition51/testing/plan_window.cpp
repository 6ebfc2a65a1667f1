// The plan window of the classic testing window: the plan picture of the
// open question, GIF only, and for a plan question the marker the person
// sets on it; and the browse over the run's question table (Alt+B).
#include <algorithm>

#include "edition51/testfiles/rtf_project.h"
#include "edition51/testing/tester_run.h"
#include "platform/gui/window.h"
#include "platform/text/strings.h"
#include "core/questions/judge.h"
#include "core/testing/question_record.h"
#include "core/testing/run_controller.h"

namespace velmora::edition51 {

namespace {

gui::Color col(common::Colour c) { return {c.r, c.g, c.b}; }

// The marker's picture is 15 x 15; its top-left corner stands 5 above and
// 4 left of the point.
constexpr int kMarkerAbove = 5, kMarkerLeft = 4;

void frameLines(gui::Window& win, int w, int h) {
  for (auto [n, x, y, ww, hh] : {std::tuple{"lblB1", 0, 0, w, 1}, {"lblB2", 0, h - 1, w, 1},
                                 {"lblB3", 0, 0, 1, h}, {"lblB4", w - 1, 0, 1, h}})
    win.add({.name = n, .kind = gui::Kind::Label, .x = x, .y = y, .width = ww, .height = hh,
             .back = gui::Color{0, 0, 0}});
}

}  // namespace

void setPlanMarker(ClassicTester& t, int x, int y) {
  t.s.planMarker.row = y;
  t.s.planMarker.col = x;
  t.s.planMarker.placed = true;
  if (gui::Control* m = gui::findControl("WinPlan", "lblZona")) m->move(x - kMarkerLeft, y - kMarkerAbove);
}

void showPlanPicture(ClassicTester& t) {
  testing::RunController* r = classicRunner(t);
  if (!r || !t.s.running || !r->questionOpen() || gui::findWindow("WinPlan")) return;
  dbf::Table* q = r->questions();
  if (!q) return;
  const std::string file = t.st.tempFolder + text::trimAll(q->get(testing::qfield::F_PLAN));
  const GifSize gif = readGifSize(file);
  if (!gif.ok) {
    t.tell(gif.message);
    return;
  }
  const int w = gif.size.width, h = gif.size.height;
  if (w > t.st.screenWidth - 30) {
    t.tell(t.st.text(TestingMsg::PlanTooWide));
    return;
  }
  const int most = t.st.screenHeight - t.Y(150);
  const int H = h <= most ? h + 30 : most;
  const bool plan = questions::kindOf(q->get(testing::qfield::A_TYPE)) == questions::AnswerKind::Plan;
  ClassicTester* tp = &t;
  gui::Window& win = gui::defineWindow({.name = "WinPlan", .kind = gui::WindowKind::Modal, .x = 5, .y = 5,
                                        .width = w, .height = H, .caption = false, .sysMenu = false,
                                        .back = col(t.st.colours[0]), .closeRule = gui::CloseRule::Ignore});
  // Alt+F4 does nothing here, whether the window or the desktop takes it.
  win.setHotKey(gui::key::F4, gui::key::Alt, [] {});
  // The picture in its own size, scrolled when the window is lower than it.
  gui::Control& img = win.add({.name = "imgPlan", .kind = gui::Kind::Image, .x = 0, .y = 0, .width = w,
                               .height = H - 30, .picture = file, .scroll = true});
  img.setCursor(gui::Cursor::Hand);
  if (plan) {
    img.events().click = [tp, &img] {
      auto [x, y] = img.cursorPos();
      setPlanMarker(*tp, x, y);
    };
    const testing::PlanMarker m = t.s.planMarker;
    win.add({.name = "lblZona", .kind = gui::Kind::Image, .x = m.col - kMarkerLeft, .y = m.row - kMarkerAbove,
             .width = 15, .height = 15, .picture = "ZONE", .parentControl = "imgPlan"});
    win.add({.name = "lbl1", .kind = gui::Kind::Label, .x = 20, .y = H - 25, .width = std::max(0, w - 80),
             .height = 20, .caption = t.st.text(TestingText::PlanMarker), .transparent = true});
  }
  win.add({.name = "ButOk", .kind = gui::Kind::Button, .x = w - 55, .y = H - 25, .width = 25, .height = 20,
           .caption = "Ok", .on = {.click = [&win] { win.close(1); }}});
  frameLines(win, w, H);
  if (H < 400) win.center();
  win.run();
  // The keys go back to the testing window.
  if (t.win) t.win->activate();
}

void browseQuestionTable(ClassicTester& t) {
  testing::RunController* r = classicRunner(t);
  dbf::Table* q = r ? r->questions() : nullptr;
  if (!q || !t.s.running) return;
  // The browse reads the rows by number, so the run's current row stays.
  std::vector<uint32_t> recnos;
  const uint32_t keep = q->recno();
  for (q->top(); !q->eof(); q->skip()) recnos.push_back(q->recno());
  q->go(keep);
  std::vector<std::string> headers;
  std::vector<int> widths;
  for (const dbf::FieldDef& f : q->fields()) {
    headers.push_back(f.name);
    widths.push_back(std::clamp(f.width * 10, 70, 400));
  }
  gui::Window& win = gui::defineWindow({.name = "WinBrw", .kind = gui::WindowKind::Modal, .width = 1000,
                                        .height = 400, .title = "TEST", .resizable = true});
  win.add({.name = "BrwBrows", .kind = gui::Kind::Browse, .x = 0, .y = 0, .width = 1000, .height = 350,
           .items = headers, .columnWidths = widths,
           .source = {.rowCount = [recnos] { return static_cast<int>(recnos.size()); },
                      .cell = [q, recnos](int row, int column) {
                        const uint32_t keep = q->recno();
                        q->go(recnos[static_cast<std::size_t>(row - 1)]);
                        std::string v = q->get(q->fields()[static_cast<std::size_t>(column - 1)].name);
                        q->go(keep);
                        return text::trimRight(v);
                      }}});
  win.center();
  if (!recnos.empty()) win.control("BrwBrows")->setNumber(1);
  win.run();
  if (t.win) t.win->activate();
}

void PLANTEST(ClassicTester& t) { showPlanPicture(t); }

void SETPLANZONA(ClassicTester& t, int x, int y) { setPlanMarker(t, x, y); }

void BRWTEST(ClassicTester& t) { browseQuestionTable(t); }

}  // namespace velmora::edition51
