// The formatting side of the editor's edit mode: the font and size lists,
// the colour palette, the alignment and frame of a selected table or
// picture, pasting HTML over the selection, and the find box; and the two
// views of the edited page, the object view and the source view.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "edition61/editor/ui/editor_session.h"

namespace velmora::edition61 {

// The lists' changes: the page's "fontname" with the chosen font, and
// "fontsize" with the chosen item's number.
void fontChosen(EditorSession& s);
void sizeChosen(EditorSession& s);

// The palette WinClr beside the editing panel; the colour text of the
// clicked colour, or "" when it closed without a choice.
std::string chooseColourFromPalette(EditorSession& s);
// SETCOLORHTML: shows the colour palette and gives the chosen colour's text.
std::string SETCOLORHTML(EditorSession& s);
// The colour buttons: the palette, then `command` ("ForeColor" or
// "BackColor") with the chosen colour; nothing without a choice.
void colourCommand(EditorSession& s, const char* command);

// Pastes HTML over the page's selection (at the caret when it is empty).
// INSERTHTML.
void pasteHtmlOverSelection(EditorSession& s, std::string_view html);

// An attribute of the table (picture) selected as an object; nothing when
// text or nothing or another object is selected. A picture's attribute
// without a value is removed.
void setSelectedTableAttribute(EditorSession& s, std::string_view name, std::string_view value);
// SETTBLATTRIB: sets an attribute of the selected table.
void SETTBLATTRIB(EditorSession& s, std::string_view name, std::string_view value);
void setSelectedPictureAttribute(EditorSession& s, std::string_view name, std::optional<std::string_view> value);
// SETIMGATTRIB: sets or removes an attribute of the selected picture.
void SETIMGATTRIB(EditorSession& s, std::string_view name, std::optional<std::string_view> value);

// Find: mode 0 searches from the top of the page, mode 1 goes on from the
// last match (from the top when no search runs). A match is selected and
// scrolled into view; nothing happens when there is none.
void findInPage(EditorSession& s, std::string_view text, int mode);
// FINDHTML: finds text in the page.
void FINDHTML(EditorSession& s, std::string_view text, int mode);
// The find box's buttons: its trimmed text with mode 1 (FIND2) or 0 (FIND1).
void findFromBox(EditorSession& s, int mode);

// The object view: the plan picture or the sound whose whole block is
// selected in the page, in the window WinObj; nothing otherwise.
void showSelectedObject(EditorSession& s);
// SHOWOBJ: shows the selected plan picture or sound in its own window.
void SHOWOBJ(EditorSession& s);

// The source view WinHtml of the page's HTML `pageHtml`; its save button
// writes it as <project>.htm or as the project file (saveSourceView). Returns
// when the window has closed.
void showPageSource(EditorSession& s, std::string_view pageHtml);
// SHOWHTMLCODE: shows the page's HTML source in its own window.
void SHOWHTMLCODE(EditorSession& s, std::string_view pageHtml);

}  // namespace velmora::edition61
