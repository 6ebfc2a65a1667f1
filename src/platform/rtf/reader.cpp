#include "platform/rtf/reader.h"

#include <algorithm>
#include <vector>

#include "platform/rtf/code_pages.h"
#include "platform/rtf/lexer.h"
#include "platform/rtf/words.h"
#include "platform/text/cp1251_table.h"

namespace velmora::rtf {

namespace {

// The largest raise or drop in half-points: the largest RTF number.
constexpr int kMostOffset = 32767;

enum class Dest { Body, FontTable, FontEntry, ColorTable, Drop };

struct State {
  CharFormat chars;
  ParaFormat para;
  int uc = 1;  // fallback characters after \uN
  Dest dest = Dest::Body;
};

// "\word" or "\wordN" as written.
std::string wordText(const Token& t) {
  std::string s = "\\";
  s += t.word;
  if (t.hasParam) s += std::to_string(t.param);
  return s;
}

// Puts "\wordN" into a list of words, replacing an earlier setting of the
// same word so the list stays short however often a word is repeated.
void setWord(std::string& list, const Token& t) {
  const std::string name = "\\" + std::string(t.word);
  std::size_t at = 0;
  while ((at = list.find(name, at)) != std::string::npos) {
    std::size_t end = at + name.size();
    while (end < list.size() && (list[end] == '-' || (list[end] >= '0' && list[end] <= '9'))) ++end;
    if (end == list.size() || list[end] == '\\') {
      list.erase(at, end - at);
      break;
    }
    at = end;
  }
  list += wordText(t);
}

bool toggle(const Token& t) { return !t.hasParam || t.param != 0; }

// Unknown words kept with one format are few in any real document; a text
// made of nothing else must not make every run carry a copy of it.
constexpr std::size_t kMaxExtra = 512;

class Reader {
 public:
  explicit Reader(std::string_view text) : lex_(text) {
    stack_.push_back(State{});
    // Real documents hold a piece for every few dozen bytes; growing the
    // list by moving pieces costs more than the reading itself.
    doc_.pieces.reserve(text.size() / 32);
  }

  // A reader that goes on from where `start` stopped, over the text that
  // follows. What `start` read stays in it: its pieces are not extended,
  // its fonts are looked up there, and a colour table begun here replaces
  // its colours.
  Reader(std::string_view text, const Reader& start)
      : lex_(text),
        stack_(start.stack_),
        base_(&start),
        font_(start.font_),
        color_(start.color_),
        colorSet_(start.colorSet_),
        skip_(start.skip_),
        high_(start.high_),
        fontCache_(start.fontCache_),
        codingCache_(start.codingCache_),
        closedPara_(start.closedPara_),
        bodyStarted_(start.bodyStarted_),
        generation_(start.generation_) {
    doc_.codePage = start.doc_.codePage;
    doc_.defaultFont = start.doc_.defaultFont;
    doc_.pieces.reserve(text.size() / 32);
  }

  // A table of a host document read as the text its cells show: the host's
  // fonts, its code page, and the format in force where the table begins.
  Reader(std::string_view table, const TableHost& host, const CharFormat& start)
      : lex_(table), hostFont_(host.font), tableText_(true) {
    State first;
    first.chars = start;
    stack_.push_back(first);
    doc_.codePage = host.codePage;
    doc_.defaultFont = host.defaultFont;
  }

  Document run() {
    runOn();
    return std::move(doc_);
  }

  // Reads the beginning of a document up to the first token that more text
  // after it could read differently; gives where that token begins.
  std::size_t runStart() {
    const std::size_t size = lex_.text().size();
    for (;;) {
      const std::size_t at = lex_.pos();
      const Token t = lex_.next();
      if (lex_.reach() > size) return at;
      step(t);
      // What the token did looked past the end: read again up to it.
      if (lex_.reach() > size) {
        *this = Reader(lex_.text());
        while (lex_.pos() < at) step(lex_.next());
        return at;
      }
    }
  }

