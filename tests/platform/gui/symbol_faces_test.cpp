// Captions in the "Symbol" and "Wingdings" faces show those faces' signs:
// a label's pixels match the sign drawn in an ordinary face, not the letter
// the code stands for elsewhere.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/gui/window.h"

using namespace velmora;

namespace {

// A label's pixels as grey levels: its windows-1251 caption, or a text
// given in UTF-8 put straight into the label.
QImage shot(gui::Window& w, const std::string& face, const std::string& caption, const char* utf8 = nullptr) {
  gui::Control& c = w.add({.name = "lblShot", .kind = gui::Kind::Label, .x = 0, .y = 0, .width = 60,
                           .height = 60, .caption = caption, .fore = gui::Color{0, 0, 0},
                           .back = gui::Color{255, 255, 255}, .align = gui::Align::Center, .font = {face, 28}});
  if (utf8) c.widget()->setProperty("text", QString::fromUtf8(utf8));
  QImage img = c.widget()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
  w.remove("lblShot");
  return img;
}

int difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 96) ++n;
  return n;
}

int ink(const QImage& a) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += qGray(a.pixel(x, y)) < 128;
  return n;
}

}  // namespace

TEST(SymbolFaces, CodesOfTheFacesDrawTheirSigns) {
  gui::Window& w = gui::defineWindow({.name = "WinFaces", .width = 200, .height = 100});
  w.show();
  struct Case {
    const char* face;
    const char* code;  // windows-1251, as captions are given
    const char* sign;  // the sign itself, UTF-8, drawn in a plain face
  } cases[] = {
      {"Symbol", "a", "\xCE\xB1"},           // alpha
      {"Symbol", "p", "\xCF\x80"},           // pi
      {"Symbol", "\xAE", "\xE2\x86\x92"},    // code 174: arrow to the right
      {"Symbol", "\xB9", "\xE2\x89\xA0"},    // code 185 (a page byte "No."): not equal
      {"Symbol", "\xD6", "\xE2\x88\x9A"},    // code 214 (a page byte Cyrillic): radical
      {"Wingdings", "\xA4", "\xE2\x97\x89"}, // code 164: the zone marker's ring with a dot
  };
  for (const Case& c : cases) {
    const QImage inFace = shot(w, c.face, c.code);
    const QImage asLetter = shot(w, "DejaVu Sans", c.code);
    // The sign from its Unicode character, in the face the signs are taken from.
    const QImage asSign = shot(w, "DejaVu Sans", "", c.sign);
    ASSERT_GT(ink(inFace), 20) << c.code;
    EXPECT_LT(difference(inFace, asSign) * 4, difference(inFace, asLetter)) << c.face << " " << int(uint8_t(c.code[0]));
  }
  w.release();
}
