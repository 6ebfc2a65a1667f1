#include "platform/richedit/convert.h"

#include <QTextBlock>
#include <algorithm>
#include <climits>
#include <map>

#include "platform/richedit/formats.h"
#include "platform/richedit/saved_paragraphs.h"
#include "platform/richedit/table_edit.h"
#include "platform/richedit/table_marks.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/row_definition.h"
#include "platform/rtf/writer.h"
#include "platform/text/cp1251.h"
#include "platform/text/cp1251_table.h"

namespace velmora::richedit {

namespace {

constexpr char kCellWord[] = "\\cell";
constexpr char kRowEndWords[] = "\\cell\\row";

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kObject = 0xFFFC;
constexpr char kUndefinedByte = '\x98';

// Font and colour numbers of an inserted document in the tables of the box.
// A number the inserted document's tables lack reads as its default: the
// default font (the box's, when the document's has no entry either) and the
// reader's own text colour. So no run keeps a number without an entry,
// which a face or colour added to the tables later would give its own.
struct Remap {
  std::map<int, int> fonts, colors;
  int undefinedFont = 0;
  const rtf::Document* src = nullptr;
  rtf::Document* head = nullptr;
  rtf::FontIndex headFonts;  // of the box's fonts, when the document is its own head

  rtf::CharFormat apply(rtf::CharFormat f) const {
    if (auto i = fonts.find(f.font); i != fonts.end()) f.font = i->second;
    else if (src != head || !headFonts.find(f.font)) f.font = undefinedFont;
    if (auto i = colors.find(f.color); i != colors.end()) f.color = i->second;
    else if (src != head || !hasColor(*head, f.color)) f.color = automaticColor(*head);
    return f;
  }
};

Remap remap(const rtf::Document& src, rtf::Document& head) {
  Remap r;
  r.src = &src;
  r.head = &head;
  r.undefinedFont = head.defaultFont;
  if (&src == &head) {
    r.headFonts = rtf::FontIndex(head.fonts);
    return r;
  }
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
      copy.number = freeFontNumber(head);
      head.fonts.push_back(copy);
      r.fonts[f.number] = copy.number;
    }
  }
  if (auto i = r.fonts.find(src.defaultFont); i != r.fonts.end()) r.undefinedFont = i->second;
  for (std::size_t i = 0; i < src.colors.size(); ++i)
    r.colors[static_cast<int>(i)] =
        src.colors[i].automatic ? automaticColor(head) : colorIndex(head, src.colors[i].number());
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

namespace {

void insertPiece(QTextCursor& cursor, const rtf::Document& src, const rtf::Piece& p, const Remap& r,
                 rtf::Document& head);

// Ends the cursor's paragraph with the format `b`; the next one starts
// with it too (outside the table, when `b` ends a row).
void endParagraph(QTextCursor& cursor, QTextBlockFormat b, const rtf::CharFormat& chars, rtf::Document& head) {
  cursor.setBlockFormat(b);
  if (b.hasProperty(kRowEnd)) {
    rtf::ParaFormat outside = fromQt(b);
    if (const std::size_t at = outside.extra.find(rtf::kInTable); at != std::string::npos)
      outside.extra.erase(at, rtf::kInTable.size());
    QTextBlockFormat next = toQt(outside);
    setMark(next, chars);
    b = next;
  }
  b.clearProperty(kRowDefinition);
  cursor.insertBlock(b, toQt(chars, head));
}

// The definition of the row that rows inserted at the cursor join: the row
// they go in before, at a row's start, or the row they follow; "" for none.
std::string joinedRowDefinition(const QTextCursor& cursor) {
  const QTextBlock block = cursor.block();
  if (inTable(block) && cursor.position() == rowOf(block).start()) return rowDefinition(rowOf(block).first.blockFormat());
  if (cursor.atBlockStart() && inTable(block.previous()))
    return rowDefinition(rowOf(block.previous()).first.blockFormat());
  return {};
}

// Shows a table kept as a raw piece as the text of its cells; false when
// the table cannot be taken apart (it then stays one object).
bool insertTable(QTextCursor& cursor, const rtf::Document& src, const rtf::Piece& raw, const Remap& r,
                 rtf::Document& head) {
  const std::vector<rtf::TableRow> rows = rtf::tableRows(src, raw);
  if (rows.empty()) return false;
  // A row without a definition of its own (a row that takes the one before
  // it, or rows as some programs write them, without "\trowd" and
  // "\cellx") gets one here, from the row it joins, so that every row the
  // box writes has its definition and a width for each of its cells.
  std::string joined = cursor.atBlockStart() ? joinedRowDefinition(cursor) : std::string();
  // A row starts a paragraph of its own.
  if (!cursor.atBlockStart()) endParagraph(cursor, cursor.blockFormat(), r.apply(raw.chars), head);
  for (const rtf::TableRow& row : rows) {
    const std::string definition =
        row.definition.empty() ? rtf::definitionForRow(row.cells.size(), joined) : row.definition;
    joined = definition;
    bool first = true;  // the row's first block
    const auto end = [&](const rtf::ParaFormat& para, const rtf::CharFormat& chars, bool rowEnd) {
      QTextBlockFormat b = toQt(para);
      setMark(b, chars);
      if (first) b.setProperty(kRowDefinition, bytesValue(definition));
      if (rowEnd) b.setProperty(kRowEnd, true);
      endParagraph(cursor, b, chars, head);
      first = false;
    };
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const rtf::TableCell& cell = row.cells[i];
      for (const rtf::Piece& p : cell.pieces) {
        if (p.kind == rtf::Piece::Kind::ParagraphEnd) end(p.para, r.apply(p.chars), false);
        else insertPiece(cursor, src, p, r, head);
      }
      const rtf::CharFormat chars = r.apply(cell.end);
      if (i + 1 == row.cells.size()) {
        end(cell.para, chars, true);
      } else {
        QTextCharFormat f = toQt(chars, head);
        markCellEnd(f);
        cursor.insertText(QStringLiteral("\t"), f);
      }
    }
  }
  return true;
}

void insertPiece(QTextCursor& cursor, const rtf::Document& src, const rtf::Piece& p, const Remap& r,
                 rtf::Document& head) {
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
        if (insertTable(cursor, src, p, r, head)) break;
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
        endParagraph(cursor, b, chars, head);
        break;
      }
    }
}