  // Reads on to the end, leaving what was read in the reader.
  void runOn() {
    for (;;) {
      const Token t = lex_.next();
      if (t.type == Token::Type::End) break;
      step(t);
    }
    finish();
  }

  const Document& document() const { return doc_; }
  Document& document() { return doc_; }
  FontIndex& fontIndex() { return fontAt_; }
  const FontIndex& fontIndex() const { return fontAt_; }
  bool colorsReplaced() const { return colorsReplaced_; }

 private:
  void step(const Token& t) {
    if (skip_ > 0 && skipFallback(t)) return;
    if ((rows_ || tableText_) && rowDefinition(t)) return;
    switch (t.type) {
      case Token::Type::Open: open(t); break;
      case Token::Type::Close: close(); break;
      case Token::Type::Word: word(t); break;
      case Token::Type::Symbol: symbol(t); break;
      case Token::Type::Hex: byteInFont(t.ch); break;
      case Token::Type::Char: plainByte(t.ch); break;
      case Token::Type::End: break;
    }
  }

  void finish() {
    finishFont();
    const Piece* last = lastPiece();
    if (last && last->kind != Piece::Kind::ParagraphEnd)
      doc_.lastPara = stack_.size() >= 2 ? stack_[1].para : closedPara_.value_or(stack_[0].para);
  }

  // No piece has been read yet, here or by the reader this one goes on from.
  bool noPieces() const { return doc_.pieces.empty() && (!base_ || base_->doc_.pieces.empty()); }
  const Piece* lastPiece() const {
    if (!doc_.pieces.empty()) return &doc_.pieces.back();
    if (base_ && !base_->doc_.pieces.empty()) return &base_->doc_.pieces.back();
    return nullptr;
  }
  const Font* findFont(int number) const {
    if (hostFont_)
      if (const Font* f = hostFont_(number)) return f;
    if (base_)
      if (const Font* f = base_->fontAt_.find(base_->doc_.fonts, number)) return f;
    return fontAt_.find(doc_.fonts, number);
  }


  State& st() { return stack_.back(); }

  // The characters that stand in for a \uN character in older readers.
  bool skipFallback(const Token& t) {
    if (t.type == Token::Type::Open || t.type == Token::Type::Close) {
      skip_ = 0;
      return false;
    }
    if (t.type == Token::Type::Char && (t.ch == '\r' || t.ch == '\n')) return true;
    if (t.isWord("bin") && t.hasParam) lex_.skipBytes(t.param);
    --skip_;
    return true;
  }

  void open(const Token& t) {
    const Dest dest = st().dest;
    const Token head = lex_.peek();
    if (dest == Dest::Body) {
      std::string_view name;
      bool ignorable = false;
      if (head.type == Token::Type::Symbol && head.ch == '*') {
        ignorable = true;
        const Token w = lex_.peekAt(head.end);
        if (w.type == Token::Type::Word) name = w.word;
      } else if (head.type == Token::Type::Word) {
        name = head.word;
      }
      if (name == "fldinst") return dropGroup(t);
      // A font table after text would change how the text before it reads.
      if (name == "fonttbl" && !noPieces()) return dropGroup(t);
      if (name == "fonttbl" || name == "colortbl") {
        stack_.push_back(st());
        st().dest = name == "fonttbl" ? Dest::FontTable : Dest::ColorTable;
        if (name == "colortbl") {
          doc_.colors.clear();
          colorsReplaced_ = true;
        }
        return;
      }
      if (ignorable || words::isKeptDestination(name)) return keepGroup(t, name);
    } else if (dest == Dest::FontEntry || dest == Dest::FontTable) {
      if (head.type == Token::Type::Symbol && head.ch == '*') {
        // Alternative names and panose data of a font entry.
        bool closed = false;
        const std::size_t end = lex_.groupEnd(t.begin, &closed);
        if (font_ && closed) font_->extra.append(lex_.text().substr(t.begin, end - t.begin));
        lex_.seek(end);
        return;
      }
      stack_.push_back(st());
      if (dest == Dest::FontTable) {
        finishFont();
        st().dest = Dest::FontEntry;
        font_ = Font{};
      }
      return;
    }
    stack_.push_back(st());
  }

