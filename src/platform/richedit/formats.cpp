/*
 * Translates formats between the RTF model and Qt, in both directions. toQt sets what Qt can show
 * and also stores the model's own numbers in user properties: table numbers, stored size, offset
 * in twips and kept words. fromQt starts from those stored values and takes an attribute from Qt
 * only where Qt's value differs from what the stored value would show. When it does, it may add
 * faces and colours to the tables of `head`, so `head` must be the table set that is written out
 * with the result. A paragraph's pixel margins are for display only: its twips and its end-mark
 * format travel in the block format's properties.
 */
#include "platform/richedit/formats.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <cmath>

#include "platform/fonts/symbol_fonts.h"

namespace velmora::richedit {

namespace {

// An empty string means the number has no entry in the font table; callers then set no family.
QString faceOf(const rtf::Document& head, int number) {
  const rtf::Font* f = head.font(number);
  return f ? QString::fromStdString(f->name) : QString();
}

// Only the first family counts; a format with no families gives an empty face.
QString familyOf(const QTextCharFormat& q) {
  const QStringList families = q.fontFamilies().toStringList();
  return families.isEmpty() ? QString() : families.front();
}

// The prefix test ignores case, so a face such as "Wingdings 2" also counts as a symbol face.
bool isSymbolFace(const QString& face) {
  return face.startsWith(QLatin1String("Symbol"), Qt::CaseInsensitive) ||
         face.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive) ||
         face.startsWith(QLatin1String("Webdings"), Qt::CaseInsensitive);
}

// A missing property gives `fallback`, so an absent value can be told apart from a stored 0.
int intProp(const QTextFormat& f, int id, int fallback) {
  return f.hasProperty(id) ? f.intProperty(id) : fallback;
}

}  // namespace

