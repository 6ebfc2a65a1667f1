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
#include "core/testing/ui/plan_window.h"

namespace velmora::edition51 {

namespace {

gui::Color col(common::Colour c) { return {c.r, c.g, c.b}; }

// The plan window of this edition: GIF pictures only, the picture "ZONE"
// of 15 x 15 as the marker, its corner 4 left of and 5 above a clicked
// point, the hand over the picture.
testing::PlanWindowLook planLook(const ClassicTester& t) {
  return {.widthMargin = 30, .fitMargin = t.Y(150), .cappedMargin = t.Y(150), .back = col(t.st.colours[0]),
          .marker = {.kind = gui::Kind::Image, .width = 15, .height = 15, .picture = "ZONE"},
          .markerLeft = 4, .markerAbove = 5, .cursor = gui::Cursor::Hand,
          .hint = t.st.text(TestingText::PlanMarker), .okWidth = 25, .okFromRight = 55};
}

}  // namespace

void setPlanMarker(ClassicTester& t, int x, int y) { testing::placePlanMarker(t.s.planMarker, x, y, planLook(t)); }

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
  const bool plan = questions::kindOf(q->get(testing::qfield::A_TYPE)) == questions::AnswerKind::Plan;
  const testing::PlanWindowLook look = planLook(t);
  if (!testing::runPlanWindow({file, gif.size.width, gif.size.height}, plan, t.s.planMarker, t.st.screenWidth,
                              t.st.screenHeight, look)) {
    t.tell(t.st.text(TestingMsg::PlanTooWide));
    return;
  }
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