  void close() {
    if (stack_.size() <= 1) return;  // a closing brace too many
    const Dest dest = st().dest;
    if (stack_.size() == 2 && dest == Dest::Body) closedPara_ = st().para;
    stack_.pop_back();
    if (dest == Dest::FontEntry && st().dest != Dest::FontEntry) finishFont();
    ++generation_;
  }

  void dropGroup(const Token& t) { lex_.seek(lex_.groupEnd(t.begin)); }

  void keepGroup(const Token& t, std::string_view name) {
    bool closed = false;
    const std::size_t end = lex_.groupEnd(t.begin, &closed);
    std::string raw(lex_.text().substr(t.begin, end - t.begin));
    lex_.seek(end);
    // A group cut off by the end of the file is damaged data: written back,
    // its missing braces would take in everything after it.
    if (!closed) return;
    if (noPieces() && stack_.size() <= 2 && !words::isBodyDestination(name)) {
      doc_.headGroups.push_back(std::move(raw));
      return;
    }
    Piece p;
    p.kind = Piece::Kind::Raw;
    p.group = true;
    p.chars = st().chars;
    p.text = std::move(raw);
    push(std::move(p));
  }

  // A table: from its first row or cell word through the last \row of the
  // rows that follow one another, kept as written.
  void keepTable(const Token& first) {
    std::size_t end = first.end;
    int depth = 0;
    bool cut = false;  // the group holding the table ended before its \row
    for (;;) {
      const Token t = lex_.next();
      if (t.type == Token::Type::End) {
        end = t.end;
        break;
      }
      if (t.type == Token::Type::Open) ++depth;
      if (t.type == Token::Type::Close) {
        if (depth == 0) {  // leave the brace to the group it closes
          end = t.begin;
          lex_.seek(t.begin);
          cut = true;
          break;
        }
        --depth;
      }
      if (t.isWord("bin") && t.hasParam) lex_.skipBytes(t.param);
      end = t.end;
      if (t.isWord("row") && depth == 0 && !anotherRowFollows()) break;
    }
    Piece p;
    p.kind = Piece::Kind::Raw;
    p.chars = st().chars;
    p.text = std::string(lex_.text().substr(first.begin, end - first.begin));
    if (cut) {
      // Written at the top of a document, an unfinished table would take in
      // the text after it: it gets a group of its own.
      p.text = "{" + p.text + "}";
      p.group = true;
    }
    push(std::move(p));
  }

  // Whether a row follows, past the paragraph words in front of a row that
  // takes the definition of the one before (which then belong to the table).
  bool anotherRowFollows() {
    const std::size_t keep = lex_.pos();
    for (;;) {
      const Token t = lex_.next();
      if (t.type == Token::Type::Char && (t.ch == '\r' || t.ch == '\n')) continue;
      if (t.type == Token::Type::Word && (t.isWord("plain") || words::isParagraphWord(t.word) ||
                                          words::isParagraphExtra(t.word) || words::isNoise(t.word)))
        continue;
      const bool row = t.isWord("trowd") || t.isWord("intbl");
      lex_.seek(keep);
      return row;
    }
  }

  void word(const Token& t) {
    switch (st().dest) {
      case Dest::Body: return bodyWord(t);
      case Dest::FontTable:
      case Dest::FontEntry: return fontWord(t);
      case Dest::ColorTable:
        if (t.isWord("red")) color_.red = static_cast<std::uint8_t>(t.param);
        else if (t.isWord("green")) color_.green = static_cast<std::uint8_t>(t.param);
        else if (t.isWord("blue")) color_.blue = static_cast<std::uint8_t>(t.param);
        else return;
        colorSet_ = true;
        return;
      case Dest::Drop:
        if (t.isWord("bin") && t.hasParam) lex_.skipBytes(t.param);
        return;
    }
  }