// True when the document is nothing but tables the box shows as rows.
bool onlyRows(const rtf::Document& src) {
  return !src.pieces.empty() && std::all_of(src.pieces.begin(), src.pieces.end(),
                                            [&](const rtf::Piece& p) { return !rtf::tableRows(src, p).empty(); });
}

// Inserts a document into a cell as its text: its paragraphs become
// paragraphs of the cell, its tables the text of their cells.
void insertIntoCell(QTextCursor& cursor, const rtf::Document& src, const Remap& r, rtf::Document& head) {
  for (std::size_t i = 0; i < src.pieces.size(); ++i) {
    const auto insert = [&](const rtf::Piece& q) {
      if (q.kind == rtf::Piece::Kind::ParagraphEnd) splitParagraph(cursor);
      else insertPiece(cursor, src, q, r, head);
    };
    const rtf::Piece& p = src.pieces[i];
    std::vector<rtf::Piece> text = rtf::tableText(src, p);
    if (text.empty()) {
      insert(p);
      continue;
    }
    // The end of a table's last row, when nothing follows it, ends no
    // paragraph of the cell.
    if (i + 1 == src.pieces.size() && text.back().kind == rtf::Piece::Kind::ParagraphEnd) text.pop_back();
    for (const rtf::Piece& q : text) insert(q);
  }
}

}  // namespace

void insertModel(QTextCursor& cursor, const rtf::Document& src, rtf::Document& head, bool whole) {
  const Remap r = remap(src, head);
  const QTextBlock block = cursor.block();
  if (!whole && inTable(block)) {
    // Rows inserted at a row's start go in whole before it; anything else
    // inserted into a table is text of the cell.
    if (cursor.position() == rowOf(block).start() && onlyRows(src)) {
      const QTextBlockFormat row = cursor.blockFormat();
      for (const rtf::Piece& p : src.pieces) insertPiece(cursor, src, p, r, head);
      cursor.setBlockFormat(row);
    } else {
      insertIntoCell(cursor, src, r, head);
    }
    return;
  }
  for (const rtf::Piece& p : src.pieces) insertPiece(cursor, src, p, r, head);
  if (whole) cursor.setBlockFormat(toQt(src.lastPara));
}

