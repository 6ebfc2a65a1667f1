// "Вставить символ": the small window of Symbol-font characters under the
// tool bar. Each click puts its character into the page; the window stays
// until it loses the focus.
#include <QWidget>

#include "edition61/editor/insertion.h"
#include "edition61/editor/ui/insertions.h"
#include "edition61/frame/program_state.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/window.h"

namespace velmora::edition61 {

namespace {

constexpr int kWidth = 484, kHeight = 44, kButton = 20, kPerRow = 24;
constexpr int kRightOfPanel = 200, kBelowPanel = 35;
constexpr common::Colour kGrey{128, 128, 128};

}  // namespace

void insertSymbol(EditorSession& s) {
  if (!s.WinGen || !s.st) return;
  EditorSession* sp = &s;
  gui::Window& w = gui::defineWindow({
      .name = "WinSymbol",
      .kind = gui::WindowKind::Child,
      .width = kWidth,
      .height = kHeight,
      .caption = false,
      .back = frame::guiColour(s.st->colours[0]),
      .onDeactivate =
          [] {
            if (gui::Window* symbols = gui::findWindow("WinSymbol")) symbols->close();
          },
  });
  std::vector<int> codes = symbolCodes();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    int code = codes[i];
    int row = static_cast<int>(i) / kPerRow, column = static_cast<int>(i) % kPerRow;
    w.add({.name = "ChrS_" + std::to_string(code), .kind = gui::Kind::Button, .x = 2 + kButton * column,
           .y = 2 + kButton * row, .width = kButton, .height = kButton,
           .caption = std::string(1, static_cast<char>(code)), .font = {"Symbol", 9},
           .on = {.click = [sp, code] { pasteOverSelection(*sp, symbolHtml(code)); }}});
  }
  frame::addLabelFrame(w, "lblSymb", 0, 0, kHeight - 1, kWidth - 1, 1, {kGrey, kGrey});
  if (gui::Control* panel = s.WinGen->control("Win1"); panel && panel->widget()) {
    QPoint corner = panel->widget()->mapToGlobal(QPoint(0, 0));
    w.move(corner.x() + kRightOfPanel, corner.y() + kBelowPanel);
  }
  w.run();
}

// INSERTSYMB: inserts a sign chosen from the symbol table.
void INSERTSYMB(EditorSession& s) { insertSymbol(s); }

}  // namespace velmora::edition61
