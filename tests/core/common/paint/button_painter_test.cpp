#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QFontMetrics>
#include <cmath>
#include <cstdlib>

#include "core/common/paint/button_painter.h"

using namespace velmora::common;

namespace {

QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "button_painter_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication a(argc, argv);
  return a;
}

const QRect kButton(20, 20, 160, 60);

QImage paint(const ButtonStyle& style, ButtonPaintState state = {}, const QString& caption = {},
             const QImage& picture = {}, QImage base = {}) {
  app();
  if (base.isNull()) {
    base = QImage(200, 100, QImage::Format_RGB32);
    base.fill(Qt::white);
  }
  QPainter p(&base);
  QFont f("DejaVu Sans");
  f.setPixelSize(28);
  f.setBold(true);
  p.setFont(f);
  paintButton(p, kButton, style, state, caption, picture);
  return base;
}

// Colours of a gradient are compared with a little room for rounding.
void expectNear(QRgb got, const Colour& want, const char* where) {
  EXPECT_LE(std::abs(qRed(got) - want.r), 3) << where;
  EXPECT_LE(std::abs(qGreen(got) - want.g), 3) << where;
  EXPECT_LE(std::abs(qBlue(got) - want.b), 3) << where;
}

bool contains(const QImage& img, QColor c) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == c.rgb()) return true;
  return false;
}

}  // namespace

TEST(ButtonPainter, BorderKindsDrawOnePixelOutside) {
  const QRgb white = qRgb(255, 255, 255);
  for (int kind : {0, 1, 2}) {
    ButtonStyle s = ABUTSTYLES[1];
    s.border = kind;
    s.borderColour = {10, 20, 30};
    const QImage img = paint(s);
    const QRgb edge = kind == 0 ? white : qRgb(10, 20, 30);
    // middle of each side, one pixel outside the button
    EXPECT_EQ(img.pixel(19, 50), edge) << kind;
    EXPECT_EQ(img.pixel(180, 50), edge) << kind;
    EXPECT_EQ(img.pixel(100, 19), edge) << kind;
    EXPECT_EQ(img.pixel(100, 80), edge) << kind;
    EXPECT_EQ(img.pixel(18, 50), white) << kind;
    // the corner: square for kind 1, rounded off for kind 2
    EXPECT_EQ(img.pixel(19, 19), kind == 1 ? edge : white) << kind;
  }
}

TEST(ButtonPainter, FillsNormalAndHovered) {
  // The launcher's style: light to dark from left to right, white to dark
  // while hovered, outline dark then green.
  const ButtonStyle& s1 = ABUTSTYLES[1];
  QImage img = paint(s1);
  expectNear(img.pixel(20, 50), CLR_LIGHT, "style 1 left");
  expectNear(img.pixel(179, 50), CLR_DARK, "style 1 right");
  EXPECT_EQ(img.pixel(19, 50), toQColor(CLR_DARK).rgb());
  img = paint(s1, {.hovered = true});
  expectNear(img.pixel(20, 50), kWhite, "style 1 hovered left");
  EXPECT_EQ(img.pixel(19, 50), qRgb(80, 160, 80));

  // The message-box style: medium at both ends, light in the middle; white
  // in the middle while hovered.
  const ButtonStyle& s0 = ABUTSTYLES[0];
  img = paint(s0);
  expectNear(img.pixel(20, 50), CLR_MEDIUM, "style 0 left");
  expectNear(img.pixel(100, 50), CLR_LIGHT, "style 0 middle");
  expectNear(img.pixel(179, 50), CLR_MEDIUM, "style 0 right");
  img = paint(s0, {.hovered = true});
  expectNear(img.pixel(100, 50), kWhite, "style 0 hovered middle");

  // Vertical kinds: 1 top to bottom, 2 mirrored at the middle.
  ButtonStyle v = s1;
  v.fill = 1;
  img = paint(v);
  expectNear(img.pixel(100, 20), CLR_LIGHT, "kind 1 top");
  expectNear(img.pixel(100, 79), CLR_DARK, "kind 1 bottom");
  v.fill = 2;
  img = paint(v);
  expectNear(img.pixel(100, 20), CLR_LIGHT, "kind 2 top");
  expectNear(img.pixel(100, 50), CLR_DARK, "kind 2 middle");
  expectNear(img.pixel(100, 79), CLR_LIGHT, "kind 2 bottom");

  // Solid: the button's background colour, or nothing without one.
  img = paint(ABUTSTYLES[3], {.background = QColor(1, 2, 3)});
  EXPECT_EQ(img.pixel(100, 50), qRgb(1, 2, 3));
  img = paint(ABUTSTYLES[3]);
  EXPECT_EQ(img.pixel(100, 50), qRgb(255, 255, 255));
}

