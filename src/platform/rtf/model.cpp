/*
 * Looks up a parsed document's fonts and colours, and flattens its pieces to plain text. FontIndex
 * finds fonts by number without walking the table: numbers below 65536 go in a list of position+1
 * slots, all others in a hash map. The first font of a number holds.
 */
#include "platform/rtf/model.h"

#include <algorithm>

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

FontIndex::FontIndex(const std::vector<Font>& fonts) {
  for (std::size_t i = 0; i < fonts.size(); ++i) add(fonts[i].number, i);
}

bool FontIndex::add(int number, std::size_t position) {
  // A position of 0xFFFFFFFF or more cannot be stored as position+1 in 32 bits, so that font goes
  // to the map instead.
  if (number >= 0 && number < kListed && position < 0xFFFFFFFFu) {
    const auto n = static_cast<std::size_t>(number);
    // The list grows at least twofold, so adding rising numbers costs amortised constant time. For
    // example, size 4 and number 10 resize the list to 11.
    if (n >= listed_.size()) listed_.resize(std::max(n + 1, listed_.size() * 2), 0);
    if (listed_[n] != 0) return false;
    listed_[n] = static_cast<std::uint32_t>(position + 1);
    return true;
  }
  // A small number that falls to the map must still be refused if its list slot is already taken.
  if (number >= 0 && number < kListed && find(number)) return false;
  return others_.try_emplace(number, position).second;
}

std::optional<std::size_t> FontIndex::find(int number) const {
  if (number >= 0 && number < kListed) {
    const auto n = static_cast<std::size_t>(number);
    if (n < listed_.size() && listed_[n] != 0) return listed_[n] - 1;
  }
  const auto it = others_.find(number);
  if (it == others_.end()) return std::nullopt;
  return it->second;
}

const Font* FontIndex::find(const std::vector<Font>& fonts, int number) const {
  const std::optional<std::size_t> at = find(number);
  return at && *at < fonts.size() ? &fonts[*at] : nullptr;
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
