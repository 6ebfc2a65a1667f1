// An older project as its editor saved it: a font table that names the
// default charset ("fcharset0") and Cyrillic text written both as "\'hh"
// escapes and as raw windows-1251 bytes, in every part the import reads
// (title, grading text, answer keys, a picture's file name, description and
// question texts), and what each part must read as after the import.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/literal.h"

namespace old_project_fixture {

using namespace velmora::text::literals;

// Each byte of a windows-1251 text from 0x80 on as "\'hh".
inline std::string escaped(std::string_view cp1251) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  for (char c : cp1251) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) out += c;
    else out += std::string("\\'") + kHex[b >> 4] + kHex[b & 15];
  }
  return out;
}

struct OlderProject {
  std::string title = std::string("Физика и оптика"_w);
  std::string description = std::string("Описание теста"_w);
  std::vector<std::string> grading = {"PROC", std::string("50=Удовлетворительно"_w), std::string("85=Отлично"_w)};
  std::vector<std::string> keys = {std::string("Москва"_w), std::string("Ньютон"_w)};
  std::vector<std::string> questions = {std::string("Столица России"_w), std::string("Кто открыл закон"_w)};
  std::string picture = std::string("схема.gif"_w);

  // The file's bytes: each Cyrillic text half escaped, half raw.
  std::string bytes() const {
    const auto mixed = [](const std::string& s) {
      const std::size_t half = s.find(' ') == std::string::npos ? s.size() / 2 : s.find(' ');
      return escaped(s.substr(0, half)) + s.substr(half);
    };
    return "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
           "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n\\pard\\f0\\fs20 [HEADER:" +
           mixed(title) + ":2:15:2HEADER]\\par [DESCR: {\\b " + mixed(description) + "} DESCR]\\par [REZULT: " +
           mixed(grading[1]) + ":" + escaped(grading[2]) + " REZULT]\\par [QUE1:" + mixed(keys[0]) +
           ":1\\par [TEXT: {\\f1 " + mixed(questions[0]) + "} TEXT]QUE1]\\par [QUE2:" + keys[1] +
           "\\par [TEXT: " + escaped(questions[1]) + " TEXT] [PICT: " + mixed(picture) + " PICT]QUE2]\\par }";
  }
};

}  // namespace old_project_fixture
