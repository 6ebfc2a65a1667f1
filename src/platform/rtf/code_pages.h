// How the bytes of a font's text are coded, from its font table entry.
#pragma once
#include <string_view>

#include "platform/rtf/model.h"

namespace velmora::rtf {

enum class FontCoding {
  Cp1251,  // Cyrillic: the bytes are the program's own text
  Cp1252,  // Western: bytes are turned into characters and then into windows-1251
  Symbol,  // a symbol font: the bytes are the font's own codes
};

// A font is a symbol font by its charset (2) or, as some writers give such
// fonts the Western charset, by a face name beginning "Symbol", "Wingdings"
// or "Webdings". Fonts without an entry or with another charset follow the
// document's code page (\ansicpg; windows-1251 unless it says 1252).
FontCoding fontCoding(const Font* font, int documentCodePage);
bool isSymbolFace(std::string_view face);

// The character of a windows-1252 byte (0 for the five bytes it leaves empty).
char32_t cp1252ToCodePoint(unsigned char b);

}  // namespace velmora::rtf
