// The project shown in the classic editor window: what loading a project
// file gives the window's grids and labels, the builder and the preview of
// one question. Loading converts only the description to HTML; a question
// is converted when it is previewed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "classic/frame/text_tables.h"
#include "classic/testfiles/project_tags.h"

namespace velmora::classic::editor {

// Most questions a project shows; later ones are not read.
inline constexpr int kMostQuestions = 1500;

// One question of the project (a row of ATESTGRID).
struct QuestionRow {
  int number = 0;
  double points = 0;
  double section = 0;
  std::string rtf;     // the question's RTF followed by " \par"
  std::string detail;  // the plain text between its "[DETAIL]" pair
};

// The loaded project: ATEMA, ATESTGRID, ASECTION, ARESULT, CZAGRTF,
// PATHMEDIA and the pictures named by the description (APICTFILE).
struct LoadedProject {
  std::string title;
  std::string text;             // the whole tag-repaired RTF
  int questionCount = 0;
  std::string projectFile;      // full path
  std::string descriptionHtml;  // the description converted to HTML
  std::string styleBlock;       // the page's style block for the description
  std::vector<QuestionRow> questions;
  std::vector<SectionRow> sections;
  std::vector<std::string> grading;  // the rule split at ":" (mode first); empty without a rule
  std::string head;                  // CZAGRTF
  std::string mediaFolder;           // PATHMEDIA
  std::vector<std::string> pictures;  // APICTFILE

  bool loaded() const { return !projectFile.empty(); }
  int sectionTotal() const;
  // "Расчет оценки", with " (Балл)" for a rule of mode "BALL" and
  // " (Процент)" for any other mode.
  std::string gradingLabel(const InterfaceTexts& texts) const;
  // The grading entries (the pieces after the mode), one per line.
  std::string gradingEntries() const;
};

// Reads and repairs the project file; a file that can't be read loads as an
// empty project (no title, questions, sections or rule).
LoadedProject loadEditorProject(const std::string& projectFile, const InterfaceTexts& texts);
// The same for the bytes of a project file already read.
LoadedProject editorProjectFromBytes(const std::string& projectFile, std::string_view bytes,
                                     const InterfaceTexts& texts);

// The preview of one question.
struct QuestionPreview {
  std::string page;    // the whole page
  std::string sound;   // the "[WAVE]" file name, "" when none
  std::string plan;    // the "[PLAN]" file name, "" when none
};
QuestionPreview previewQuestion(const LoadedProject& project, const QuestionRow& row, const InterfaceTexts& texts);

// The page of the project's description.
std::string descriptionPage(const LoadedProject& project);

}  // namespace velmora::classic::editor