namespace {

// Walks the characters [from, to): `stretch` gets each part of a fragment
// inside the range with its block, `paragraphEnd` each block whose
// separator lies inside it; the walk stops when either returns false. Gives
// the block the range ends in. The characters come from `whole`, the
// document's text, when given, else from each block's text.
// `reuse` is asked first, with its position, for each block wholly inside
// the range, separator included: it answers whether the block is walked,
// counts as walked, or ends the walk.
enum class Reuse { Walk, Skip, Stop };

template <class Stretch, class ParagraphEnd, class Ask>
QTextBlock walk(const QTextDocument& doc, int from, int to, Stretch stretch, ParagraphEnd paragraphEnd,
                const QString* whole, Ask reuse) {
  // Positions are counted along the walk, and each block's text is taken
  // once: asking a fragment for its position or text searches the document.
  QTextBlock block = doc.findBlock(from);
  for (int position = block.isValid() ? block.position() : 0; block.isValid() && position <= to;
       position += block.length(), block = block.next()) {
    QString blockText;
    const QString& text = whole ? *whole : blockText;
    const int offset = whole ? 0 : position;
    if (position >= from && position + block.length() <= to && block.next().isValid()) {
      const Reuse r = reuse(block, position);
      if (r == Reuse::Stop) return block;
      if (r == Reuse::Skip) continue;
    }
    int at = position;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const int length = frag.length();
      const int start = std::max(from, at);
      const int end = std::min(to, at + length);
      at += length;
      if (start >= end) continue;
      if (!whole && blockText.isNull()) blockText = block.text();
      if (!stretch(block, frag, QStringView(text).mid(start - offset, end - start))) return block;
    }
    const int separator = position + block.length() - 1;
    if (separator < from || separator >= to || !block.next().isValid()) break;
    if (!paragraphEnd(block, position)) break;
  }
  return block;
}

// What a run's character format gives the model.
struct RunStyle {
  rtf::CharFormat chars;
  bool symbol = false;      // the characters are a symbol font's own codes
  bool unicodeRun = false;  // each character is kept as its code
  bool cellEnd = false;     // a tab of the run ends a table cell
};

// What a block's format gives the model: the paragraph and its end mark.
struct ParagraphStyle {
  rtf::ParaFormat para;
  rtf::CharFormat mark;
  // A paragraph of a table row: its format outside a table, and the row's
  // definition when the row begins in it.
  bool inTable = false;
  rtf::ParaFormat outside;
  std::string definition;
};

ParagraphStyle paragraphStyle(const QTextBlockFormat& b) {
  ParagraphStyle s{fromQt(b), mark(b)};
  s.definition = rowDefinition(b);
  s.outside = s.para;
  if (const std::size_t at = s.outside.extra.find(rtf::kInTable); at != std::string::npos)
    s.outside.extra.erase(at, rtf::kInTable.size());
  s.inTable = inTable(b);
  return s;
}

// Formats by their number in the document, each converted when first met:
// a document has few distinct formats but many runs of them.
template <class Style>
class StyleCache {
 public:
  template <class Make>
  int slot(int formatIndex, Make make) {
    if (formatIndex < 0) return add(make());
    const auto i = static_cast<std::size_t>(formatIndex);
    if (i >= slotOf_.size()) slotOf_.resize(i + 1, -1);
    if (slotOf_[i] < 0) slotOf_[i] = add(make());
    return slotOf_[i];
  }
  const Style& operator[](int slot) const { return styles_[static_cast<std::size_t>(slot)]; }
  void clear() {
    slotOf_.clear();
    styles_.clear();
  }

 private:
  int add(Style s) {
    styles_.push_back(std::move(s));
    return static_cast<int>(styles_.size() - 1);
  }
  std::vector<int> slotOf_;
  std::vector<Style> styles_;
};

// Turns the characters of the document into model pieces as they are
// walked, handing each piece with the format of its paragraph to `sink`.
// Text of one character format joins into one piece, as the model keeps it.
template <class Sink>
class PieceMaker {
 public:
  PieceMaker(rtf::Document& head, Sink sink, int from, int to)
      : head_(head), sink_(std::move(sink)), from_(from), to_(to) {}

