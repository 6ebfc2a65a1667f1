/*
 * Holds three constant tables that pair a font character code with a Russian description and the
 * HTML text a page shows for it: symbols of the Symbol font, four Wingdings arrows, and the Symbol
 * font's Greek letters. The accessors return read-only views over whole tables. The conversion
 * functions look one character up by its code and return the row's HTML text. Within this file,
 * only the Symbol and Wingdings tables are searched; the Greek table is reached only through its
 * accessor.
 */
#include "edition51/testfiles/symbol_tables.h"

#include "platform/text/literal.h"

namespace velmora::edition51 {

using namespace text::literals;

namespace {

// The first twenty rows give the Latin-1 character whose code equals the
// Symbol code, so that the page, still in the Symbol face, shows the symbol.
const SymbolRow kSymb[] = {
    {217, "логическое И"_w, "&Ugrave;"},
    {218, "логическое ИЛИ"_w, "&Uacute;"},
    {219, "двойная стрелка влево-вправо"_w, "&Ucirc;"},
    {220, "двойная стрелка влево"_w, "&Uuml;"},
    {221, "двойная стрелка вверх"_w, "&Yacute;"},
    {222, "двойная стрелка вправо"_w, "&THORN;"},
    {223, "двойная стрелка вниз"_w, "&szlig;"},
    {64, "приблизительно равно"_w, "@"},
    {187, "асимптотически равно"_w, "\xBB"},
    {185, "не равно"_w, "&sup1;"},
    {186, "тождественно равно"_w, "&ordm;"},
    {163, "меньше или равно"_w, "&pound;"},
    {179, "больше или равно"_w, "&sup3;"},
    {177, "плюс-минус"_w, "\xB1"},
    {188, "многоточие"_w, "&frac14;"},
    {165, "бесконечность"_w, "&yen;"},
    {214, "радикал"_w, "&Ouml;"},
    {176, "градус"_w, "\xB0"},
    {208, "угол"_w, "&ETH;"},
    {94, "перпендикулярно"_w, "^"},
    {172, "стрелка влево"_w, "&#8592;"},
    {173, "стрелка вверх"_w, "&#8593;"},
    {174, "стрелка вправо"_w, "&#8594;"},
    {175, "стрелка вниз"_w, "&#8595;"},
};

// These arrows use the same HTML entities as the Symbol arrows but sit at other codes, and the
// codes are not in the order of the rows: left is 223, right 224, up 225, down 226.
const SymbolRow kWings[] = {
    {223, "стрелка влево"_w, "&#8592;"},
    {225, "стрелка вверх"_w, "&#8593;"},
    {224, "стрелка вправо"_w, "&#8594;"},
    {226, "стрелка вниз"_w, "&#8595;"},
};

// Capitals first, then the small letters in the same order.
const SymbolRow kGreek[] = {
    {65, "прописная альфа"_w, "&Alpha;"},
    {66, "прописная бета"_w, "&Beta;"},
    {71, "прописная гамма"_w, "&Gamma;"},
    {68, "прописная дельта"_w, "&Delta;"},
    {69, "прописной эпсилон"_w, "&Epsilon;"},
    {90, "прописная дзета"_w, "&Zeta;"},
    {72, "прописная эта"_w, "&Eta;"},
    {81, "прописная тета"_w, "&Theta;"},
    {73, "прописная иота"_w, "&Iota;"},
    {75, "прописная каппа"_w, "&Kappa;"},
    {76, "прописная ламбда"_w, "&Lambda;"},
    {77, "прописная мю"_w, "&Mu;"},
    {78, "прописная ню"_w, "&Nu;"},
    {88, "прописная кси"_w, "&Xi;"},
    {79, "прописной омикрон"_w, "&Omicron;"},
    {80, "прописная пи"_w, "&Pi;"},
    {82, "прописная ро"_w, "&Rho;"},
    {83, "прописная сигма\t"_w, "&Sigma;"},
    {84, "прописная тау"_w, "&Tau;"},
    {85, "прописная ипсилон"_w, "&Upsilon;"},
    {70, "прописная фи"_w, "&Phi;"},
    {67, "прописная хи"_w, "&Chi;"},
    {89, "прописная пси"_w, "&Psi;"},
    {87, "прописная омега"_w, "&Omega;"},
    {97, "строчная альфа"_w, "&alpha;"},
    {98, "строчная бета"_w, "&beta;"},
    {103, "строчная гамма"_w, "&gamma;"},
    {100, "строчная дельта\t"_w, "&delta;"},
    {101, "строчная эпсилон"_w, "&epsilon;"},
    {122, "строчная дзета"_w, "&zeta;"},
    {104, "строчная эта"_w, "&eta;"},
    {113, "строчная тета"_w, "&theta;"},
    {105, "строчная иота"_w, "&iota;"},
    {107, "строчная каппа"_w, "&kappa;"},
    {108, "строчная ламбда"_w, "&lambda;"},
    {109, "строчная мю"_w, "&mu;"},
    {110, "строчная ню"_w, "&nu;"},
    {120, "строчная кси"_w, "&xi;"},
    {111, "строчный омикрон"_w, "&omicron;"},
    {112, "строчная пи"_w, "&pi;"},
    {114, "строчная ро"_w, "&rho;"},
    {115, "строчная сигма"_w, "&sigma;"},
    {116, "строчная тау"_w, "&tau;"},
    {117, "строчная ипсилон"_w, "&upsilon;"},
    {106, "строчная фи"_w, "&phi;"},
    {99, "строчная хи"_w, "&chi;"},
    {121, "строчная пси"_w, "&psi;"},
    {119, "строчная омега"_w, "&omega;"},
};

// A linear search that returns the first row whose code matches, so a code listed twice would
// leave its later rows unreachable.
std::string lookUp(std::span<const SymbolRow> rows, char c) {
  // A plain char may be signed, and converting through unsigned char keeps bytes above 127 in the
  // range 128 to 255. For example, byte 0xD9 gives 217 rather than -39 and matches the logical-and
  // row.
  const int code = static_cast<unsigned char>(c);
  for (const SymbolRow& r : rows)
    if (r.code == code) return std::string(r.html);
  // A character with no row comes back as itself, so plain letters pass through unchanged; 'A'
  // (65) has no Symbol row and returns "A".
  return std::string(1, c);
}

}  // namespace

// Each span covers its whole array, with the length taken from the array, so the row counts stated
// in the header follow the initialisers.
std::span<const SymbolRow> ASYMB() { return kSymb; }
std::span<const SymbolRow> AWINGS() { return kWings; }
std::span<const SymbolRow> AGRECK() { return kGreek; }

// Symbol rows win over nothing else: this searches the symbol table only, so Greek letter codes
// such as 97 come back as the plain character.
std::string symbolFontHtml(char c) { return lookUp(kSymb, c); }
std::string wingdingsFontHtml(char c) { return lookUp(kWings, c); }

// Delegates unchanged to symbolFontHtml.
std::string SYMBOL2HTML(char c) { return symbolFontHtml(c); }

// Delegates unchanged to wingdingsFontHtml.
std::string WINGDINGS2HTML(char c) { return wingdingsFontHtml(c); }

}  // namespace velmora::edition51
