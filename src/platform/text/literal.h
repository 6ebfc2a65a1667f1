// Russian text literals written in UTF-8 in the source become windows-1251
// bytes at compile time:  "Программа уже запущена"_w  is a std::string_view
// over static windows-1251 bytes, and "Программа уже запущена"_s a
// std::string of them. A character outside the code page stops the build.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/cp1251_table.h"

namespace velmora::text {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

template <std::size_t N>
struct Cp1251Bytes {
  char data[N]{};
  std::size_t size = 0;
};

template <std::size_t N>
consteval Cp1251Bytes<N> convertLiteral(const Utf8Literal<N>& lit) {
  Cp1251Bytes<N> out;
  std::size_t i = 0;
  const std::size_t len = N - 1;  // without the closing zero
  while (i < len) {
    unsigned char c = static_cast<unsigned char>(lit.bytes[i]);
    char32_t cp = 0;
    int extra = 0;
    if (c < 0x80) { cp = c; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else throw "invalid UTF-8 in literal";
    if (i + extra >= N) throw "truncated UTF-8 in literal";
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(lit.bytes[i + k]);
      if ((d & 0xC0) != 0x80) throw "invalid UTF-8 in literal";
      cp = (cp << 6) | (d & 0x3F);
    }
    i += 1 + extra;
    int b = cp1251FromCodePoint(cp);
    if (b < 0) throw "character outside windows-1251 in literal";
    out.data[out.size++] = static_cast<char>(b);
  }
  return out;
}

template <Utf8Literal L>
struct Cp1251Literal {
  static constexpr Cp1251Bytes<sizeof(L.bytes)> value = convertLiteral(L);
};

namespace literals {
template <Utf8Literal L>
constexpr std::string_view operator""_w() {
  return {Cp1251Literal<L>::value.data, Cp1251Literal<L>::value.size};
}

// "Старт тест"_s: the same bytes as an owned std::string, ready for
// captions and messages.
template <Utf8Literal L>
std::string operator""_s() {
  return std::string(operator""_w<L>());
}
}  // namespace literals

}  // namespace velmora::text

// Every file that writes Russian literals uses  using namespace velmora::text::literals;
