// The symbol tables: characters of the Symbol and Wingdings fonts with a
// Russian description and the HTML text a page shows them by. The converter,
// the results text and the symbol palette read them.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace velmora::edition51 {

struct SymbolRow {
  int code;                      // the character's code in its font
  std::string_view description;  // windows-1251
  std::string_view html;
};

std::span<const SymbolRow> ASYMB();   // 24 rows of the Symbol font
std::span<const SymbolRow> AWINGS();  // 4 arrows of the Wingdings font
std::span<const SymbolRow> AGRECK();  // 48 Greek letters of the Symbol font

// The row's HTML text for a character of the font, or the character itself.
std::string symbolFontHtml(char c);
// SYMBOL2HTML: gives the HTML text of a Symbol font character.
std::string SYMBOL2HTML(char c);
std::string wingdingsFontHtml(char c);
// WINGDINGS2HTML: gives the HTML text of a Wingdings font character.
std::string WINGDINGS2HTML(char c);

}  // namespace velmora::edition51