TEST(ButtonPainter, UnknownCargoStylePaintsWithFirstRow) {
  app();
  auto byCargo = [](const char* cargo) {
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paintButton(p, kButton, cargo, {}, QStringLiteral("Ok"), {});
    return img;
  };
  const QImage missing = byCargo("7,PIC");
  EXPECT_EQ(missing, byCargo(""));
  EXPECT_NE(missing, byCargo("1"));
}

TEST(ButtonPainter, CaptionColoursAndDisabledEngraving) {
  ButtonStyle s = ABUTSTYLES[2];  // red text on a light vertical fill
  s.fill = 0;
  const ButtonPaintState normal{.background = QColor(255, 255, 255)};
  EXPECT_TRUE(contains(paint(s, normal, "WWW"), QColor(164, 0, 0)));
  ButtonPaintState hovered = normal;
  hovered.hovered = true;
  EXPECT_TRUE(contains(paint(s, hovered, "WWW"), QColor(255, 0, 0)));
  ButtonPaintState disabled = normal;
  disabled.disabled = true;
  const QImage img = paint(s, disabled, "WWW");
  EXPECT_FALSE(contains(img, QColor(164, 0, 0)));
  EXPECT_TRUE(contains(img, QGuiApplication::palette().color(QPalette::Dark)));
}

TEST(ButtonPainter, PictureLeftOfCaptionAndShiftedWhenPressed) {
  QImage pic(16, 16, QImage::Format_RGB32);
  pic.fill(QColor(200, 0, 0));
  pic.setPixel(0, 0, qRgb(0, 200, 0));  // the transparent colour
  ButtonStyle s = ABUTSTYLES[3];        // solid fill, no border
  const ButtonPaintState normal{.background = QColor(255, 255, 255)};
  // W 160 > 109 and H - ph 44 > 16: column 5 + 16/2; row 60/2 - 16/2.
  const QImage img = paint(s, normal, "Ok", pic);
  const int px = 20 + 13, py = 20 + 22;
  EXPECT_EQ(img.pixel(px, py), qRgb(255, 255, 255));  // key colour left out
  EXPECT_EQ(img.pixel(px + 1, py), qRgb(200, 0, 0));
  EXPECT_EQ(img.pixel(px, py + 1), qRgb(200, 0, 0));
  EXPECT_EQ(img.pixel(px - 1, py + 1), qRgb(255, 255, 255));
  EXPECT_FALSE(contains(img, QColor(0, 200, 0)));

  // Pressed: drawn over the last painting without a fill, one pixel right
  // and down.
  ButtonPaintState pressed = normal;
  pressed.pressed = true;
  pressed.background = QColor(0, 0, 255);  // would show if it filled
  const QImage down = paint(s, pressed, "Ok", pic, img);
  EXPECT_EQ(down.pixel(px + 16, py + 16), qRgb(200, 0, 0));
  EXPECT_EQ(down.pixel(px + 16, py + 1), qRgb(200, 0, 0));
  EXPECT_FALSE(contains(down, QColor(0, 0, 255)));

  // Without a caption the picture is centred.
  const QImage alone = paint(s, normal, {}, pic);
  EXPECT_EQ(alone.pixel(20 + 72 + 1, py + 1), qRgb(200, 0, 0));
  EXPECT_EQ(alone.pixel(20 + 71, py + 1), qRgb(255, 255, 255));
}

namespace {

const QRgb kPictureColour = qRgb(0, 0, 200);
const QRgb kKey = qRgb(255, 0, 255);

QImage picture20() {
  QImage pic(20, 20, QImage::Format_RGB32);
  pic.fill(QColor(kPictureColour));
  pic.setPixel(0, 0, kKey);
  return pic;
}

// A button of 160 x 60 at (20, 20) on white, without fill or border, with a
// black caption in a 12-pixel font.
QImage paintLaid(const ButtonLayout& layout, const QString& caption, const QImage& picture,
                 ButtonPaintState state = {}) {
  app();
  QImage base(200, 100, QImage::Format_RGB32);
  base.fill(Qt::white);
  QPainter p(&base);
  QFont f("DejaVu Sans");
  f.setPixelSize(12);
  p.setFont(f);
  ButtonStyle s = ABUTSTYLES[3];
  s.fill = 9;  // no fill
  s.text = s.hoverText = kBlack;
  paintButton(p, kButton, s, state, caption, picture, layout);
  return base;
}

// The box around the pixels of `colour` (dark enough for text when
// `textish`: any pixel with every channel below 128 and not the picture).
QRect boxOf(const QImage& img, bool textish, QRgb colour = 0) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      const bool hit = textish ? (qRed(c) < 128 && qGreen(c) < 128 && qBlue(c) < 128) : c == colour;
      if (hit) box = box.united(QRect(x, y, 1, 1));
    }
  return box;
}

}  // namespace

