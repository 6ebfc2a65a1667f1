// Import of a project of the older version-4 format into a classic RTF
// project under a new name. The older format marks its parts with tags that
// open with "[" + name + ":" and close with name + "]": HEADER (title:
// count:minutes:select), DESCR, REZULT and one block QUE1, QUE2 ... per
// question holding the answer key on its first line and TEXT, PICT, WAVE,
// PLAN and HINT. Its media lie in the folder named like the file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "edition51/frame/text_tables.h"
#include "edition51/testfiles/loaded_project.h"
#include "edition51/testfiles/rtf_project.h"

namespace velmora::edition51 {

// Mode of oldTagContent: the RTF as it is, or its plain text.
inline constexpr int kTag4AsIs = 0;
inline constexpr int kTag4Plain = 1;

// Content between the first "[" + name + ":" and the first name + "]" of the
// text, trimmed; "" when either is missing or the closing comes first.
std::string oldTagContent(std::string_view name, std::string_view text, int mode = kTag4AsIs);
// EXTRTAG4: gives the content of an older project's tag.
std::string EXTRTAG4(std::string_view name, std::string_view text, int mode = kTag4AsIs);

// Most questions an import writes: a project loads no more than these.
inline constexpr long kMostImportedQuestions = kMostQuestions;

// The classic project text for the text of an older project: its document
// head, the title, description, grading text as a percent rule, one section
// holding every question, and the questions with 0 points in section 1.
// Every "fcharset0" of the older text is made `charsetRtf` first, as every
// read of a project does: the parts taken as plain text (the header, the
// grading text, each question's answer key and file names) keep their
// Cyrillic, and the new project's font table names the charset its text is
// written in, so that any reader, the RTF editor's box included, shows it.
std::string convertOldProjectText(std::string_view oldText, std::string_view charsetRtf = "fcharset204");

enum class ImportStatus {
  Cancelled,  // no source file given: nothing to say
  Imported,
  Refused,    // nothing was written; `message` says why
};

struct ImportResult {
  ImportStatus status = ImportStatus::Cancelled;
  std::string message;                 // the message to show when refused
  std::string projectFile;             // the new project file when imported
  std::vector<std::string> notCopied;  // media files that failed to copy
};

// Messages of a refused import, followed by the file's path.
inline constexpr std::string_view kImportReadError = kGifReadError;
inline constexpr std::string_view kImportWriteError = "Error when writing file ";

// Converts the older project at `oldProject` into `projectsFolder` (ending
// with the folder separator) + `newName` + ".rtf", and copies the regular
// files of its media folder into the new project's media folder. The new
// name must be a plain file name and no project of that name may exist (in
// any case of its extension); a source that can't be read is refused too.
// Links, folders and devices inside the old media folder are not copied;
// an old media folder that is a link, or a new one reached through a link,
// refuses the import before anything is written. Copies get the mode of
// the program's new files, not the old files' mode.
ImportResult importOldProject(const std::string& oldProject, std::string_view newName,
                              const std::string& projectsFolder, const InterfaceTexts& texts);
// CONVERT: converts an older project into a classic project with its media.
ImportResult CONVERT(const std::string& oldProject, std::string_view newName, const std::string& projectsFolder,
                     const InterfaceTexts& texts);

}  // namespace velmora::edition51
