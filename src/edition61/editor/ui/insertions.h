// The insert commands of the editable page: one dispatcher runs them from
// the tool bar, its menus and Alt+H. Each reads and changes the page of the
// editor session; messages go to the program's message box.
#pragma once
#include <string>
#include <string_view>

#include "edition61/editor/ui/editor_session.h"

namespace velmora::edition61 {

// The kinds of INSERTOBJ.
enum InsertKind {
  kInsertQuestion = 1,
  kInsertSound = 2,
  kInsertHint = 3,
  kInsertPlan = 4,
  kInsertPicture = 5,
  kInsertTable = 7,
  kInsertSymbol = 8,
  kShowSource = 9,
};

// Refuses while a picture or table is selected as an object, then runs the
// command of `kind` on the page's body HTML.
void runInsertCommand(EditorSession& s, int kind);
// INSERTOBJ: runs an insertion command unless a picture or table is selected.
void INSERTOBJ(EditorSession& s, int kind);

// The selection's HTML when it is exactly one question, else "" after a
// message saying why.
std::string selectedQuestion(EditorSession& s);
// SELECTQUEEDIT: the selected question's HTML, or "" after saying why there is none.
std::string SELECTQUEEDIT(EditorSession& s);

void insertQuestion(EditorSession& s, const std::string& pageHtml);
// INSERTQUE: inserts a new question of the chosen kind.
void INSERTQUE(EditorSession& s, const std::string& pageHtml);
void insertSound(EditorSession& s);
// INSERTWAVE: adds a sound to the selected question.
void INSERTWAVE(EditorSession& s);
void insertHint(EditorSession& s);
// INSERTHINT: adds a hint to the selected question.
void INSERTHINT(EditorSession& s);
void insertPicture(EditorSession& s);
// INSERTPICT: inserts a picture file into the page.
void INSERTPICT(EditorSession& s);
void insertTable(EditorSession& s);
// INSERTTABLE: inserts a table into the page.
void INSERTTABLE(EditorSession& s);
void insertSymbol(EditorSession& s);
// INSERTSYMB: inserts a sign chosen from the symbol table.
void INSERTSYMB(EditorSession& s);
void insertPlan(EditorSession& s);
// INSERTPLAN: adds a plan picture with its answer zone to the selected question.
void INSERTPLAN(EditorSession& s);

// Whether the selected question has the tag's object already; a message
// saying so when it has.
bool alreadyHas(const std::string& question, std::string_view tag);

// Pastes HTML over the page's selection (at the caret when it is empty).
void pasteOverSelection(EditorSession& s, std::string_view html);

// Whether a chosen media file's name can go into the project; a message
// naming it when not.
bool mediaNameUsable(const std::string& name);

// A media file chosen for the page, copied into the project folder under its
// own name (a file of the project folder itself is used as it is). Its name,
// or "" after a message when the name cannot be used or the copy failed.
std::string copyIntoProject(EditorSession& s, const std::string& chosen);

}  // namespace velmora::edition61
