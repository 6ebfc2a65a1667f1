/*
 * Sorts RTF control words into classes by exact, case-sensitive lookup in fixed lists. The classes
 * are destinations kept whole (split into body and head ones), section and document words,
 * paragraph words of two kinds, ignorable words, position words and underline kinds. Each
 * predicate is a linear scan of its list, and isParagraphExtra also accepts two prefixes.
 * specialCharacter maps each word that names a typographic character to its code point.
 */
#include "platform/rtf/words.h"

#include <algorithm>
#include <iterator>

namespace velmora::rtf::words {

namespace {

// A linear search of a fixed array whose size N is deduced from the array, so adding a word to a
// list needs no count.
template <std::size_t N>
bool among(const std::string_view (&list)[N], std::string_view w) {
  return std::find(std::begin(list), std::end(list), w) != std::end(list);
}

// Comparing substr(0, size) also works for words shorter than the prefix, because the shorter
// piece simply differs.
bool startsWith(std::string_view w, std::string_view prefix) { return w.substr(0, prefix.size()) == prefix; }

// The number or bullet text of a list paragraph (\listtext, \pntext) is
// kept whole too: a reader that knows the list draws it from the list table,
// so as text it would show twice.
constexpr std::string_view kBody[] = {
    "pict", "object", "shp", "shpgrp", "shppict", "nonshppict", "header", "headerl", "headerr",
    "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "do",
    "listtext", "pntext"};

// Head destinations. isKeptDestination accepts these and kBody alike, while isBodyDestination
// accepts kBody alone.
constexpr std::string_view kHead[] = {
    "stylesheet", "info", "listtable", "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl",
    "pgdsctbl", "themedata", "colorschememapping", "latentstyles", "datastore", "fchars",
    "lchars", "generator", "userprops", "filetbl"};

constexpr std::string_view kDocument[] = {
    "sectd", "sbknone", "sbkpage", "sbkcol", "sbkodd", "sbkeven", "pgwsxn", "pghsxn", "marglsxn",
    "margrsxn", "margtsxn", "margbsxn", "guttersxn", "pgndec", "pgnstarts", "pgnrestart", "pgncont",
    "linex", "cols", "colsx", "titlepg", "endnhere", "headery", "footery", "vertalt", "vertalc",
    "ftnbj", "ftnstart", "ftnrstcont", "ftnnar", "aenddoc", "aftnrstcont", "aftnstart",
    "aftnnrlc", "sftnnar", "saftnnrlc", "sectunlocked", "paperw", "paperh", "margl", "margr",
    "margt", "margb", "gutter", "landscape", "deftab", "widowctrl", "hyphauto", "hyphhotz",
    "viewkind", "viewscale", "viewzk", "deflang", "deflangfe", "adeflang", "formshade",
    "lndscpsxn", "fet"};

// The paragraph words that isParagraphWord accepts. The longer kParagraph list feeds
// isParagraphExtra instead.
constexpr std::string_view kParagraphModel[] = {"pard", "ql", "qc", "qr", "qj", "li",
                                                "ri",   "fi", "sb", "sa", "sl", "slmult"};

constexpr std::string_view kParagraph[] = {
    "s", "tx", "tb", "tqr", "tqc", "tqdec", "tldot", "tlhyph", "tlul", "tlth", "tleq", "tlmdot",
    "keep", "keepn", "widctlpar", "nowidctlpar", "hyphpar", "outlinelevel", "ltrpar", "rtlpar",
    "aspalpha", "aspnum", "faauto", "fafixed", "fahang", "facenter", "faroman", "favar",
    "adjustright", "nooverflow", "noline", "contextualspace", "sbauto", "saauto",
    "nosnaplinegrid", "snaptogd", "pagebb", "box", "lin", "rin", "ls", "ilvl", "cbpat", "brsp"};

constexpr std::string_view kNoise[] = {
    "lang", "langfe", "langnp", "langfenp", "loch", "hich", "dbch", "rtlch", "ltrch", "af",
    "afs", "ab", "ai", "alang", "insrsid", "charrsid", "pararsid", "sectrsid", "delrsid",
    "styrsid", "tblrsid", "rsid", "noproof", "cgrid"};

constexpr std::string_view kPosition[] = {
    "page", "column", "sect", "cell", "row", "nestcell", "nestrow", "chftn", "chpgn", "chdate",
    "chtime", "chatn"};

// Underline kinds, all beginning with "ul". They are matched exactly, so other words with that
// prefix are not taken.
constexpr std::string_view kUnderline[] = {
    "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
    "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"};

}  // namespace

bool isKeptDestination(std::string_view w) { return among(kBody, w) || among(kHead, w); }
bool isBodyDestination(std::string_view w) { return among(kBody, w); }
bool isDocumentWord(std::string_view w) { return among(kDocument, w); }
bool isParagraphWord(std::string_view w) { return among(kParagraphModel, w); }
// Besides its list, any word beginning with "brdr" (as "brdrs") or "tl" (as "tlul") counts, so the
// "tl" prefix already covers every tab leader listed in kParagraph.
bool isParagraphExtra(std::string_view w) {
  return among(kParagraph, w) || startsWith(w, "brdr") || startsWith(w, "tl");
}
bool isNoise(std::string_view w) { return among(kNoise, w); }
bool isPositionWord(std::string_view w) { return among(kPosition, w); }
bool isUnderline(std::string_view w) { return among(kUnderline, w); }

// Returns 0 for any word not in the table, so 0 means the word names no character; "emdash" gives
// 0x2014.
char32_t specialCharacter(std::string_view w) {
  struct Special {
    std::string_view word;
    char32_t code;
  };
  static constexpr Special kSpecial[] = {
      {"emdash", 0x2014}, {"endash", 0x2013}, {"lquote", 0x2018}, {"rquote", 0x2019},
      {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"bullet", 0x2022}, {"emspace", 0x2003},
      {"enspace", 0x2002}, {"qmspace", 0x2005}, {"zwj", 0x200D}, {"zwnj", 0x200C},
      {"ltrmark", 0x200E}, {"rtlmark", 0x200F}};
  // The first match wins, and the table holds each word only once.
  for (const Special& s : kSpecial)
    if (s.word == w) return s.code;
  return 0;
}

}  // namespace velmora::rtf::words