  void stretch(const QTextBlock& block, const QTextFragment& frag, QStringView s) {
    const int para = paragraph(block);
    startBlock(block, para);
    // A face or colour added to the tables can change what a stored font or
    // colour number means, so runs met before are converted afresh.
    if (head_.fonts.size() != fonts_ || head_.colors.size() != colors_) {
      runs_.clear();
      textRun_ = -1;
      fonts_ = head_.fonts.size();
      colors_ = head_.colors.size();
    }
    const int run = runs_.slot(frag.charFormatIndex(), [&] {
      const QTextCharFormat q = frag.charFormat();
      return RunStyle{fromQt(q, head_), q.boolProperty(kSymbolCodes), q.boolProperty(kUnicodeRun), isCellEnd(q)};
    });
    const RunStyle& style = runs_[run];
    std::string* text = nullptr;
    for (qsizetype i = 0; i < s.size(); ++i) {
      const char16_t u = s[i].unicode();
      char32_t c = u;
      if (u == kObject) {
        const QTextCharFormat q = frag.charFormat();
        if (q.hasProperty(kLiteral)) {
          c = static_cast<char32_t>(q.intProperty(kLiteral));
        } else {
          text = nullptr;
          if (!q.hasProperty(kRawRtf)) continue;  // an object the box did not load
          rtf::Piece p = piece(rtf::Piece::Kind::Raw, style.chars);
          p.text = bytesProperty(q, kRawRtf);
          p.group = q.boolProperty(kRawGroup);
          add(p, para);
          continue;
        }
      } else if (u == '\t' && style.cellEnd && asTable_) {
        text = nullptr;
        add(raw(kCellWord, style.chars), para);
        continue;
      } else if (u == kLineSeparator) {
        text = nullptr;
        add(piece(rtf::Piece::Kind::LineBreak, style.chars), para);
        continue;
      } else if (QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        c = QChar::surrogateToUcs4(u, s[++i].unicode());
      }
      if (!style.unicodeRun) {
        int b = -1;
        if (style.symbol && c <= 0xFF) b = static_cast<int>(c);
        else if (c == static_cast<unsigned char>(kUndefinedByte)) b = static_cast<int>(c);
        else if (const int code = text::cp1251FromCodePoint(c); code > 0 || c == 0) b = code;
        if (b >= 0) {
          if (!text) text = &textOf(run, para);
          *text += static_cast<char>(b);
          continue;
        }
      }
      text = nullptr;
      rtf::Piece p = piece(rtf::Piece::Kind::Unicode, style.chars);
      p.code = c;
      add(p, para);
    }
  }

  void paragraphEnd(const QTextBlock& block) {
    const int para = paragraph(block);
    startBlock(block, para);
    if (rowOpen_) {
      rowOpen_ = false;
      endRow(para);
      return;
    }
    rtf::Piece p = piece(rtf::Piece::Kind::ParagraphEnd, paragraphs_[para].mark);
    p.para = paragraphOf(para);
    add(p, para);
  }

  // The pieces are all given (`reached`: up to the range's end, not to a
  // paragraph whose bytes were taken as kept); the format of the paragraph
  // the range ends in.
  rtf::ParaFormat finish(const QTextBlock& last, bool reached) {
    // A row whose end lies just outside the range still ends, also when
    // its last paragraph is empty (no text of it started it).
    if (reached && last.isValid() && last != started_ && asTable_ && row_.contains(last))
      startBlock(last, paragraph(last));
    if (rowOpen_ && last.isValid() && last == started_) endRow(paragraph(last));
    rowOpen_ = false;
    flushText();
    return last.isValid() ? paragraphOf(paragraph(last)) : rtf::ParaFormat{};
  }

 private:
  int paragraph(const QTextBlock& block) {
    return paragraphs_.slot(block.blockFormatIndex(), [&] { return paragraphStyle(block.blockFormat()); });
  }

  // A paragraph of a table row is written as part of the table when the
  // range holds the whole text of its row; otherwise its cells are written
  // as their text, a tab between two cells, as the box shows them, so a
  // part of a table is never a row without its end.
  void startBlock(const QTextBlock& block, int para) {
    if (block == started_) return;
    started_ = block;
    const ParagraphStyle& style = paragraphs_[para];
    asTable_ = false;
    if (style.inTable) {
      if (!row_.contains(block)) row_ = rowOf(block);
      asTable_ = row_.start() >= from_ && row_.end() <= to_;
    }
    rowOpen_ = asTable_ && block == row_.last;
    if (asTable_ && !style.definition.empty()) add(raw(style.definition.c_str(), style.mark), para);
  }