  void fontWord(const Token& t) {
    const std::string_view w = t.word;
    if (w == "f") {
      if (st().dest == Dest::FontTable) {
        finishFont();
        font_ = Font{};
      }
      if (!font_) font_ = Font{};
      font_->number = t.param;
    } else if (!font_) {
      return;
    } else if (w == "fnil" || w == "froman" || w == "fswiss" || w == "fmodern" || w == "fscript" ||
               w == "fdecor" || w == "ftech" || w == "fbidi") {
      font_->family = std::string(w);
    } else if (w == "fcharset") {
      font_->charset = t.param;
    } else if (w == "fprq") {
      font_->pitch = t.param;
    } else if (w == "bin") {
      if (t.hasParam) lex_.skipBytes(t.param);
    } else {
      font_->extra += wordText(t);
    }
  }

  void finishFont() {
    if (!font_) return;
    Font f = std::move(*font_);
    font_.reset();
    while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
    // The first entry of a number holds.
    if (base_ && base_->fontAt_.find(f.number)) return;
    if (!fontAt_.add(f.number, doc_.fonts.size())) return;
    doc_.fonts.push_back(std::move(f));
    fontCache_ = -1;
  }

  void bodyWord(const Token& t) {
    const std::string_view w = t.word;
    CharFormat& c = st().chars;
    ParaFormat& p = st().para;
    ++generation_;
    if (w == "par") return paragraphEnd();
    if (w == "line") return simple(Piece::Kind::LineBreak);
    if (w == "tab") return textByte('\t');
    if (w == "u") return unicode(t.param);
    if (w == "uc") {
      st().uc = t.hasParam && t.param >= 0 ? t.param : 1;
      return;
    }
    if (w == "bin") {
      if (t.hasParam) lex_.skipBytes(t.param);
      return;
    }
    if (w == "plain" || w == "pard") bodyStarted_ = true;
    if (w == "plain") {
      c = CharFormat{};
      c.font = doc_.defaultFont;
      return;
    }
    if (w == "f") { c.font = t.param; return; }
    if (w == "fs") { c.halfPoints = t.hasParam ? t.param : 24; return; }
    if (w == "cf") { c.color = t.param; return; }
    if (w == "b") { c.bold = toggle(t); return; }
    if (w == "i") { c.italic = toggle(t); return; }
    if (w == "strike" || w == "striked") { c.strike = toggle(t); return; }
    if (w == "ulnone") { c.underline = false; return; }
    if (words::isUnderline(w)) { c.underline = toggle(t); return; }
    // A raise or drop is kept within what an RTF number holds (16 bits), so
    // the twips the box keeps for it (ten times the half-points) still fit.
    if (w == "up") { c.offset = t.hasParam ? std::clamp(t.param, -kMostOffset, kMostOffset) : 6; return; }
    if (w == "dn") { c.offset = -(t.hasParam ? std::clamp(t.param, -kMostOffset, kMostOffset) : 6); return; }
    if (w == "super") { c.script = Script::Super; return; }
    if (w == "sub") { c.script = Script::Sub; return; }
    if (w == "nosupersub") { c.script = Script::None; return; }
    if (w == "pard") { p = ParaFormat{}; return; }
    if (w == "ql") { p.align = Align::Left; return; }
    if (w == "qc") { p.align = Align::Center; return; }
    if (w == "qr") { p.align = Align::Right; return; }
    if (w == "qj") { p.align = Align::Justify; return; }
    if (w == "li") { p.leftIndent = t.param; return; }
    if (w == "ri") { p.rightIndent = t.param; return; }
    if (w == "fi") { p.firstIndent = t.param; return; }
    if (w == "sb") { p.spaceBefore = t.param; return; }
    if (w == "sa") { p.spaceAfter = t.param; return; }
    if (w == "sl") { p.lineSpacing = t.param; return; }
    if (w == "slmult") { p.lineMultiple = toggle(t); return; }
    if (rows_) {
      if (w == "trowd") return startRowDefinition(t);
      if (w == "cell") return cellEnd();
      if (w == "row") return tableRowEnd();
      if (w == "nestcell" || w == "nestrow" || (w == "itap" && t.param > 1)) {
        broken_ = true;
        return;
      }
    }
    if (tableText_) {
      if (w == "trowd") return startRowDefinition(t);
      if (w == "intbl") return;
      if (w == "cell" || w == "nestcell") return textByte('\t');
      if (w == "row" || w == "nestrow") return rowEnd();
    }
    if (w == "trowd" || w == "intbl") return keepTable(t);
    if (w == "rtf" || w == "ansi" || w == "mac" || w == "pc" || w == "pca" || w == "field" || w == "fldrslt" ||
        words::isNoise(w))
      return;
    if (w == "ansicpg") { doc_.codePage = t.param; return; }
    if (w == "deff") {
      doc_.defaultFont = t.param;
      if (noPieces()) c.font = t.param;
      return;
    }
    if (const char32_t sc = words::specialCharacter(w)) return character(sc);
    if (words::isPositionWord(w)) return rawWord(t);
    if (words::isParagraphExtra(w)) {
      if (p.extra.size() < kMaxExtra) p.extra += wordText(t);
      return;
    }
    const bool atHead = noPieces() && !bodyStarted_ && stack_.size() <= 2;
    if (words::isDocumentWord(w)) {
      if (atHead) doc_.headWords += wordText(t);
      else rawWord(t);
      return;
    }
    if (atHead) { doc_.headWords += wordText(t); return; }
    if (c.extra.size() < kMaxExtra) setWord(c.extra, t);
  }

