/*
 * Reads a button's Cargo text into a style number and a hover picture name, picks the style row
 * from it, swaps in a button's own colours, chooses the picture shown and counts caption line
 * breaks. Each lookup parses the Cargo text afresh.
 */
#include "core/common/button_styles.h"

#include "platform/text/strings.h"

namespace velmora::common {

ButtonCargo parseCargo(std::string_view cargo) {
  ButtonCargo out;
  if (cargo.empty()) return out;
  const auto comma = cargo.find(',');
  // The style is the text up to the first comma, or all of it without one; only the second field
  // names the picture, so "2, my pic.bmp" gives style 2 and "mypic.bmp", and "3,a,b" names "a".
  out.style = static_cast<int>(text::toNumber(cargo.substr(0, comma)));
  if (comma != std::string_view::npos) {
    std::string_view rest = cargo.substr(comma + 1);
    rest = rest.substr(0, rest.find(','));
    out.hoverPicture = text::replaceAll(rest, " ", "");
  }
  return out;
}

const ButtonStyle& findButtonStyle(std::string_view cargo, std::span<const ButtonStyle> rows) {
  const ButtonCargo c = parseCargo(cargo);
  if (c.style) {
    for (const ButtonStyle& s : rows)
      if (s.number == *c.style) return s;
  }
  // Also reached for a style number no row has; `rows` must not be empty.
  return rows.front();
}

ButtonStyle withOwnColours(const ButtonStyle& row, std::optional<Colour> face, std::optional<Colour> text) {
  ButtonStyle s = row;
  if (face) {
    s.fill = 0;
    s.fillFrom = s.fillTo = s.hoverFrom = s.hoverTo = *face;
  }
  if (text) s.text = s.hoverText = *text;
  return s;
}

std::string currentPictureName(std::string_view cargo, std::string_view ownPicture, bool hovered) {
  const ButtonCargo c = parseCargo(cargo);
  if (hovered && !c.hoverPicture.empty()) return c.hoverPicture;
  return std::string(ownPicture);
}

int lineBreakCount(std::string_view text) {
  int n = 0;
  for (std::size_t p = text.find("\r\n"); p != std::string_view::npos; p = text.find("\r\n", p + 2))
    ++n;
  return n;
}

}  // namespace velmora::common