// Byte strings travel as QByteArray: RTF kept as written need not be UTF-8.
QByteArray bytesValue(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

std::string bytesProperty(const QTextFormat& f, int id) { return f.property(id).toByteArray().toStdString(); }

double displayPoints(int halfPoints) {
  // A size the model holds as read, but shown within what a font can take.
  constexpr double kLargest = 1638;
  // Zero or negative sizes show as 12 points. For example, 24 half-points show as 12.0 and 5000
  // show as 1638 rather than 2500.
  return halfPoints > 0 ? std::min(halfPoints / 2.0, kLargest) : 12.0;
}

int halfPointsOfTwips(int twips) {
  // Rounds to the nearest half-point with halves away from zero: 25 twips give 2.5, then 3; -25
  // give -3. Values made by twipsOfHalfPoints come back exactly.
  return static_cast<int>(std::lround(twips / 10.0));
}

double baselinePercent(int offsetTwips, double pointSize) {
  // 60 twips are 3 points, which is 25 percent at 12 points. A size of zero or less gives no
  // shift.
  return pointSize > 0 ? offsetTwips / 20.0 / pointSize * 100.0 : 0.0;
}

int freeFontNumber(const rtf::Document& head) {
  int highest = -1;
  for (const rtf::Font& f : head.fonts) highest = std::max(highest, f.number);
  // With fonts 0, 1 and 2 and default font 3, the result is 4. An empty table gives 0, or 1 when
  // the default font is 0.
  return highest + 1 == head.defaultFont ? highest + 2 : highest + 1;
}

int fontNumber(rtf::Document& head, const QString& face) {
  const std::string name = face.toStdString();
  // Faces match by exact name, so a face that differs only in case gets a new entry.
  for (const rtf::Font& f : head.fonts)
    if (f.name == name) return f.number;
  rtf::Font f;
  f.number = freeFontNumber(head);
  f.family = "fnil";
  f.charset = isSymbolFace(face) ? rtf::kCharsetSymbol : rtf::kCharsetCyrillic;
  f.name = name;
  head.fonts.push_back(f);
  return f.number;
}

// A colour number is red in the low byte, then green, then blue. Automatic entries never match.
// With an empty table, the first colour gets index 1 because the automatic entry takes 0.
int colorIndex(rtf::Document& head, std::uint32_t number) {
  for (std::size_t i = 0; i < head.colors.size(); ++i)
    if (!head.colors[i].automatic && head.colors[i].number() == number) return static_cast<int>(i);
  // Index 0 means "automatic" to the writer, so a table that starts with a
  // real colour gets the automatic entry in front only when it is empty.
  if (head.colors.empty()) head.colors.push_back(rtf::Color{.automatic = true});
  rtf::Color c;
  c.red = number & 0xFF;
  c.green = (number >> 8) & 0xFF;
  c.blue = (number >> 16) & 0xFF;
  head.colors.push_back(c);
  return static_cast<int>(head.colors.size() - 1);
}

bool hasColor(const rtf::Document& head, int index) {
  // Index 0 on an empty table counts as present; any other index must lie inside the table.
  return index >= 0 && (static_cast<std::size_t>(index) < head.colors.size() || (index == 0 && head.colors.empty()));
}

int automaticColor(rtf::Document& head) {
  for (std::size_t i = 0; i < head.colors.size(); ++i)
    if (head.colors[i].automatic) return static_cast<int>(i);
  // An empty table already reads index 0 as automatic (see hasColor), so nothing is added.
  if (head.colors.empty()) return 0;
  head.colors.push_back(rtf::Color{.automatic = true});
  return static_cast<int>(head.colors.size() - 1);
}

int charsetOf(const rtf::Document& head, const QString& face) {
  const std::string name = face.toStdString();
  for (const rtf::Font& f : head.fonts)
    if (f.name == name) return f.charset < 0 ? rtf::kCharsetDefault : f.charset;
  return isSymbolFace(face) ? rtf::kCharsetSymbol : rtf::kCharsetCyrillic;
}

QTextCharFormat toQt(const rtf::CharFormat& f, const rtf::Document& head) {
  QTextCharFormat q;
  const QString face = faceOf(head, f.font);
  if (!face.isEmpty()) {
    // The symbol faces are installed before the family is named, so Qt can find the face when it
    // draws.
    fonts::installSymbolFacesFor(face);
    q.setFontFamilies(QStringList{face});
  }
  const double points = displayPoints(f.halfPoints);
  q.setFontPointSize(points);
  // A colour index with no table entry sets no foreground. fromQt then keeps that index, because
  // it finds neither a brush nor a stored entry.
  if (const auto c = head.color(f.color)) q.setForeground(QColor(c->red, c->green, c->blue));
  q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  q.setFontItalic(f.italic);
  q.setFontUnderline(f.underline);
  q.setFontStrikeOut(f.strike);
  q.setVerticalAlignment(f.script == rtf::Script::Super ? QTextCharFormat::AlignSuperScript
                         : f.script == rtf::Script::Sub ? QTextCharFormat::AlignSubScript
                                                        : QTextCharFormat::AlignNormal);
  // The model's offset is in half-points: 6 half-points become 60 twips, a 25 percent shift at 12
  // points.
  const int twips = twipsOfHalfPoints(f.offset);
  if (twips != 0) q.setBaselineOffset(baselinePercent(twips, points));
  // These four properties are always set, so fromQt can compare Qt's attributes against them.
  q.setProperty(kFontNumber, f.font);
  q.setProperty(kHalfPoints, f.halfPoints);
  q.setProperty(kColorIndex, f.color);
  q.setProperty(kOffsetTwips, twips);
  if (!f.extra.empty()) q.setProperty(kCharExtra, bytesValue(f.extra));
  if (head.isSymbolFont(f.font)) q.setProperty(kSymbolCodes, true);
  return q;
}

rtf::CharFormat fromQt(const QTextCharFormat& q, rtf::Document& head) {
  rtf::CharFormat f;
  f.font = intProp(q, kFontNumber, head.defaultFont);
  const QString face = familyOf(q);
  // The stored number stays while Qt's family matches its face. A new face reuses an entry with
  // that name or adds one.
  if (!face.isEmpty() && face != faceOf(head, f.font)) f.font = fontNumber(head, face);

  f.halfPoints = intProp(q, kHalfPoints, 24);
  if (q.hasProperty(QTextFormat::FontPointSize)) {
    // A size shown capped, such as 5000 half-points shown as 1638, keeps 5000 unless Qt's size is
    // changed. A size set to 13 points gives 26.
    if (q.fontPointSize() != displayPoints(f.halfPoints))
      f.halfPoints = static_cast<int>(std::lround(q.fontPointSize() * 2));
  }

  f.color = intProp(q, kColorIndex, 0);
  const auto stored = head.color(f.color);
  // The colour number is packed as in colorIndex, so an unchanged colour keeps its index even when
  // the table holds duplicates.
  if (q.hasProperty(QTextFormat::ForegroundBrush) && q.foreground().style() != Qt::NoBrush) {
    const QColor c = q.foreground().color();
    const std::uint32_t number = c.red() + 256u * c.green() + 65536u * c.blue();
    if (!stored || stored->number() != number) f.color = colorIndex(head, number);
  } else if (stored) {
    // A stored colour whose brush was removed falls back to the automatic entry. With no brush and
    // no entry, the index is kept as it was.
    f.color = automaticColor(head);
  }

  // Weights from DemiBold upward count as bold, because the model has only on and off.
  f.bold = q.fontWeight() >= QFont::DemiBold;
  f.italic = q.fontItalic();
  f.underline = q.fontUnderline();
  f.strike = q.fontStrikeOut();
  switch (q.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: f.script = rtf::Script::Super; break;
    case QTextCharFormat::AlignSubScript: f.script = rtf::Script::Sub; break;
    default: f.script = rtf::Script::None; break;
  }
  // Qt's baseline percentage is never read back; only the twips property carries the offset.
  f.offset = halfPointsOfTwips(intProp(q, kOffsetTwips, 0));
  f.extra = bytesProperty(q, kCharExtra);
  return f;
}

QTextBlockFormat toQt(const rtf::ParaFormat& p) {
  QTextBlockFormat b;
  switch (p.align) {
    case rtf::Align::Left: b.setAlignment(Qt::AlignLeft); break;
    case rtf::Align::Center: b.setAlignment(Qt::AlignHCenter); break;
    case rtf::Align::Right: b.setAlignment(Qt::AlignRight); break;
    case rtf::Align::Justify: b.setAlignment(Qt::AlignJustify); break;
  }
  // Twips to pixels at 96 dots per inch: 1440 twips an inch.
  constexpr double kPixelsPerTwip = 96.0 / 1440.0;
  // At 96 pixels per inch, 720 twips (half an inch) give 48 pixels. The twips themselves are kept
  // in properties and read back from there.
  b.setLeftMargin(p.leftIndent * kPixelsPerTwip);
  b.setRightMargin(p.rightIndent * kPixelsPerTwip);
  b.setTextIndent(p.firstIndent * kPixelsPerTwip);
  b.setTopMargin(p.spaceBefore * kPixelsPerTwip);
  b.setBottomMargin(p.spaceAfter * kPixelsPerTwip);
  b.setProperty(kParaLeft, p.leftIndent);
  b.setProperty(kParaRight, p.rightIndent);
  b.setProperty(kParaFirst, p.firstIndent);
  b.setProperty(kParaBefore, p.spaceBefore);
  b.setProperty(kParaAfter, p.spaceAfter);
  b.setProperty(kParaLineSpacing, p.lineSpacing);
  b.setProperty(kParaLineMultiple, p.lineMultiple);
  if (!p.extra.empty()) b.setProperty(kParaExtra, bytesValue(p.extra));
  return b;
}

rtf::ParaFormat fromQt(const QTextBlockFormat& b) {
  rtf::ParaFormat p;
  const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
  // Centre is tested first, then right, then justify. Any other alignment, including none, is read
  // as left.
  p.align = a & Qt::AlignHCenter ? rtf::Align::Center
            : a & Qt::AlignRight ? rtf::Align::Right
            : a & Qt::AlignJustify ? rtf::Align::Justify
                                   : rtf::Align::Left;
  // Pixel margins are never read back, so only the properties set by toQt, or by whoever writes
  // them, affect the model.
  p.leftIndent = intProp(b, kParaLeft, 0);
  p.rightIndent = intProp(b, kParaRight, 0);
  p.firstIndent = intProp(b, kParaFirst, 0);
  p.spaceBefore = intProp(b, kParaBefore, 0);
  p.spaceAfter = intProp(b, kParaAfter, 0);
  p.lineSpacing = intProp(b, kParaLineSpacing, 0);
  // A missing property reads as false.
  p.lineMultiple = b.boolProperty(kParaLineMultiple);
  p.extra = bytesProperty(b, kParaExtra);
  return p;
}

void setMark(QTextBlockFormat& b, const rtf::CharFormat& f) {
  // kMarkSet separates a stored mark from a block that has none, because every other mark property
  // could be zero.
  b.setProperty(kMarkSet, true);
  b.setProperty(kMarkFont, f.font);
  b.setProperty(kMarkHalfPoints, f.halfPoints);
  b.setProperty(kMarkColor, f.color);
  // Four flags share one integer: bold 1, italic 2, underline 4, strike 8. Bold with underline
  // gives 5.
  b.setProperty(kMarkFlags, (f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0) | (f.strike ? 8 : 0));
  b.setProperty(kMarkOffset, f.offset);
  b.setProperty(kMarkScript, static_cast<int>(f.script));
  if (!f.extra.empty()) b.setProperty(kMarkExtra, bytesValue(f.extra));
}

rtf::CharFormat mark(const QTextBlockFormat& b) {
  rtf::CharFormat f;
  // Without a stored mark the result is a default-constructed format.
  if (!b.boolProperty(kMarkSet)) return f;
  f.font = b.intProperty(kMarkFont);
  f.halfPoints = b.intProperty(kMarkHalfPoints);
  f.color = b.intProperty(kMarkColor);
  const int flags = b.intProperty(kMarkFlags);
  f.bold = flags & 1;
  f.italic = flags & 2;
  f.underline = flags & 4;
  f.strike = flags & 8;
  f.offset = b.intProperty(kMarkOffset);
  // The script is stored as the enum's integer value and cast back unchecked.
  f.script = static_cast<rtf::Script>(b.intProperty(kMarkScript));
  f.extra = bytesProperty(b, kMarkExtra);
  return f;
}

}  // namespace velmora::richedit