  void symbol(const Token& t) {
    if (st().dest == Dest::FontTable || st().dest == Dest::FontEntry) {
      if (font_ && (t.ch == '\\' || t.ch == '{' || t.ch == '}')) font_->name += static_cast<char>(t.ch);
      return;
    }
    if (st().dest != Dest::Body) return;
    switch (t.ch) {
      case '\\': case '{': case '}': return textByte(static_cast<char>(t.ch));
      case '~': return character(0x00A0);
      case '-': return character(0x00AD);
      case '_': return character(0x2011);
      default: return;  // \*, \|, \: and unknown symbols
    }
  }

  void plainByte(unsigned char b) {
    switch (st().dest) {
      case Dest::Body:
        if (b == '\t') return textByte('\t');
        if (b < 0x20) return;  // line ends and control bytes are not text
        return byteInFont(b);
      case Dest::FontTable:
      case Dest::FontEntry:
        if (!font_) return;
        if (b == ';') return finishFont();
        if (b >= 0x20 && !(b == ' ' && font_->name.empty())) font_->name += static_cast<char>(b);
        return;
      case Dest::ColorTable:
        if (b == ';') {
          Color c = color_;
          c.automatic = !colorSet_;
          doc_.colors.push_back(c);
          color_ = Color{};
          colorSet_ = false;
        }
        return;
      case Dest::Drop: return;
    }
  }

  // Codes of the fonts as the reader meets them: the last one is cached,
  // since runs seldom change font.
  FontCoding coding() {
    const int f = st().chars.font;
    if (f != fontCache_) {
      fontCache_ = f;
      codingCache_ = fontCoding(findFont(f), doc_.codePage);
    }
    return codingCache_;
  }

  void byteInFont(unsigned char b) {
    if (st().dest == Dest::FontEntry || st().dest == Dest::FontTable) {
      if (font_) font_->name += static_cast<char>(b);
      return;
    }
    if (st().dest != Dest::Body) return;
    const FontCoding k = coding();
    if (k == FontCoding::Symbol || k == FontCoding::Cp1251) return textByte(static_cast<char>(b));
    character(cp1252ToCodePoint(b));
  }