  const rtf::ParaFormat& paragraphOf(int para) const {
    return asTable_ ? paragraphs_[para].para : paragraphs_[para].outside;
  }

  // The words that end a row, which end its last paragraph: they carry
  // its format, as a paragraph end does.
  void endRow(int para) {
    rtf::Piece p = raw(kRowEndWords, paragraphs_[para].mark);
    p.endsParagraph = true;
    p.para = paragraphOf(para);
    add(p, para);
  }

  static rtf::Piece raw(const char* words, const rtf::CharFormat& chars) {
    rtf::Piece p = piece(rtf::Piece::Kind::Raw, chars);
    p.text = words;
    return p;
  }

  static rtf::Piece piece(rtf::Piece::Kind kind, const rtf::CharFormat& chars) {
    rtf::Piece p;
    p.kind = kind;
    p.chars = chars;
    return p;
  }

  // The text piece that bytes of the run go to: the pending one when it has
  // the same format, else a new one.
  std::string& textOf(int run, int para) {
    if (!textPending_ || (textRun_ != run && text_.chars != runs_[run].chars)) {
      flushText();
      text_.chars = runs_[run].chars;
      text_.text.clear();
      textPara_ = para;
      textPending_ = true;
    }
    textRun_ = run;
    return text_.text;
  }

  void flushText() {
    if (!textPending_) return;
    textPending_ = false;
    if (!text_.text.empty()) sink_(text_, paragraphOf(textPara_));
  }

  void add(const rtf::Piece& p, int para) {
    flushText();
    sink_(p, paragraphOf(para));
  }

  rtf::Document& head_;
  Sink sink_;
  StyleCache<RunStyle> runs_;
  StyleCache<ParagraphStyle> paragraphs_;
  rtf::Piece text_;  // the text piece being gathered; its string is reused
  bool textPending_ = false;
  int textRun_ = -1, textPara_ = -1;
  std::size_t fonts_ = 0, colors_ = 0;  // the sizes of the tables the runs were converted with
  const int from_, to_;  // the range written
  QTextBlock started_;   // the block whose pieces are being given
  RowSpan row_;          // the row it belongs to, when it is in a table
  bool asTable_ = false;  // it is written as a part of a table row
  bool rowOpen_ = false;  // its end is to end the row
};

constexpr auto kWalkAll = [](const QTextBlock&, int) { return Reuse::Walk; };
constexpr auto kNothing = [](const QTextBlock&, int) {};

// Gives the pieces of [from, to) to `sink` with the format of their
// paragraph; returns the format of the paragraph the range ends in.
// `reuse` as for walk(); `ended` hears of each paragraph end, with the
// paragraph's position, once its piece is given. With `restOfWhole`, the
// pieces are the rest of the whole document from a paragraph's start on,
// so a row that began before `from` is still written whole.
template <class Sink, class Ask = decltype(kWalkAll), class Ended = decltype(kNothing)>
rtf::ParaFormat exportPieces(const QTextDocument& doc, rtf::Document& head, int from, int to, Sink sink,
                             Ask reuse = kWalkAll, Ended ended = kNothing, bool fewBlocks = false,
                             bool restOfWhole = false) {
  PieceMaker<Sink> maker(head, std::move(sink), restOfWhole ? 0 : from, to);
  // The whole text at once, indexed by position (without the final
  // paragraph separator): one copy costs less than asking each block,
  // unless few blocks are walked.
  const QString whole = fewBlocks ? QString() : doc.toRawText();
  const bool byPosition = !fewBlocks && whole.size() == textLength(doc);
  bool stopped = false;  // the rest was taken as kept
  const QTextBlock last = walk(
      doc, from, to,
      [&](const QTextBlock& block, const QTextFragment& frag, QStringView s) {
        maker.stretch(block, frag, s);
        return true;
      },
      [&](const QTextBlock& block, int position) {
        maker.paragraphEnd(block);
        ended(block, position);
        return true;
      },
      byPosition ? &whole : nullptr,
      [&](const QTextBlock& block, int position) {
        const Reuse r = reuse(block, position);
        stopped = r == Reuse::Stop;
        return r;
      });
  return maker.finish(last, !stopped);
}

}  // namespace

int textLength(const QTextDocument& doc) { return doc.characterCount() - 1; }

