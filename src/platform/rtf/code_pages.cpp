/*
 * Chooses how a font's bytes are read. A symbol font is known by its charset or its face name;
 * otherwise the Cyrillic or Western charset decides, and any other font follows the document's
 * code page. Also maps single windows-1252 bytes to characters.
 */
#include "platform/rtf/code_pages.h"

#include <string_view>

#include "platform/text/cp1251.h"

namespace velmora::rtf {

namespace {

bool faceStartsWith(std::string_view face, std::string_view prefix) {
  if (face.size() < prefix.size()) return false;
  return text::lower(face.substr(0, prefix.size())) == text::lower(prefix);
}

constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

}  // namespace

bool isSymbolFace(std::string_view face) {
  return faceStartsWith(face, "Symbol") || faceStartsWith(face, "Wingdings") || faceStartsWith(face, "Webdings");
}

FontCoding fontCoding(const Font* font, int documentCodePage) {
  // Any code page other than 1252, such as 0 or 65001, falls back to Cp1251.
  const FontCoding byPage = documentCodePage == 1252 ? FontCoding::Cp1252 : FontCoding::Cp1251;
  if (!font) return byPage;
  if (font->charset == kCharsetSymbol || isSymbolFace(font->name)) return FontCoding::Symbol;
  if (font->charset == kCharsetCyrillic) return FontCoding::Cp1251;
  if (font->charset == kCharsetAnsi) return FontCoding::Cp1252;
  return byPage;
}

char32_t cp1252ToCodePoint(unsigned char b) {
  // Only bytes 0x80 through 0x9F go through the table; every other byte is its own code point, so
  // 0x41 gives U+0041.
  if (b >= 0x80 && b < 0xA0) return kCp1252High[b - 0x80];
  return b;
}

}  // namespace velmora::rtf