  void character(char32_t cp) {
    if (st().dest != Dest::Body) return;
    if (coding() == FontCoding::Symbol) {
      if (cp >= 0xF000 && cp <= 0xF0FF) return textByte(static_cast<char>(cp - 0xF000));
      if (cp < 0x100) return textByte(static_cast<char>(cp));
    } else {
      const int b = text::cp1251FromCodePoint(cp);
      if (b > 0) return textByte(static_cast<char>(b));
    }
    Piece p;
    p.kind = Piece::Kind::Unicode;
    p.code = cp;
    p.chars = st().chars;
    push(std::move(p));
  }

  void unicode(int n) {
    char32_t cp = static_cast<char32_t>(n < 0 ? n + 65536 : n) & 0xFFFF;
    skip_ = st().uc;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      high_ = cp;
      return;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
      if (!high_) return;  // a lone low surrogate is no character
      cp = 0x10000 + ((high_ - 0xD800) << 10) + (cp - 0xDC00);
    }
    high_ = 0;
    character(cp);
  }

  void textByte(char b) {
    if (st().dest != Dest::Body) return;
    if (textPiece_ < doc_.pieces.size() && textGeneration_ == generation_) {
      doc_.pieces[textPiece_].text += b;
      return;
    }
    if (!doc_.pieces.empty() && doc_.pieces.back().kind == Piece::Kind::Text &&
        doc_.pieces.back().chars == st().chars) {
      doc_.pieces.back().text += b;
    } else {
      Piece p;
      p.kind = Piece::Kind::Text;
      p.chars = st().chars;
      p.text.assign(1, b);
      push(std::move(p));
    }
    textPiece_ = doc_.pieces.size() - 1;
    textGeneration_ = generation_;
  }

  void simple(Piece::Kind kind) {
    Piece p;
    p.kind = kind;
    p.chars = st().chars;
    push(std::move(p));
  }

  void rawWord(const Token& t) {
    Piece p;
    p.kind = Piece::Kind::Raw;
    p.chars = st().chars;
    p.text = wordText(t) + " ";
    push(std::move(p));
  }

  void paragraphEnd() {
    Piece p;
    p.kind = Piece::Kind::ParagraphEnd;
    p.chars = st().chars;
    p.para = st().para;
    doc_.pieces.push_back(std::move(p));
    ++generation_;
  }

  void push(Piece p) {
    doc_.pieces.push_back(std::move(p));
    ++generation_;
  }

  // The end of a table row read as text: the tab after its last cell goes,
  // and the row ends its line.
  void rowEnd() {
    if (!doc_.pieces.empty() && doc_.pieces.back().kind == Piece::Kind::Text &&
        doc_.pieces.back().text.ends_with('\t')) {
      doc_.pieces.back().text.pop_back();
      if (doc_.pieces.back().text.empty()) doc_.pieces.pop_back();
    }
    paragraphEnd();
  }

  // Reading a table's rows, or its cells as text: the words from "\trowd"
  // up to the row's first paragraph or text, with the ignorable groups among
  // them, are its definition, kept as written (for rows) and never applied
  // to the text.
  void startRowDefinition(const Token& t) {
    definitionFrom_ = t.begin;
    // A row that repeats its definition after its cells (as some writers
    // do) keeps the one it began with.
    keepDefinition_ = rows_ && row_.cells.empty() && doc_.pieces.empty();
  }

