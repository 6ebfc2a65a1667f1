// The state of one open WinRTF and the operations its tool bar, context
// menu and dialogs run on it. It lives while RTFEDIT runs.
#pragma once
#include <array>
#include <string>

#include "edition51/question_editor/markup.h"
#include "edition51/question_editor/question_editor.h"
#include "platform/gui/window.h"
#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"

namespace velmora::edition51::question_editor {

struct RtfSession {
  const QuestionEditorContext* ctx = nullptr;
  InterfaceTexts ownTexts;       // when the context brings none
  const InterfaceTexts* texts = nullptr;
  std::string projectFile;       // CFILEEDIT: the project file
  std::string mediaFolder;       // PATHMEDIAEDIT: its media folder, ending with "/"
  gui::Window* WinRTF = nullptr;
  richedit::RichEditBox* box = nullptr;  // HED: the box EditRTF
  bool savedOnce = false;        // LSAVE: saved at least once
  bool settingFormat = false;    // LSETFONT: a size or colour change is running
  richedit::LinePos caret;       // APOZ: the caret's row and column in the status bar
  std::array<bool, 3> styles{};  // bold, italic, underline as the tool bar shows them
  // While the tool bar shows the format at the caret its lists change
  // without the author choosing: their change handlers then do nothing.
  bool showingFormat = false;

  const std::string& t(TextId id) const { return texts->at(id); }
  // A message box titled CNAMEAPP with one button.
  void message(const std::string& text) const;
  int screenWidth() const;
  int screenHeight() const;
};

// ---- window, tool bar, formats, find and save ----

// Loads the project text into the box, text in the default charset read as
// Cyrillic, and clears its modified flag.
void loadIntoBox(RtfSession& s, const std::string& text);
// OPENRTF: loads the project text into the box.
inline void OPENRTF(RtfSession& s, const std::string& text) { loadIntoBox(s, text); }
void selectStartQuestion(RtfSession& s, long n);
// SELECTSTARTQUE: selects the question the editor opens on.
inline void SELECTSTARTQUE(RtfSession& s, long n) { selectStartQuestion(s, n); }
// Writes the box to the project file; false, after a message, when it could
// not (the text then stays marked changed and LSAVE unchanged).
bool saveBoxToProject(RtfSession& s);
// SAVE_FILE: writes the box to the project file.
inline bool SAVE_FILE(RtfSession& s) { return saveBoxToProject(s); }
void closeAskingToSave(RtfSession& s);
// WINEND_CLICK: asks about unsaved changes and closes the window.
inline void WINEND_CLICK(RtfSession& s) { closeAskingToSave(s); }
void toggleStyle(RtfSession& s, int which);  // 1 bold, 2 italic, 3 underline
// SETSTYLEFONTRTF: toggles bold, italic or underline of the selection.
inline void SETSTYLEFONTRTF(RtfSession& s, int which) { toggleStyle(s, which); }
void applyChosenFace(RtfSession& s);
// SETNAME_CLICK: gives the selection the chosen face.
inline void SETNAME_CLICK(RtfSession& s) { applyChosenFace(s); }
void applyChosenZoom(RtfSession& s);
// SETZOOM_CLICK: sets the chosen zoom.
inline void SETZOOM_CLICK(RtfSession& s) { applyChosenZoom(s); }
void applyChosenSizeOrColour(RtfSession& s, int which);   // 1 size, 2 colour
// SETFONTSIZECLR: gives each selected character the chosen size or colour.
inline void SETFONTSIZECLR(RtfSession& s, int which) { applyChosenSizeOrColour(s, which); }
void showFormatAtCaret(RtfSession& s);
// SELFONT: shows the format at the caret in the tool bar.
inline void SELFONT(RtfSession& s) { showFormatAtCaret(s); }
void updateButtonsAndStatus(RtfSession& s);
// BTN_STAT: brings the buttons and the status bar up to date.
inline void BTN_STAT(RtfSession& s) { updateButtonsAndStatus(s); }
bool raiseOrLowerCharacters(RtfSession& s, int offsetTwips);
// SETFONTYRTF: raises, lowers or resets the selected characters.
inline bool SETFONTYRTF(RtfSession& s, int offsetTwips) { return raiseOrLowerCharacters(s, offsetTwips); }
void findInBox(RtfSession& s);
// SEARCHRTF: the find window and its search.
inline void SEARCHRTF(RtfSession& s) { findInBox(s); }

// ---- questions in the box and the insertions ----

LineSource boxLines(const richedit::RichEditBox& box);
QuestionPosition questionPosition(const RtfSession& s, long n);
// QUEPOSITION: where question n's opening and closing lines stand.
inline QuestionPosition QUEPOSITION(const RtfSession& s, long n) { return questionPosition(s, n); }
bool questionHasObject(const RtfSession& s, std::string_view word, const QuestionPosition& pos);
// QBJINQUE: whether a question already holds the object.
inline bool QBJINQUE(const RtfSession& s, std::string_view word, const QuestionPosition& pos) {
  return questionHasObject(s, word, pos);
}

void insertQuestion(RtfSession& s);
// INSERTQUE: inserts a new question block.
inline void INSERTQUE(RtfSession& s) { insertQuestion(s); }
void insertHint(RtfSession& s);
// INSERTHINT: inserts a hint into a question.
inline void INSERTHINT(RtfSession& s) { insertHint(s); }
bool insertSound(RtfSession& s);
// INSERTWAVE: inserts a sound into a question.
inline bool INSERTWAVE(RtfSession& s) { return insertSound(s); }
bool insertPicture(RtfSession& s);
// INSERTPICTQ: inserts a picture reference at the caret.
inline bool INSERTPICTQ(RtfSession& s) { return insertPicture(s); }
void insertPlan(RtfSession& s);
// INSERTPLAN: inserts a plan picture with its answer zone into a question.
inline void INSERTPLAN(RtfSession& s) { insertPlan(s); }
void showSymbolPalette(RtfSession& s);
// SHOWSYMBOL: the palette of Symbol and Wingdings characters.
inline void SHOWSYMBOL(RtfSession& s) { showSymbolPalette(s); }
bool insertSymbol(RtfSession& s, char character, int font);
// CLICKCHAR: inserts one character of the palette.
inline bool CLICKCHAR(RtfSession& s, char character, int font) { return insertSymbol(s, character, font); }

}  // namespace velmora::edition51::question_editor