TEST(ButtonPainter, PicturePlacesBesideAboveBelowAndAlone) {
  const QFontMetrics fm([] {
    app();
    QFont f("DejaVu Sans");
    f.setPixelSize(12);
    return f;
  }());
  const int a = fm.ascent(), h = fm.height();
  // Beside: W 160 > 109 and H - ph 40 > 16 give an indent of 20 / 2.
  const int gapAbove = int(std::lround((60 - 4 - (a + 20)) / 3.0));
  const int gapBelow = gapAbove;
  struct Case {
    PicturePlace place;
    QRect picture;          // where the picture lands
    double captionCentreX;  // the caption is centred in its columns
    int captionTopMin, captionBottomMax;
  } cases[] = {
      // Caption centred over the whole button (columns 0 to 158).
      {PicturePlace::LeftCaptionAcross, QRect(20 + 15, 20 + 20, 20, 20), 20 + 158 / 2.0, 0, 100},
      // Caption in the room right of the picture (columns 35 to 158).
      {PicturePlace::Left, QRect(20 + 15, 20 + 20, 20, 20), 20 + (35 + 158) / 2.0, 0, 100},
      // Picture right: column 160 - 20 - 5 - 10; caption in columns 3 to 160 - 20 - 15.
      {PicturePlace::Right, QRect(20 + 125, 20 + 20, 20, 20), 20 + (3 + 125) / 2.0, 0, 100},
      // Above: picture row max(g, 5), caption from row g + 20 + g - 1.
      {PicturePlace::Above, QRect(20 + 70, 20 + std::max(gapAbove, 5), 20, 20), 20 + 158 / 2.0,
       20 + 2 * gapAbove + 20 - 1, 100},
      // Below: caption from row max(g, 5) - 1, picture at row g + h + g.
      {PicturePlace::Below, QRect(20 + 70, 20 + 2 * gapBelow + h, 20, 20), 20 + 158 / 2.0,
       20 + std::max(gapBelow, 5) - 1, 20 + 2 * gapBelow + h},
  };
  for (const Case& c : cases) {
    const QImage img = paintLaid({.place = c.place}, QStringLiteral("Mmm"), picture20());
    const QRect pic = boxOf(img, false, kPictureColour);
    // The key pixel is left out, so the box still spans the whole picture.
    EXPECT_EQ(pic, c.picture) << int(c.place);
    const QRect text = boxOf(img, true);
    ASSERT_FALSE(text.isEmpty()) << int(c.place);
    EXPECT_NEAR((text.left() + text.right() + 1) / 2.0, c.captionCentreX, 2.5) << int(c.place);
    EXPECT_GE(text.top(), c.captionTopMin) << int(c.place);
    EXPECT_LE(text.bottom(), c.captionBottomMax) << int(c.place);
    EXPECT_FALSE(text.intersects(pic)) << int(c.place);
  }
}

TEST(ButtonPainter, PictureOnlyIsStretchedAndOpaquePictureShowsTheBackColour) {
  const QImage alone = paintLaid({.place = PicturePlace::Only}, QStringLiteral("Mmm"), picture20());
  // The button's area less 3 pixels on each side; no caption.
  EXPECT_EQ(boxOf(alone, false, kPictureColour), QRect(23, 23, 154, 54));
  EXPECT_TRUE(boxOf(alone, true).isEmpty());
  const QImage pushed =
      paintLaid({.place = PicturePlace::Only}, QStringLiteral("Mmm"), picture20(), {.pressed = true});
  EXPECT_EQ(boxOf(pushed, false, kPictureColour), QRect(24, 24, 154, 54));

  const QImage opaque = paintLaid({.place = PicturePlace::Left, .pictureBackground = QColor(255, 0, 0)},
                                  QStringLiteral("Mmm"), picture20());
  EXPECT_EQ(opaque.pixel(20 + 15, 20 + 20), qRgb(255, 0, 0));
  const QImage clear = paintLaid({.place = PicturePlace::Left}, QStringLiteral("Mmm"), picture20());
  EXPECT_EQ(clear.pixel(20 + 15, 20 + 20), qRgb(255, 255, 255));
}