  bool rowDefinition(const Token& t) {
    if (definitionFrom_ == kNone || t.type == Token::Type::End) return false;
    if (t.type == Token::Type::Open) {
      const Token head = lex_.peek();
      if (head.type == Token::Type::Symbol && head.ch == '*') {
        dropGroup(t);
        return true;
      }
    }
    const bool blank = t.type == Token::Type::Char && (t.ch == ' ' || t.ch == '\r' || t.ch == '\n');
    const bool stop = !blank && (t.type != Token::Type::Word || t.isWord("pard") || t.isWord("plain") ||
                                 t.isWord("intbl") || t.isWord("cell") || t.isWord("row") || t.isWord("par") ||
                                 t.isWord("trowd") || t.isWord("nestcell") || t.isWord("nestrow"));
    if (!stop) return true;
    if (keepDefinition_) {
      std::string_view d = lex_.text().substr(definitionFrom_, t.begin - definitionFrom_);
      while (!d.empty() && (d.back() == ' ' || d.back() == '\r' || d.back() == '\n')) d.remove_suffix(1);
      row_.definition = std::string(d);
    }
    definitionFrom_ = kNone;
    return false;
  }

  void cellEnd() {
    TableCell cell;
    cell.pieces = std::move(doc_.pieces);
    doc_.pieces.clear();
    cell.para = inTable(st().para);
    cell.end = st().chars;
    for (Piece& p : cell.pieces)
      if (p.kind == Piece::Kind::ParagraphEnd) p.para = inTable(p.para);
    row_.cells.push_back(std::move(cell));
    ++generation_;
  }

  void tableRowEnd() {
    if (!doc_.pieces.empty() || row_.cells.empty()) broken_ = true;
    rows_->push_back(std::move(row_));
    row_ = TableRow{};
  }

  static ParaFormat inTable(ParaFormat p) {
    if (p.extra.find(kInTable) == std::string::npos) p.extra += kInTable;
    return p;
  }

