#include "platform/rtf/model.h"

#include "platform/rtf/code_pages.h"

namespace velmora::rtf {

const Font* Document::font(int number) const {
  for (const Font& f : fonts)
    if (f.number == number) return &f;
  return nullptr;
}

std::optional<Color> Document::color(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= colors.size() || colors[index].automatic)
    return std::nullopt;
  return colors[index];
}

bool Document::isSymbolFont(int number) const {
  return fontCoding(font(number), codePage) == FontCoding::Symbol;
}

std::string plainText(const Document& doc) {
  std::string out;
  for (const Piece& p : doc.pieces) {
    switch (p.kind) {
      case Piece::Kind::Text: out += p.text; break;
      case Piece::Kind::Unicode: out += '?'; break;
      case Piece::Kind::LineBreak: out += '\r'; break;
      case Piece::Kind::ParagraphEnd: out += "\r\n"; break;
      case Piece::Kind::Raw: break;
    }
  }
  return out;
}

}  // namespace velmora::rtf
