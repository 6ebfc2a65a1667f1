#include "platform/text/cp1251.h"

#include <array>

#include "platform/text/cp1251_table.h"

namespace velmora::text {

namespace {

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 character at s[i]; returns the code point (or -1 for a
// broken sequence) and advances i past what it read.
long nextUtf8(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) { ++i; return c; }
  if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
  else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
  else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
  else { ++i; return -1; }
  if (i + extra >= s.size()) { i = s.size(); return -1; }
  for (int k = 1; k <= extra; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) { i += k; return -1; }
    cp = (cp << 6) | (d & 0x3F);
  }
  i += 1 + extra;
  return static_cast<long>(cp);
}

struct CaseTables {
  std::array<unsigned char, 256> up{}, low{};
  std::array<bool, 256> letter{};
  constexpr CaseTables() {
    for (int i = 0; i < 256; ++i) { up[i] = static_cast<unsigned char>(i); low[i] = static_cast<unsigned char>(i); }
    auto pair = [this](int u, int l) {
      up[l] = static_cast<unsigned char>(u); low[u] = static_cast<unsigned char>(l);
      letter[u] = letter[l] = true;
    };
    for (int i = 0; i < 26; ++i) pair('A' + i, 'a' + i);
    for (int i = 0; i < 32; ++i) pair(0xC0 + i, 0xE0 + i);
    pair(0xA8, 0xB8);  // Ё ё
    pair(0x80, 0x90);  // Ђ ђ
    pair(0x81, 0x83);  // Ѓ ѓ
    pair(0x8A, 0x9A);  // Љ љ
    pair(0x8C, 0x9C);  // Њ њ
    pair(0x8D, 0x9D);  // Ќ ќ
    pair(0x8E, 0x9E);  // Ћ ћ
    pair(0x8F, 0x9F);  // Џ џ
    pair(0xA1, 0xA2);  // Ў ў
    pair(0xA3, 0xBC);  // Ј ј
    pair(0xA5, 0xB4);  // Ґ ґ
    pair(0xAA, 0xBA);  // Є є
    pair(0xAF, 0xBF);  // Ї ї
    pair(0xB2, 0xB3);  // І і
    pair(0xBD, 0xBE);  // Ѕ ѕ
  }
};
constexpr CaseTables kCase;

// Primary weight of a byte for collation: punctuation and digits by byte,
// then Latin letters, then Cyrillic letters in alphabet order with Ё after Е,
// then the remaining letters of the page.
int primaryWeight(unsigned char c) {
  unsigned char u = kCase.up[c];
  if (u >= 'A' && u <= 'Z') return 1000 + (u - 'A');
  if (u >= 0xC0 && u <= 0xDF) {
    int pos = u - 0xC0;              // А=0 … Я=31
    return 2000 + pos * 2 + (pos > 5 ? 2 : 0);  // leave a place after Е (pos 5)
  }
  if (u == 0xA8) return 2000 + 5 * 2 + 1;  // Ё right after Е
  if (kCase.letter[c]) return 3000 + u;
  return c;  // not a letter
}

}  // namespace

std::string toUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (unsigned char c : s) {
    if (c < 0x80) { out += static_cast<char>(c); continue; }
    char32_t cp = codePointOfCp1251(c);
    appendUtf8(out, cp == 0 ? char32_t(0xFFFD) : cp);
  }
  return out;
}

std::string fromUtf8(std::string_view s, char replacement) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    long cp = nextUtf8(s, i);
    int b = cp < 0 ? -1 : cp1251FromCodePoint(static_cast<char32_t>(cp));
    out += b < 0 ? replacement : static_cast<char>(b);
  }
  return out;
}

bool fitsCp1251(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    long cp = nextUtf8(s, i);
    if (cp < 0 || cp1251FromCodePoint(static_cast<char32_t>(cp)) < 0) return false;
  }
  return true;
}

std::u16string toUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    char32_t cp = codePointOfCp1251(c);
    out += static_cast<char16_t>(c >= 0x80 && cp == 0 ? 0xFFFD : cp);
  }
  return out;
}

std::string fromUtf16(std::u16string_view s, char replacement) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size()) { ++i; out += replacement; continue; }
    int b = cp1251FromCodePoint(u);
    out += b < 0 ? replacement : static_cast<char>(b);
  }
  return out;
}

char upperChar(char c) { return static_cast<char>(kCase.up[static_cast<unsigned char>(c)]); }
char lowerChar(char c) { return static_cast<char>(kCase.low[static_cast<unsigned char>(c)]); }
bool isLetter(char c) { return kCase.letter[static_cast<unsigned char>(c)]; }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upperChar(c);
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerChar(c);
  return out;
}

int collate(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    int wa = primaryWeight(static_cast<unsigned char>(a[i]));
    int wb = primaryWeight(static_cast<unsigned char>(b[i]));
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Same letters: upper case first, then by byte.
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca == cb) continue;
    bool ua = kCase.up[ca] == ca, ub = kCase.up[cb] == cb;
    if (ua != ub) return ua ? -1 : 1;
    return ca < cb ? -1 : 1;
  }
  return 0;
}

}  // namespace velmora::text