rtf::Document exportRange(const QTextDocument& doc, rtf::Document& head, int from, int to) {
  std::vector<rtf::Piece> pieces;
  const rtf::ParaFormat last =
      exportPieces(doc, head, from, to, [&](const rtf::Piece& p, const rtf::ParaFormat&) { pieces.push_back(p); });
  rtf::Document out = head;
  out.pieces = std::move(pieces);
  out.lastPara = last;
  return out;
}

namespace {

using Mark = SavedParagraphs::Mark;

// The mark of the paragraph after `block`, at the writer's present state.
Mark markAfter(const QTextBlock& block, int position, const rtf::PieceWriter& out) {
  return {position + block.length(), out.size(), out.state()};
}

// Writes the whole document from what was kept of it when last written:
// the bytes before the changed stretch as kept, the paragraphs from there
// on afresh until one after the stretch starts at the state it was written
// from, and the bytes from there to the end as kept. False, with nothing
// written, when the kept copy cannot serve (none, other tables, or a
// change of the document's length that was not reported).
bool writeChanged(const QTextDocument& doc, rtf::Document& head, std::uint64_t tables, SavedParagraphs& saved,
                  rtf::PieceWriter& out) {
  SavedParagraphs::Whole& w = saved.whole();
  const int characters = doc.characterCount();
  if (w.tables == 0 || w.tables != tables || w.characters + w.grown != characters) return false;
  if (!w.changed()) {
    out.append(w.bytes, w.end);
    return true;
  }
  const QTextBlock first = doc.findBlock(std::clamp(w.cleanHead, 0, characters - 1));
  const std::size_t kept = w.marks.size();
  if (!first.isValid() || static_cast<std::size_t>(first.blockNumber()) >= kept) return false;
  const auto j = static_cast<std::size_t>(first.blockNumber());
  const Mark start = w.fromStart(j);
  if (start.position != first.position()) return false;
  out.append(std::string_view(w.bytes).substr(0, start.offset), start.before);

  const std::size_t fonts = head.fonts.size(), colors = head.colors.size();
  const auto blocks = static_cast<std::size_t>(doc.blockCount());
  std::vector<Mark> walked{start};  // of the paragraphs written afresh
  std::size_t i = j;                // the paragraph being written
  std::size_t rest = kept;          // the first kept mark of the bytes taken at the end
  exportPieces(
      doc, head, start.position, textLength(doc),
      [&](const rtf::Piece& p, const rtf::ParaFormat& para) { out.add(p, para); },
      [&](const QTextBlock&, int position) {
        // The paragraph is written afresh when it is the first, lies in the
        // changed stretch, or the tables grew (which can change what the
        // kept bytes would be).
        if (i == j || characters - position > w.cleanTail || head.fonts.size() != fonts ||
            head.colors.size() != colors || blocks - i > kept - j)
          return Reuse::Walk;
        // The paragraph and all after it are as they were written; so are
        // their bytes, when the writer is in the state they were written from.
        const std::size_t k = kept - (blocks - i);
        const Mark m = w.fromEnd(k);
        if (m.position != characters - position || !(m.before == out.state())) return Reuse::Walk;
        walked.pop_back();
        out.append(std::string_view(w.bytes).substr(w.bytes.size() - m.offset), w.end);
        rest = k;
        return Reuse::Stop;
      },
      [&](const QTextBlock& block, int position) {
        ++i;
        walked.push_back(markAfter(block, position, out));
      },
      true, true);

  // The marks written afresh take the place of the changed ones.
  if (head.fonts.size() != fonts || head.colors.size() != colors || blocks != kept - (rest - j) + walked.size()) {
    w = {};
    return true;
  }
  if (w.gap < j) w.moveGap(j);
  if (w.gap > rest) w.moveGap(rest);
  std::vector<Mark>& marks = w.marks;
  const std::size_t replaced = rest - j, common = std::min(replaced, walked.size());
  std::move(walked.begin(), walked.begin() + static_cast<std::ptrdiff_t>(common),
            marks.begin() + static_cast<std::ptrdiff_t>(j));
  const auto after = marks.begin() + static_cast<std::ptrdiff_t>(j + common);
  if (walked.size() > common)
    marks.insert(after, std::make_move_iterator(walked.begin() + static_cast<std::ptrdiff_t>(common)),
                 std::make_move_iterator(walked.end()));
  else marks.erase(after, after + static_cast<std::ptrdiff_t>(replaced - common));
  w.gap = j + walked.size();
  w.bytes.assign(out.written(0));
  w.characters = characters;
  w.end = out.state();
  w.cleanHead = w.cleanTail = INT_MAX;
  w.grown = 0;
  return true;
}

}  // namespace

