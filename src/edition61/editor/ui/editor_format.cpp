// Formatting commands of the edit page, the colour palette and find.
#include "edition61/editor/ui/editor_format.h"

#include "edition61/editor/formatting.h"
#include "edition61/frame/program_state.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/window.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"

namespace velmora::edition61 {

namespace {

const common::Colour kGrey{128, 128, 128}, kWhite{255, 255, 255};

gui::Color guiRgb(Rgb c) { return {c.r, c.g, c.b}; }

void commandWithItem(EditorSession& s, const char* control, const char* command,
                     const std::vector<std::string>* names) {
  if (!s.WinGen || !s.browser) return;
  const int n = s.WinGen->control(control)->number();
  if (n < 1 || (names && n > static_cast<int>(names->size()))) return;
  s.browser->execCommand(command, false, names ? (*names)[static_cast<std::size_t>(n - 1)] : std::to_string(n));
}

// Whether the page has an object selected whose tag is `tag`.
bool objectSelected(web::Browser& b, std::string_view tag) {
  const std::string type = b.selectionType();
  if (type == "None" || type == "Text") return false;
  return b.controlTagName() == tag;
}

}  // namespace

void fontChosen(EditorSession& s) { commandWithItem(s, "cboFont", "fontname", &AFONT()); }

void sizeChosen(EditorSession& s) { commandWithItem(s, "cboSize", "fontsize", nullptr); }

std::string chooseColourFromPalette(EditorSession& s) {
  std::string result;
  if (!s.WinGen) return result;
  // Beside the editing panel, whose top is under the main tool bar.
  const int x = s.WinGen->x() + s.editPanel[0] + 200;
  const int y = s.WinGen->y() + static_cast<int>(55 * s.st->heightScale) + 35;
  auto self = std::make_shared<gui::Window*>(nullptr);
  gui::Window& w = gui::defineWindow({.name = "WinClr", .kind = gui::WindowKind::Child, .x = x, .y = y,
                                      .width = kPaletteWidth, .height = kPaletteHeight, .caption = false,
                                      .sysMenu = false, .closeResult = 0,
                                      .onDeactivate = [self] {
                                        if (*self) (*self)->close(0);
                                      }});
  *self = &w;
  for (const PaletteCell& c : paletteCells()) {
    const gui::Color number = c.blackNumber ? gui::Color{0, 0, 0} : gui::Color{255, 255, 255};
    w.add({.name = c.name, .kind = gui::Kind::Label, .x = c.x, .y = c.y, .width = kPaletteCellWidth,
           .height = kPaletteCellHeight, .caption = std::to_string(c.number), .fore = number,
           .back = guiRgb(c.colour), .align = gui::Align::Center, .font = {"Times", 7},
           .on = {.click = [&result, self, colour = c.colour] {
             result = htmlColour(colour);
             (*self)->close(1);
           }}});
    // The sunken edge: dark above and left, light below and right.
    frame::addLabelFrame(w, c.name + "_", c.y, c.x, c.y + kPaletteCellHeight - 1, c.x + kPaletteCellWidth - 1, 1,
                  {kGrey, kWhite});
  }
  frame::addLabelFrame(w, "lblClr", 0, 0, kPaletteHeight - 1, kPaletteWidth - 1, 1, {kGrey, kGrey});
  w.activate();
  w.run();
  *self = nullptr;
  gui::processEvents();
  return result;
}

// SETCOLORHTML: shows the colour palette and gives the chosen colour's text.
std::string SETCOLORHTML(EditorSession& s) { return chooseColourFromPalette(s); }

void colourCommand(EditorSession& s, const char* command) {
  const std::string colour = chooseColourFromPalette(s);
  if (!colour.empty() && s.browser) s.browser->execCommand(command, false, colour);
}

void pasteHtmlOverSelection(EditorSession& s, std::string_view html) {
  if (web::Browser* b = s.browser) b->pasteHtml(b->selectionRange(), html);
}

void setSelectedTableAttribute(EditorSession& s, std::string_view name, std::string_view value) {
  web::Browser* b = s.browser;
  if (b && objectSelected(*b, "TABLE")) b->controlSetAttribute(name, value);
}

// SETTBLATTRIB: sets an attribute of the selected table.
void SETTBLATTRIB(EditorSession& s, std::string_view name, std::string_view value) {
  setSelectedTableAttribute(s, name, value);
}

void setSelectedPictureAttribute(EditorSession& s, std::string_view name, std::optional<std::string_view> value) {
  web::Browser* b = s.browser;
  if (!b || !objectSelected(*b, "IMG")) return;
  if (value) b->controlSetAttribute(name, *value);
  else b->controlRemoveAttribute(name);
}

// SETIMGATTRIB: sets or removes an attribute of the selected picture.
void SETIMGATTRIB(EditorSession& s, std::string_view name, std::optional<std::string_view> value) {
  setSelectedPictureAttribute(s, name, value);
}

void findInPage(EditorSession& s, std::string_view text, int mode) {
  web::Browser* b = s.browser;
  if (!b || text.empty() || !b->hasElement("edt")) return;
  // A search of a page shown since then starts again from the top.
  if (mode == 0 || !b->isCurrent(s.searchRange)) s.searchRange = b->elementTextRange("edt");
  if (!b->findText(s.searchRange, text)) return;
  b->select(s.searchRange);
  b->collapse(s.searchRange, false);
  b->scrollIntoView(s.searchRange);
}

// FINDHTML: finds text in the page.
void FINDHTML(EditorSession& s, std::string_view text, int mode) { findInPage(s, text, mode); }

void findFromBox(EditorSession& s, int mode) {
  if (!s.WinGen) return;
  findInPage(s, text::trim(s.WinGen->control("txtFind")->value()), mode);
}

}  // namespace velmora::edition61
