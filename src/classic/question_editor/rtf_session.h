// The state of one open WinRTF and the operations its tool bar, context
// menu and dialogs run on it. It lives while RTFEDIT runs.
#pragma once
#include <array>
#include <string>

#include "classic/question_editor/markup.h"
#include "classic/question_editor/question_editor.h"
#include "platform/gui/window.h"
#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"

namespace velmora::classic::question_editor {

struct RtfSession {
  const QuestionEditorContext* ctx = nullptr;
  InterfaceTexts ownTexts;       // when the context brings none
  const InterfaceTexts* texts = nullptr;
  std::string CFILEEDIT;         // the project file
  std::string PATHMEDIAEDIT;     // its media folder, ending with "/"
  gui::Window* WinRTF = nullptr;
  richedit::RichEditBox* HED = nullptr;  // the box EditRTF
  bool LSAVE = false;            // saved at least once
  bool LSETFONT = false;         // a size or colour change is running
  richedit::LinePos APOZ;
  std::array<bool, 3> styles{};  // bold, italic, underline as the tool bar shows them
  // While the tool bar shows the format at the caret its lists change
  // without the author choosing: their change handlers then do nothing.
  bool showingFormat = false;

  const std::string& t(TextTable table, std::size_t index) const { return texts->at(table, index); }
  // A message box titled CNAMEAPP with one button.
  void message(const std::string& text) const;
  int screenWidth() const;
  int screenHeight() const;
};

// ---- window, tool bar, formats, find and save ----

// Loads the project text into the box and clears its modified flag.
void OPENRTF(RtfSession& s, const std::string& text);
void SELECTSTARTQUE(RtfSession& s, long n);
// Writes the box to the project file; false, after a message, when it could
// not (the text then stays marked changed and LSAVE unchanged).
bool SAVE_FILE(RtfSession& s);
void WINEND_CLICK(RtfSession& s);
void SETSTYLEFONTRTF(RtfSession& s, int which);  // 1 bold, 2 italic, 3 underline
void SETNAME_CLICK(RtfSession& s);
void SETZOOM_CLICK(RtfSession& s);
void SETFONTSIZECLR(RtfSession& s, int which);   // 1 size, 2 colour
void SELFONT(RtfSession& s);
void BTN_STAT(RtfSession& s);
bool SETFONTYRTF(RtfSession& s, int offsetTwips);
void SEARCHRTF(RtfSession& s);

// ---- questions in the box and the insertions ----

LineSource boxLines(const richedit::RichEditBox& box);
QuestionPosition QUEPOSITION(const RtfSession& s, long n);
bool QBJINQUE(const RtfSession& s, std::string_view word, const QuestionPosition& pos);

void INSERTQUE(RtfSession& s);
void INSERTHINT(RtfSession& s);
bool INSERTWAVE(RtfSession& s);
bool INSERTPICTQ(RtfSession& s);
void INSERTPLAN(RtfSession& s);
void SHOWSYMBOL(RtfSession& s);
bool CLICKCHAR(RtfSession& s, char character, int font);

}  // namespace velmora::classic::question_editor
