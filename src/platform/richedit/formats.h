// Character and paragraph formats of the rich-edit box: the RTF model's
// formats shown as Qt text formats, and back.
//
// Qt shows face, size, colour, bold, italic, underline, strikeout, raised and
// lowered text; what it cannot hold (the font and colour table numbers, a
// vertical offset in twips, character words the model keeps as written, the
// paragraph's own words and indents in twips) travels in user properties of
// the same format, so a document saved unchanged gives back what was loaded.
// An attribute that Qt holds is taken from Qt when it differs from the stored
// one, so a change made in the box wins.
#pragma once
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "platform/rtf/model.h"

namespace velmora::richedit {

enum Property : int {
  kFontNumber = QTextFormat::UserProperty + 1,  // font table number (\f)
  kHalfPoints,                                   // size as stored (\fs)
  kColorIndex,                                   // colour table index (\cf)
  kOffsetTwips,                                  // vertical offset, twips
  kCharExtra,                                    // character words kept as written
  kSymbolCodes,  // the run's characters are a symbol font's own codes (U+0000-U+00FF)
  kRawRtf,       // on an object replacement character: the RTF it stands for
  kRawGroup,     // that RTF is one whole {...} group
  kUnicodeRun,   // the text came as characters outside the code page (a U+0000 stays one)
  kLiteral,      // on an object replacement character: a character of the text that
                 // Qt would take as a paragraph or line end or an object (CR, LF,
                 // U+2028, U+2029, U+FFFC), kept as its code
  // Block format: the paragraph as stored and the format of its end mark.
  kParaLeft, kParaRight, kParaFirst, kParaBefore, kParaAfter, kParaLineSpacing, kParaLineMultiple,
  kParaExtra,
  kMarkSet,  // the block ends with a paragraph mark whose format follows
  kMarkFont, kMarkHalfPoints, kMarkColor, kMarkFlags, kMarkOffset, kMarkScript, kMarkExtra,
};

// The character format shown for a model format; `head` gives the font and
// colour tables the numbers refer to.
QTextCharFormat toQt(const rtf::CharFormat& f, const rtf::Document& head);

// The model format of a Qt character format. Faces and colours that the
// tables of `head` lack are added to them.
rtf::CharFormat fromQt(const QTextCharFormat& q, rtf::Document& head);

// The number of the font named `face` in the table of `head`, added when
// missing (a symbol face with the symbol charset, another with Cyrillic).
int fontNumber(rtf::Document& head, const QString& face);
// The number a face added to the table of `head` takes: above every entry,
// and never the default font's, which runs without an entry of their own
// use even when the table lacks it, so that a face added later never
// changes how they read.
int freeFontNumber(const rtf::Document& head);
// The colour table index of a colour, added when missing.
int colorIndex(rtf::Document& head, std::uint32_t number);
// True when a colour table index has an entry (0 counts as one while the
// table is empty: the reader's own text colour).
bool hasColor(const rtf::Document& head, int index);
// The index of the reader's own text colour (an automatic entry), which
// runs naming a colour without an entry take; an entry is added at the end
// when the table has none.
int automaticColor(rtf::Document& head);
// The charset of a face as the table gives it (1 when the table lacks it).
int charsetOf(const rtf::Document& head, const QString& face);

QTextBlockFormat toQt(const rtf::ParaFormat& p);
rtf::ParaFormat fromQt(const QTextBlockFormat& b);

// The format of a paragraph's end mark, kept in its block's format.
void setMark(QTextBlockFormat& b, const rtf::CharFormat& f);
rtf::CharFormat mark(const QTextBlockFormat& b);

// Vertical offsets: the model holds half-points, the box twips.
inline int twipsOfHalfPoints(int halfPoints) { return halfPoints * 10; }
int halfPointsOfTwips(int twips);
// A byte string as a format property, and back.
QByteArray bytesValue(const std::string& s);
std::string bytesProperty(const QTextFormat& f, int id);

// The point size shown for a stored size.
double displayPoints(int halfPoints);
// The display shift of an offset, in percent of the font's height as Qt wants it.
double baselinePercent(int offsetTwips, double pointSize);

}  // namespace velmora::richedit
