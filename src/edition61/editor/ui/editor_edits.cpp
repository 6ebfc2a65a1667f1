// The edits of the editable page that were not saved: found by comparing the
// page's body with the body as loaded or last saved (whatever changed it:
// typing, the tool bar, an insertion), and asked about before they are
// dropped.
#include "core/frame/program_identity.h"
#include "core/frame/ui/unsaved_changes.h"
#include "edition61/editor/ui/editor.h"
#include "platform/gui/window.h"
#include "platform/text/literal.h"
#include "platform/web/browser.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

bool pageHasUnsavedEdits(EditorSession& s) {
  if (!s.pageEditable || !s.pageAsSaved || !s.browser) return false;
  // A page whose body cannot be read cannot be saved either: there is
  // nothing to ask about.
  const std::optional<std::string> body = s.browser->bodyInnerHtml();
  return body && *body != *s.pageAsSaved;
}

bool settlePageEdits(EditorSession& s) {
  if (!pageHasUnsavedEdits(s)) return true;
  return frame::settleUnsavedChanges(frame::CNAMEAPP, "Сохранить изменения ?"_w, {"Да"_s, "Нет"_s},
                                     [&s] { return projectSave(s); }, frame::ClosedQuestion::Stays);
}

void openChosenProject(EditorSession& s) {
  if (!s.WinGen) return;
  if (!settlePageEdits(s)) {
    // The list shows the project still being edited.
    if (s.WinGen && s.projects.openRow > 0) s.WinGen->control("Grid1")->setNumber(s.projects.openRow);
    return;
  }
  projectChange(s);
}

void closeEditorWindow(EditorSession& s) {
  if (s.WinGen && settlePageEdits(s) && s.WinGen) s.WinGen->close();
}

}  // namespace velmora::edition61