 public:
  // Reads the table into `rows`; false when it cannot be taken apart.
  bool readRows(std::vector<TableRow>& rows) {
    rows_ = &rows;
    runOn();
    return !broken_ && doc_.pieces.empty() && row_.cells.empty() && row_.definition.empty() && !rows.empty();
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<TableRow>* rows_ = nullptr;  // reading a table's rows into it
  TableRow row_;                           // the row being read
  std::size_t definitionFrom_ = kNone;     // where the definition being read began
  bool keepDefinition_ = false;
  bool broken_ = false;  // a nested table, or a row end without a row

  Lexer lex_;
  std::vector<State> stack_;
  const Reader* base_ = nullptr;  // the reader of the beginning this one goes on from
  std::function<const Font*(int)> hostFont_;  // the fonts of the document a table is read from
  Document doc_;
  FontIndex fontAt_;  // of doc_.fonts
  bool colorsReplaced_ = false;
  std::optional<Font> font_;
  Color color_;
  bool colorSet_ = false;
  int skip_ = 0;
  char32_t high_ = 0;
  int fontCache_ = -1;
  FontCoding codingCache_ = FontCoding::Cp1251;
  std::optional<ParaFormat> closedPara_;  // of the document group, when it closed
  bool tableText_ = false;    // tables are read as the text of their cells
  bool bodyStarted_ = false;  // a \pard or \plain has been met
  // The text piece that the next byte extends while no format changed.
  std::size_t textPiece_ = static_cast<std::size_t>(-1);
  std::uint64_t generation_ = 0, textGeneration_ = static_cast<std::uint64_t>(-1);
};

}  // namespace

Document read(std::string_view rtf) { return Reader(rtf).run(); }

// The beginning as read, up to the token where reading on begins.
struct DocumentStartState {
  explicit DocumentStartState(std::string_view start) : reader(start) {
    rest = std::string(start.substr(reader.runStart()));
    plain = plainText(reader.document());
  }
  Reader reader;
  std::string rest;   // the beginning's text from that token on, read again before each text
  std::string plain;  // the plain text of the pieces read
};

DocumentStart::DocumentStart() : DocumentStart(std::string_view()) {}

DocumentStart::DocumentStart(std::string_view start) : state_(std::make_shared<DocumentStartState>(start)) {}

ContinuedDocument DocumentStart::readOn(std::string_view rest) const {
  std::string text;
  text.reserve(state_->rest.size() + rest.size());
  text += state_->rest;
  text += rest;
  Reader reader(text, state_->reader);
  reader.runOn();
  ContinuedDocument out;
  out.start_ = state_;
  out.rest_ = std::move(reader.document());
  out.restFonts_ = std::move(reader.fontIndex());
  out.colorsReplaced_ = reader.colorsReplaced();
  return out;
}

const Font* ContinuedDocument::font(int number) const {
  const Reader& start = start_->reader;
  if (const Font* f = start.fontIndex().find(start.document().fonts, number)) return f;
  return restFonts_.find(rest_.fonts, number);
}

std::optional<Color> ContinuedDocument::color(int index) const {
  if (colorsReplaced_) return rest_.color(index);
  const std::vector<Color>& first = start_->reader.document().colors;
  if (index >= 0 && static_cast<std::size_t>(index) < first.size()) {
    if (first[index].automatic) return std::nullopt;
    return first[index];
  }
  return rest_.color(index - static_cast<int>(first.size()));
}

const std::vector<Piece>& ContinuedDocument::startPieces() const { return start_->reader.document().pieces; }

Document ContinuedDocument::whole() const {
  const Document& first = start_->reader.document();
  Document d;
  d.codePage = rest_.codePage;
  d.defaultFont = rest_.defaultFont;
  d.lastPara = rest_.lastPara;
  d.fonts = first.fonts;
  d.fonts.insert(d.fonts.end(), rest_.fonts.begin(), rest_.fonts.end());
  if (!colorsReplaced_) d.colors = first.colors;
  d.colors.insert(d.colors.end(), rest_.colors.begin(), rest_.colors.end());
  d.headGroups = first.headGroups;
  d.headGroups.insert(d.headGroups.end(), rest_.headGroups.begin(), rest_.headGroups.end());
  d.headWords = first.headWords + rest_.headWords;
  d.pieces = first.pieces;
  for (std::size_t i = 0; i < rest_.pieces.size(); ++i) {
    const Piece& p = rest_.pieces[i];
    // The run the beginning ended with goes on in the rest's first piece.
    if (i == 0 && !d.pieces.empty() && p.kind == Piece::Kind::Text && d.pieces.back().kind == Piece::Kind::Text &&
        d.pieces.back().chars == p.chars) {
      d.pieces.back().text += p.text;
      continue;
    }
    d.pieces.push_back(p);
  }
  return d;
}

std::string ContinuedDocument::plainText() const { return start_->plain + rtf::plainText(rest_); }

namespace {
bool isTable(const Piece& raw) {
  if (raw.kind != Piece::Kind::Raw) return false;
  std::string_view table = raw.text;
  if (raw.group && table.starts_with('{')) table.remove_prefix(1);
  return table.starts_with("\\trowd") || table.starts_with("\\intbl");
}

TableHost hostOf(const Document& doc, const FontIndex& fonts) {
  return TableHost{doc.codePage, doc.defaultFont, [&](int n) { return fonts.find(doc.fonts, n); }};
}
}  // namespace

std::vector<Piece> tableText(const TableHost& host, const Piece& raw) {
  if (!isTable(raw)) return {};
  return Reader(raw.text, host, raw.chars).run().pieces;
}

std::vector<Piece> tableText(const Document& doc, const Piece& raw) {
  const FontIndex fonts(doc.fonts);
  return tableText(hostOf(doc, fonts), raw);
}

std::vector<TableRow> tableRows(const TableHost& host, const Piece& raw) {
  std::vector<TableRow> rows;
  if (!isTable(raw)) return rows;
  Reader reader(raw.text, host, raw.chars);
  if (!reader.readRows(rows)) rows.clear();
  return rows;
}

std::vector<TableRow> tableRows(const Document& doc, const Piece& raw) {
  const FontIndex fonts(doc.fonts);
  return tableRows(hostOf(doc, fonts), raw);
}

TableHost ContinuedDocument::tableHost() const {
  return TableHost{rest_.codePage, rest_.defaultFont, [this](int n) { return font(n); }};
}

}  // namespace velmora::rtf
