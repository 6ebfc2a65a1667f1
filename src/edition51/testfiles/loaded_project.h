// The classic edition's project as loaded from its RTF file: the one reading
// of a project file, shared by the editor window (its grids and labels) and
// the test builder (which works on the project as loaded, not on a fresh
// read). Loading reads the text, the title, the section lines, the grading
// rule and one row per question; converting anything to HTML is left to the
// reader that needs it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "edition51/frame/text_tables.h"
#include "edition51/testfiles/project_tags.h"
#include "edition51/testfiles/rtf_to_html.h"

namespace velmora::edition51 {

// Most questions a project loads; later ones are not read.
inline constexpr int kMostQuestions = 1500;

// One question of the project.
struct QuestionRow {
  int number = 0;  // 1, 2 ... in the order of the text
  double points = 0;
  double section = 0;
  std::string rtf;     // the question's RTF followed by " \par"
  std::string detail;  // the plain text between its "[DETAIL]" pair (the answer key)
};

struct LoadedProject {
  std::string title;             // plain text of [HEADER]
  std::string text;              // the whole tag-repaired RTF
  int questionCount = 0;
  std::string projectFile;       // full path of <name>.rtf
  std::vector<QuestionRow> questions;
  std::vector<testfiles::CountedSection> sections;  // the section lines
  std::vector<std::string> grading;  // the rule split at ":" (mode first); empty without a rule
  std::string head;                  // the document head (font and colour tables)
  // The head read once when the project is loaded: each question's key,
  // the description and every preview are read after it, not with it.
  ProjectHead headRead;
  std::string mediaFolder;           // <name>/ beside the file, ending with the folder separator
  std::vector<std::string> pictures;  // pictures named by what was converted so far
  // The file's bytes as they were read: a later change on disk (a save of
  // the question editor, a question transfer, another station) is seen by
  // them, so an older text is never written back over a newer file.
  std::string fileBytes;

  bool loaded() const { return !projectFile.empty(); }
  // The sum of the sections' totals.
  int sectionTotal() const;
};

// Reads a project file whole (only a regular file of bounded size) and
// repairs its tags (`texts.charsetRtf` replaces "fcharset0"). A file that
// can't be read loads as an empty project: no title, questions, sections or
// rule.
LoadedProject loadProject(const std::string& projectFile, const InterfaceTexts& texts);
// The same for the bytes of a project file already read.
LoadedProject projectFromBytes(const std::string& projectFile, std::string_view bytes, const InterfaceTexts& texts);

// What the project file holds now, read again.
enum class ProjectOnDisk {
  Changed,   // neither what was loaded nor the repaired text: the project
             // must be loaded again before its text is written
  AsLoaded,  // the bytes that were loaded, which the repair changed
  Repaired,  // the repaired text the builder writes back, already
};
ProjectOnDisk projectOnDisk(const LoadedProject& project);
// True when the project file now holds something other than what was
// loaded and other than the repaired text the builder writes back.
bool changedOnDisk(const LoadedProject& project);

}  // namespace velmora::edition51
