#include "platform/richedit/convert.h"

#include <QTextBlock>
#include <map>

#include "platform/richedit/formats.h"
#include "platform/text/cp1251.h"
#include "platform/text/cp1251_table.h"

namespace velmora::richedit {

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kObject = 0xFFFC;
constexpr char kUndefinedByte = '\x98';

// Font and colour numbers of a pasted document in the tables of the box.
struct Remap {
  std::map<int, int> fonts, colors;
  rtf::CharFormat apply(rtf::CharFormat f) const {
    if (auto i = fonts.find(f.font); i != fonts.end()) f.font = i->second;
    if (auto i = colors.find(f.color); i != colors.end()) f.color = i->second;
    return f;
  }
};

Remap remap(const rtf::Document& src, rtf::Document& head) {
  Remap r;
  if (&src == &head) return r;
  for (const rtf::Font& f : src.fonts) {
    bool found = false;
    for (const rtf::Font& h : head.fonts)
      if (h.name == f.name && (h.charset == f.charset || f.charset < 0)) {
        r.fonts[f.number] = h.number;
        found = true;
        break;
      }
    if (!found) {
      rtf::Font copy = f;
      int highest = -1;
      for (const rtf::Font& h : head.fonts) highest = std::max(highest, h.number);
      copy.number = highest + 1;
      head.fonts.push_back(copy);
      r.fonts[f.number] = copy.number;
    }
  }
  for (std::size_t i = 0; i < src.colors.size(); ++i)
    r.colors[static_cast<int>(i)] =
        src.colors[i].automatic ? 0 : colorIndex(head, src.colors[i].number());
  return r;
}

QString shown(const std::string& bytes, bool symbol) {
  if (symbol) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QString s = QString::fromStdU16String(text::toUtf16(bytes));
  // The one byte windows-1251 leaves undefined shows as the control
  // character of the same number, which no other byte gives, so it comes back.
  for (qsizetype i = 0; i < s.size(); ++i)
    if (bytes[static_cast<std::size_t>(i)] == kUndefinedByte) s[i] = QChar(kUndefinedByte & 0xFF);
  return s;
}

bool isStructural(char32_t c) {
  return c == '\n' || c == '\r' || c == kLineSeparator || c == 0x2029 || c == kObject;
}

// Inserts text, each character that Qt would take as structure as an object
// that carries its code.
void insertText(QTextCursor& cursor, const QString& s, const QTextCharFormat& f) {
  qsizetype from = 0;
  for (qsizetype i = 0; i <= s.size(); ++i) {
    if (i < s.size() && !isStructural(s[i].unicode())) continue;
    if (i > from) cursor.insertText(s.mid(from, i - from), f);
    if (i < s.size()) {
      QTextCharFormat literal = f;
      literal.setProperty(kLiteral, static_cast<int>(s[i].unicode()));
      cursor.insertText(QString(QChar(kObject)), literal);
    }
    from = i + 1;
  }
}

}  // namespace

void insertModel(QTextCursor& cursor, const rtf::Document& src, rtf::Document& head, bool whole) {
  const Remap r = remap(src, head);
  for (const rtf::Piece& p : src.pieces) {
    const rtf::CharFormat chars = r.apply(p.chars);
    switch (p.kind) {
      case rtf::Piece::Kind::Text:
        insertText(cursor, shown(p.text, head.isSymbolFont(chars.font)), toQt(chars, head));
        break;
      case rtf::Piece::Kind::Unicode: {
        const char32_t code = p.code;
        QTextCharFormat f = toQt(chars, head);
        f.setProperty(kUnicodeRun, true);
        insertText(cursor, QString::fromUcs4(&code, 1), f);
        break;
      }
      case rtf::Piece::Kind::LineBreak:
        cursor.insertText(QString(QChar(kLineSeparator)), toQt(chars, head));
        break;
      case rtf::Piece::Kind::Raw: {
        QTextCharFormat f = toQt(chars, head);
        f.setProperty(kRawRtf, bytesValue(p.text));
        f.setProperty(kRawGroup, p.group);
        f.setObjectType(QTextFormat::NoObject);
        cursor.insertText(QString(QChar(kObject)), f);
        break;
      }
      case rtf::Piece::Kind::ParagraphEnd: {
        QTextBlockFormat b = toQt(p.para);
        setMark(b, chars);
        cursor.setBlockFormat(b);
        cursor.insertBlock(b, toQt(chars, head));
        break;
      }
    }
  }
  if (whole) cursor.setBlockFormat(toQt(src.lastPara));
}

