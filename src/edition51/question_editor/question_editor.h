// The RTF question editor: one project file edited whole as rich text in
// the modal window WinRTF, with its tool bar, context menu, find window,
// insertion dialogs and symbol palette. The editor window opens it.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "edition51/frame/text_tables.h"
#include "edition51/testfiles/project_tags.h"
#include "core/common/colour.h"

namespace velmora::edition51::question_editor {

// What the editor window hands over.
struct QuestionEditorContext {
  const InterfaceTexts* texts = nullptr;  // the program's text tables; built-in texts when none
  std::string appName;                    // CNAMEAPP: title of the message boxes
  std::array<common::Colour, 3> colours{common::CLR_LIGHT, common::CLR_MEDIUM, common::CLR_DARK};
  double heightScale = 1;                 // KH: height scale of the program's windows
  int screenWidth = 0, screenHeight = 0;  // screen size; 0 takes the desktop's
  std::string projectFile;                // the project's RTF file (CFILEEDIT)
  long question = 0;                      // the question to select at opening; 0 none
  std::vector<testfiles::CountedSection> sections;       // ASECTION: the project's sections for a new question
};

// Opens WinRTF on the project file and returns when it closes: true when the
// file was saved at least once meanwhile (the editor window then reloads it).
bool editProjectFile(const QuestionEditorContext& context);
// RTFEDIT: edits one project file in the RTF question editor.
inline bool RTFEDIT(const QuestionEditorContext& context) { return editProjectFile(context); }

}  // namespace velmora::edition51::question_editor
