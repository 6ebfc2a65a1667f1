// "Вставить изображение плана": the plan picture of the selected question,
// shown in the plan window WinPlan for the author to lay the answer zone on.
#include "edition61/editor/insertion.h"
#include "core/editor/answer_zone.h"
#include "core/editor/ui/zone_window.h"
#include "edition61/editor/ui/insertions.h"
#include "core/frame/program_identity.h"
#include "edition61/frame/program_state.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/window.h"
#include "platform/sys/picture_size.h"
#include "platform/text/literal.h"
#include "core/testfiles/project_text.h"

namespace velmora::edition61 {

using editor::fileNameOf;
using editor::planSizeRefusal;
using editor::withZoneKey;
using editor::ZoneChoice;

using namespace velmora::text::literals;

void insertPlan(EditorSession& s) {
  std::string q = selectedQuestion(s);
  if (q.empty() || !s.st || alreadyHas(q, testfiles::TAG_PLAN)) return;
  std::optional<std::string> file = gui::chooseOpenFile("", "", std::string("Изображение JPG GIF (*.jpg *.gif)"_w));
  if (!file || !mediaNameUsable(fileNameOf(*file))) return;
  ZoneChoice choice;
  sys::PictureSize size = sys::pictureSize(*file);
  if (auto refusal = planSizeRefusal(size.width, size.height, s.st->screenWidth, s.st->screenHeight, frame::coreTexts61())) {
    frame::showMessage(frame::CNAMEAPP, *refusal);
    return;
  }
  showPlanWindow(*file, size, choice);
  if (choice.outcome == ::velmora::editor::ZoneOutcome::Nothing) return;
  gui::processEvents();
  std::string name = copyIntoProject(s, *file);
  if (name.empty()) return;
  std::string withPlan = withBlockAtEnd(q, planBlock(name));
  if (choice.outcome == ::velmora::editor::ZoneOutcome::PlanAndZone) withPlan = withZoneKey(withPlan, choice.zone);
  pasteOverSelection(s, withPlan);
}

// INSERTPLAN: adds a plan picture with its answer zone to the selected question.
void INSERTPLAN(EditorSession& s) { insertPlan(s); }

}  // namespace velmora::edition61
