// The project shown in the classic editor window: the loaded project with
// its description as HTML, the grading label and the preview of one
// question. Loading converts only the description to HTML; a question is
// converted when it is previewed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "edition51/frame/text_tables.h"
#include "edition51/testfiles/loaded_project.h"
#include "edition51/testfiles/rtf_to_html.h"

namespace velmora::edition51::editor {

// The project shown in the window: the project as loaded, with its
// description converted to HTML (which also names the description's
// pictures).
struct EditorProject : LoadedProject {
  std::string descriptionHtml;  // the description converted to HTML
  std::string styleBlock;       // the page's style block for the description

  // "Расчет оценки", with " (Балл)" for a rule of mode "BALL" and
  // " (Процент)" for any other mode.
  std::string gradingLabel(const InterfaceTexts& texts) const;
  // The grading entries (the pieces after the mode), one per line.
  std::string gradingEntries() const;
};

// Loads the project file (loadProject) and converts its description,
// showing the conversion's progress when given; a file that can't be read
// loads as an empty project.
EditorProject loadEditorProject(const std::string& projectFile, const InterfaceTexts& texts,
                                const ConversionProgress* progress = nullptr);
// The same for the bytes of a project file already read.
EditorProject editorProjectFromBytes(const std::string& projectFile, std::string_view bytes,
                                     const InterfaceTexts& texts);

// The preview of one question.
struct QuestionPreview {
  std::string page;    // the whole page
  std::string sound;   // the "[WAVE]" file name, "" when none
  std::string plan;    // the "[PLAN]" file name, "" when none
};
QuestionPreview previewQuestion(const EditorProject& project, const QuestionRow& row, const InterfaceTexts& texts,
                                const ConversionProgress* progress = nullptr);

// The page of the project's description.
std::string descriptionPage(const EditorProject& project);

}  // namespace velmora::edition51::editor
