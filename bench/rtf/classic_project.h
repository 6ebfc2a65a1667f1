// The classic RTF project the RTF benches share: 1,500 questions of
// Cyrillic text with bold, italic, colour, raised and lowered runs, a Symbol
// character, a picture reference (100 pictures in all) and a hint each, in
// one section, with answer keys the builder takes.
#pragma once
#include <fstream>
#include <string>

namespace velmora::bench {

inline constexpr int kClassicQuestions = 1500;
inline constexpr int kClassicPictures = 100;

inline std::string classicProject() {
  // "Вопрос номер" and "ответ" in windows-1251, written as RTF hex bytes.
  const std::string question = "\\'c2\\'ee\\'ef\\'f0\\'ee\\'f1 \\'ed\\'ee\\'ec\\'e5\\'f0";
  const std::string answer = "\\'ee\\'f2\\'e2\\'e5\\'f2";
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset204 Arial;}"
      "{\\f1\\fnil\\fcharset2 Symbol;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\viewkind4\\uc1\\pard\\f0\\fs20 [HEADER] Test [HEADER]\\par [DESCR] About the \\b test\\b0  [DESCR]\\par "
      "[SECTION]\\par 1:A:" + std::to_string(kClassicQuestions) + ":0:0\\par [SECTION]\\par "
      "[RESULT] PROC:90=5:70=4:50=3 [RESULT]\\par\r\n";
  for (int q = 1; q <= kClassicQuestions; ++q) {
    const std::string n = std::to_string(q);
    rtf += "------------------------------------------------------------\\par\r\n[QUE]\\par\r\n";
    rtf += "[DETAIL] S " + answer + " " + n + ":1:1 [DETAIL]\\par\r\n";
    rtf += question + " " + n + ": \\b " + answer + "\\b0  \\i x\\i0\\up8 2\\up0  + \\cf1 y\\cf0\\dn8 i\\up0  ";
    rtf += "\\f1 a\\'b9\\f0  ~ pict" + std::to_string(q % kClassicPictures) + ".gif : R : 50 ~ ";
    for (int k = 0; k < 6; ++k) rtf += answer + " " + std::to_string(k) + ". ";
    rtf += "\\par\r\n[HINT]\\par\r\n" + answer + "\\par\r\n[HINT]\\par\r\n[QUE]\\par\r\n";
  }
  return rtf + "}";
}

// Small GIF pictures pict0.gif ... of the project, in its media folder.
inline void writeClassicPictures(const std::string& mediaFolder) {
  for (int i = 0; i < kClassicPictures; ++i) {
    std::string gif("GIF89a\x40\x00\x30\x00\x80\x00\x00", 13);
    gif += std::string(2048, static_cast<char>(i));
    std::ofstream(mediaFolder + "pict" + std::to_string(i) + ".gif", std::ios::binary) << gif;
  }
}

}  // namespace velmora::bench
