// WinSymbol: the palette of Greek letters, signs and arrows of the Symbol
// and Wingdings fonts. Each click pastes its character into the box in the
// format at the caret; the palette stays open for the next one.
#include "edition51/question_editor/rtf_session.h"
#include "edition51/testfiles/symbol_tables.h"
#include "core/frame/ui/dialogs.h"

namespace velmora::edition51::question_editor {

namespace rich = velmora::richedit;

namespace {

constexpr int kWidth = 590, kHeight = 115, kButton = 22, kStep = 24, kPerRow = 24;
constexpr int kFontArial = 0, kFontSymbol = 1, kFontWingdings = 2;
constexpr std::size_t kOfferedSigns = 20;

struct PaletteKey {
  const SymbolRow* row;
  int font;
};

// The three rows: the Greek letters in two, then twenty signs and the four arrows.
std::vector<PaletteKey> paletteKeys() {
  std::vector<PaletteKey> keys;
  for (const SymbolRow& r : AGRECK()) keys.push_back({&r, kFontSymbol});
  const auto signs = ASYMB();
  for (std::size_t i = 0; i < kOfferedSigns && i < signs.size(); ++i) keys.push_back({&signs[i], kFontSymbol});
  for (const SymbolRow& r : AWINGS()) keys.push_back({&r, kFontWingdings});
  return keys;
}

}  // namespace

bool insertSymbol(RtfSession& s, char character, int font) {
  const rich::FontInfo f = rich::getFontRtf(*s.box, 1);
  const SymbolFormat format{.halfPoints = 2 * f.size, .color = f.color, .bold = f.bold, .italic = f.italic,
                            .underline = f.underline};
  rich::setClipboardRtf(symbolRtf(character, font, format));
  rich::pasteRtf(*s.box);
  return true;
}

void showSymbolPalette(RtfSession& s) {
  gui::Window& w = gui::defineWindow({
      .name = "WinSymbol",
      .kind = gui::WindowKind::Modal,
      .width = kWidth,
      .height = kHeight,
      .title = s.t(EditorMenuText::SymbolPalette),
      .resizable = true,
      .back = frame::guiColour(s.ctx->colours[1]),
  });
  bool inserted = false;
  bool* insertedp = &inserted;
  RtfSession* sp = &s;
  const std::vector<PaletteKey> keys = paletteKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const PaletteKey k = keys[i];
    const char c = static_cast<char>(k.row->code);
    const int row = static_cast<int>(i) / kPerRow, column = static_cast<int>(i) % kPerRow;
    w.add({.name = (k.font == kFontSymbol ? "ChrS_" : "ChrW_") + std::to_string(k.row->code),
           .kind = gui::Kind::Button, .x = 6 + kStep * column, .y = 6 + kStep * row, .width = kButton,
           .height = kButton, .caption = std::string(1, c),
           .font = {k.font == kFontSymbol ? "Symbol" : "Wingdings", 12, true},
           .tooltip = std::string(k.row->description), .on = {.click = [sp, insertedp, c, font = k.font] {
             insertSymbol(*sp, c, font);
             *insertedp = true;
           }}});
  }
  w.center();
  w.run();
  // Typing goes on in an ordinary font after the symbols.
  if (inserted) insertSymbol(s, ' ', kFontArial);
}

}  // namespace velmora::edition51::question_editor
