// The editor session: the variables the editor window makes when it opens
// and that its commands, the project operations and the builder read and
// write while it is open.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "edition61/editor/paste.h"
#include "platform/web/text_range.h"
#include "edition61/builder/project_management.h"

namespace velmora::dbf {
class Engine;
}
namespace velmora::gui {
class Window;
}
namespace velmora::web {
class Browser;
}

namespace velmora::edition61 {

struct ProgramState;

struct EditorSession {
  EditorSession() = default;
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;
  ~EditorSession();  // releases the window when it is still open

  ProgramState* st = nullptr;
  dbf::Engine* engine = nullptr;  // holds the settings table SETT
  gui::Window* WinGen = nullptr;
  web::Browser* browser = nullptr;  // WEBBROWSER: the editing page

  bool pageEditable = false;  // LONKEY: the editable page is shown
  web::TextRange searchRange;  // RNGFIND: the running search; none at first, and opening a project ends it
  ProjectList projects;
  std::string previewedText;  // HTMLPRE: the project text of the project last previewed
  // The editable page's body as it was loaded or last saved: the page holds
  // unsaved edits while its body differs from it. None while no editable
  // page is shown, and once the author chose to go on from its edits.
  std::optional<std::string> pageAsSaved;
  ClipboardState clipboard;
  // An insertion replaced a media file of the project under the same name:
  // the page is shown afresh once the insertion is done.
  bool mediaReplaced = false;
  int editPanel[2] = {145, 640};  // ARC: left edge and width of the editing panel

  // The message boxes and forms of the project operations.
  ProjectDialogs dialogs;
  // Prints the page shown (the print dialog); tests put a file printer here.
  std::function<bool()> print;

  const ProjectRow* chosen() const {
    int n = projects.openRow;
    return n >= 1 && static_cast<std::size_t>(n) <= projects.projects.size()
               ? &projects.projects[static_cast<std::size_t>(n - 1)]
               : nullptr;
  }
};

}  // namespace velmora::edition61