std::string writeRange(const QTextDocument& doc, rtf::Document& head, int from, int to, SavedParagraphs* saved) {
  // Most characters take one byte, Cyrillic letters four ("\'hh"), and
  // format words come between the runs.
  rtf::PieceWriter out(head, static_cast<std::size_t>(std::max(0, to - from)) * 3 + 1024);
  const auto add = [&](const rtf::Piece& p, const rtf::ParaFormat& para) { out.add(p, para); };
  if (!saved || saved->document() != &doc) {
    exportPieces(doc, head, from, to, add);
    return out.finish();
  }
  std::uint64_t tables = saved->tables(head);
  const bool whole = from == 0 && to == textLength(doc);
  if (whole && writeChanged(doc, head, tables, *saved, out)) return out.finish();
  // A whole paragraph's bytes depend only on its content, the tables and
  // the writer's state at its start; those that match what was kept are
  // taken as kept, the others are walked, and kept when a part of the
  // document is written. The whole document written is kept whole, with
  // the marks of its paragraphs, and not paragraph by paragraph.
  const std::uint64_t startTables = tables;
  std::size_t fonts = head.fonts.size(), colors = head.colors.size();
  const std::size_t startFonts = fonts, startColors = colors;
  QTextBlock walked;  // the whole block being walked
  std::uint64_t walkedTables = 0;
  std::size_t start = 0;
  rtf::PieceWriter::State before;
  std::vector<Mark> marks;
  if (whole) {
    marks.reserve(static_cast<std::size_t>(doc.blockCount()));
    marks.push_back({0, 0, out.state()});
  }
  exportPieces(
      doc, head, from, to, add,
      [&](const QTextBlock& block, int position) {
        // Walking may add faces and colours to the tables.
        if (head.fonts.size() != fonts || head.colors.size() != colors) {
          tables = saved->tables(head);
          fonts = head.fonts.size();
          colors = head.colors.size();
        }
        before = out.state();
        // How a paragraph of a row is written depends on the rest of its row
        // and on the range: it is written afresh each time, and not kept.
        if (inTable(block)) {
          walked = QTextBlock();
          return Reuse::Walk;
        }
        if (const SavedParagraphs::Entry* e = saved->find(block, tables, before)) {
          out.append(e->bytes, e->after);
          walked = QTextBlock();
          if (whole) marks.push_back(markAfter(block, position, out));
          return Reuse::Skip;
        }
        if (!whole) {
          walked = block;
          walkedTables = tables;
          start = out.size();
        }
        return Reuse::Walk;
      },
      [&](const QTextBlock& block, int position) {
        if (whole) marks.push_back(markAfter(block, position, out));
        // Kept only when the tables did not grow meanwhile.
        if (block != walked || head.fonts.size() != fonts || head.colors.size() != colors) return;
        saved->keep(block, walkedTables, {std::move(before), out.state(), std::string(out.written(start))});
        walked = QTextBlock();
      },
      true);
  if (!whole) return out.finish();
  SavedParagraphs::Whole& w = saved->whole();
  w = {};
  if (head.fonts.size() == startFonts && head.colors.size() == startColors &&
      marks.size() == static_cast<std::size_t>(doc.blockCount())) {
    w.tables = startTables;
    w.bytes.assign(out.written(0));
    w.characters = doc.characterCount();
    w.end = out.state();
    w.gap = marks.size();
    w.marks = std::move(marks);
  }
  return out.finish();
}

std::string textBytes(const QTextDocument& doc, int from, int to, std::size_t limit) {
  std::string out;
  walk(
      doc, from, to,
      [&](const QTextBlock&, const QTextFragment& frag, QStringView s) {
        const QTextCharFormat q = frag.charFormat();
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
      [&](const QTextBlock&, int) {
        if (out.size() >= limit) return false;
        out += '\r';
        return true;
      },
      nullptr, kWalkAll);
  return out;
}

}  // namespace velmora::richedit