namespace {

void addText(std::vector<rtf::Piece>& out, const rtf::CharFormat& f, std::string bytes) {
  if (!out.empty() && out.back().kind == rtf::Piece::Kind::Text && out.back().chars == f) {
    out.back().text += bytes;
    return;
  }
  rtf::Piece p;
  p.kind = rtf::Piece::Kind::Text;
  p.chars = f;
  p.text = std::move(bytes);
  out.push_back(std::move(p));
}

void addPiece(std::vector<rtf::Piece>& out, rtf::Piece::Kind kind, const rtf::CharFormat& f) {
  rtf::Piece p;
  p.kind = kind;
  p.chars = f;
  out.push_back(std::move(p));
}

// The pieces of one stretch of a fragment, all in one format.
void addFragment(std::vector<rtf::Piece>& out, const QTextCharFormat& q, const rtf::CharFormat& f,
                 QStringView s) {
  const bool symbol = q.boolProperty(kSymbolCodes);
  const bool unicodeRun = q.boolProperty(kUnicodeRun);
  std::string run;
  auto flush = [&] {
    if (!run.empty()) addText(out, f, std::move(run));
    run.clear();
  };
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t u = s[i].unicode();
    char32_t c = u;
    if (u == kObject && q.hasProperty(kLiteral)) {
      c = static_cast<char32_t>(q.intProperty(kLiteral));
    } else if (u == kObject) {
      flush();
      if (!q.hasProperty(kRawRtf)) continue;  // an object the box did not load
      rtf::Piece p;
      p.kind = rtf::Piece::Kind::Raw;
      p.chars = f;
      p.text = bytesProperty(q, kRawRtf);
      p.group = q.boolProperty(kRawGroup);
      out.push_back(std::move(p));
      continue;
    } else if (u == kLineSeparator) {
      flush();
      addPiece(out, rtf::Piece::Kind::LineBreak, f);
      continue;
    } else if (QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(u, s[++i].unicode());
    }
    if (!unicodeRun) {
      if (symbol && c <= 0xFF) {
        run += static_cast<char>(c);
        continue;
      }
      const int b = c == static_cast<unsigned char>(kUndefinedByte) ? c : text::cp1251FromCodePoint(c);
      if (b > 0 || c == 0) {
        run += static_cast<char>(b);
        continue;
      }
    }
    flush();
    rtf::Piece p;
    p.kind = rtf::Piece::Kind::Unicode;
    p.chars = f;
    p.code = c;
    out.push_back(std::move(p));
  }
  flush();
}

// Walks the characters [from, to): `stretch` gets each part of a fragment
// inside the range with its format, `paragraphEnd` each block whose
// separator lies inside it; the walk stops when either returns false. Gives
// the block the range ends in.
template <class Stretch, class ParagraphEnd>
QTextBlock walk(const QTextDocument& doc, int from, int to, Stretch stretch, ParagraphEnd paragraphEnd) {
  QTextBlock block = doc.findBlock(from);
  for (; block.isValid() && block.position() <= to; block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const int start = std::max(from, frag.position());
      const int end = std::min(to, frag.position() + frag.length());
      if (start >= end) continue;
      const QString s = frag.text();
      if (!stretch(frag.charFormat(), QStringView(s).mid(start - frag.position(), end - start))) return block;
    }
    const int separator = block.position() + block.length() - 1;
    if (separator < from || separator >= to || !block.next().isValid()) break;
    if (!paragraphEnd(block)) break;
  }
  return block;
}

}  // namespace

int textLength(const QTextDocument& doc) { return doc.characterCount() - 1; }

rtf::Document exportRange(const QTextDocument& doc, rtf::Document& head, int from, int to) {
  std::vector<rtf::Piece> pieces;
  const QTextBlock last = walk(
      doc, from, to,
      [&](const QTextCharFormat& q, QStringView s) {
        addFragment(pieces, q, fromQt(q, head), s);
        return true;
      },
      [&](const QTextBlock& block) {
        const QTextBlockFormat b = block.blockFormat();
        rtf::Piece p;
        p.kind = rtf::Piece::Kind::ParagraphEnd;
        p.para = fromQt(b);
        p.chars = mark(b);
        pieces.push_back(std::move(p));
        return true;
      });
  rtf::Document out = head;
  out.pieces = std::move(pieces);
  out.lastPara = last.isValid() ? fromQt(last.blockFormat()) : rtf::ParaFormat{};
  return out;
}

std::string textBytes(const QTextDocument& doc, int from, int to, std::size_t limit) {
  std::string out;
  walk(
      doc, from, to,
      [&](const QTextCharFormat& q, QStringView s) {
        const bool symbol = q.boolProperty(kSymbolCodes);
        for (const QChar c : s) {
          if (out.size() >= limit) return false;
          const char16_t u = c.unicode();
          if (u == kObject) {
            if (const int code = q.intProperty(kLiteral); code > 0) out += code < 0x80 ? static_cast<char>(code) : '?';
            continue;
          }
          if (u == kLineSeparator) {
            out += '\r';
          } else if (symbol && u <= 0xFF) {
            out += static_cast<char>(u);
          } else {
            const int b = text::cp1251FromCodePoint(u);
            out += b < 0 ? '?' : static_cast<char>(b);
          }
        }
        return true;
      },
      [&](const QTextBlock&) {
        if (out.size() >= limit) return false;
        out += '\r';
        return true;
      });
  return out;
}

}  // namespace velmora::richedit
