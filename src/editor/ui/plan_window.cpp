// "Вставить изображение плана": the plan picture of the selected question,
// shown in the plan window WinPlan for the author to lay the answer zone on.
#include "editor/core/answer_zone.h"
#include "editor/core/insertion.h"
#include "editor/ui/insertions.h"
#include "editor/ui/zone_window.h"
#include "frame/core/program_identity.h"
#include "frame/core/program_state.h"
#include "frame/ui/dialogs.h"
#include "platform/gui/window.h"
#include "platform/sys/picture_size.h"
#include "platform/text/literal.h"
#include "testfiles/core/project_text.h"

namespace velmora::editor {

using namespace velmora::text::literals;

namespace {

constexpr common::Colour kBlack{0, 0, 0};

// WinPlan, as large as the picture and centred; it waits under the zone
// window and closes by its timer once the zone window is gone.
void showPlan(const std::string& file, const sys::PictureSize& size, ZoneChoice& choice) {
  ZoneChoice* c = &choice;
  gui::Window& w = gui::defineWindow({
      .name = "WinPlan",
      .kind = gui::WindowKind::Modal,
      .width = size.width,
      .height = size.height,
      .caption = false,
      .onMove =
          [c] {
            if (gui::findWindow("WinZona")) MOVESIZEZONA(*c);
          },
  });
  gui::Window* self = &w;
  // While the zone window is open it is modal over the plan: a click on the
  // picture closes the plan only after it.
  auto closePlan = [self] {
    if (!gui::findWindow("WinZona")) self->close();
  };
  w.add({.name = "imgPlan", .kind = gui::Kind::Image, .width = size.width, .height = size.height,
         .picture = file, .on = {.click = closePlan}});
  frame::LBLBOX(w, "lblPlan", 0, 0, size.height - 1, size.width - 1, 1, {kBlack, kBlack});
  w.add({.name = "TmrClose", .kind = gui::Kind::Timer, .interval = 1000, .enabled = false,
         .on = {.timer = closePlan}});
  w.center();
  // The zone window opens once the plan is on the screen (a window is put
  // on the screen only after its show handlers have run), then the plan
  // waits for its timer.
  w.show();
  gui::processEvents();
  SETWINZONA(choice);
  if (gui::findWindow("WinPlan") == self) w.run();
}

}  // namespace

void INSERTPLAN(EditorSession& s) {
  std::string q = SELECTQUEEDIT(s);
  if (q.empty() || !s.st || alreadyHas(q, testfiles::TAG_PLAN)) return;
  std::optional<std::string> file = gui::chooseOpenFile("", "", std::string("Изображение JPG GIF (*.jpg *.gif)"_w));
  if (!file || !mediaNameUsable(fileNameOf(*file))) return;
  ZoneChoice choice;
  sys::PictureSize size = sys::pictureSize(*file);
  if (auto refusal = planSizeRefusal(size.width, size.height, s.st->NSCRWIDTH, s.st->NSCRHEIGHT)) {
    frame::MSGMY(frame::CNAMEAPP, *refusal);
    return;
  }
  showPlan(*file, size, choice);
  if (choice.NRETZONA == 0) return;
  gui::processEvents();
  std::string name = copyIntoProject(s, *file);
  if (name.empty()) return;
  std::string withPlan = withBlockAtEnd(q, planBlock(name));
  if (choice.NRETZONA == 2) withPlan = withZoneKey(withPlan, choice.AZONARCHW);
  pasteOverSelection(s, withPlan);
}

}  // namespace velmora::editor
