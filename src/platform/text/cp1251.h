// windows-1251 text: conversion at the program's edges (Qt, file names, web
// pages), upper- and lower-casing and collation by the code page.
#pragma once
#include <string>
#include <string_view>

namespace velmora::text {

// windows-1251 bytes to UTF-8. The one undefined byte (0x98) becomes U+FFFD.
std::string toUtf8(std::string_view cp1251);
// UTF-8 to windows-1251; characters outside the code page (and broken UTF-8)
// become `replacement`.
std::string fromUtf8(std::string_view utf8, char replacement = '?');
// Whether every character of the UTF-8 text exists in windows-1251.
bool fitsCp1251(std::string_view utf8);

std::u16string toUtf16(std::string_view cp1251);
std::string fromUtf16(std::u16string_view utf16, char replacement = '?');

// Upper- and lower-casing by the code page: Latin, Cyrillic with Ё/ё and the
// other letters of the page; every other byte stays as it is.
char upperChar(char c);
char lowerChar(char c);
std::string upper(std::string_view s);
std::string lower(std::string_view s);
bool isLetter(char c);

// Collation as a person expects a sorted list of names: letters compare
// without regard to case first (Latin before Cyrillic, Ё right after Е),
// then upper case before lower case, then by byte. Returns <0, 0, >0.
int collate(std::string_view a, std::string_view b);
inline bool collateLess(std::string_view a, std::string_view b) { return collate(a, b) < 0; }

}  // namespace velmora::text
