/*
 * Turns the document model into RTF text. write() first walks the pieces backwards so each one
 * knows its paragraph's format, then feeds them in order to a PieceWriter. The writer keeps the
 * character and paragraph format it last wrote and emits only the words that change them. finish()
 * puts the head (code page, default font, font and colour tables, head groups and words) in front
 * of the body. delimit_ records that a control word was just written, so the next text must start
 * with a blank.
 */
#include "platform/rtf/writer.h"

#include <vector>

#include "platform/rtf/code_pages.h"

namespace velmora::rtf {

namespace {

// Digits for the "\'hh" escape of one byte, high nibble first.
constexpr char kHex[] = "0123456789abcdef";

void number(std::string& out, const char* word, int value) {
  out += word;
  out += std::to_string(value);
}

void toggle(std::string& out, const char* word, bool on) {
  out += word;
  if (!on) out += '0';
}

// A font that is not a symbol font is always written with the Cyrillic charset, whatever it was
// read with. A symbol font keeps its own charset, and only when one was read (charset >= 0).
void fontTable(std::string& out, const Document& doc) {
  if (doc.fonts.empty()) return;
  out += "{\\fonttbl";
  for (const Font& f : doc.fonts) {
    out += "{";
    number(out, "\\f", f.number);
    if (!f.family.empty()) out += "\\" + f.family;
    if (f.pitch >= 0) number(out, "\\fprq", f.pitch);
    if (fontCoding(&f, doc.codePage) == FontCoding::Symbol) {
      if (f.charset >= 0) number(out, "\\fcharset", f.charset);
    } else {
      number(out, "\\fcharset", kCharsetCyrillic);
    }
    out += f.extra;
    if (f.extra.empty() || f.extra.back() != '}') out += ' ';  // ends the last word
    // A byte below 0x20 or from 0x80 becomes "\'hh", so the name's byte 0xC0 is written "\'c0".
    for (char c : f.name) {
      const unsigned char b = static_cast<unsigned char>(c);
      if (b < 0x20 || b >= 0x80) {
        out += "\\'";
        out += kHex[b >> 4];
        out += kHex[b & 15];
        continue;
      }
      if (c == '\\' || c == '{' || c == '}') out += '\\';
      out += c;
    }
    out += ";}";
  }
  out += "}\r\n";
}

// An automatic colour is an empty entry ending in ';' alone, so every later colour keeps its index
// for \cf.
void colorTable(std::string& out, const Document& doc) {
  if (doc.colors.empty()) return;
  out += "{\\colortbl ";
  for (const Color& c : doc.colors) {
    if (!c.automatic) {
      number(out, "\\red", c.red);
      number(out, "\\green", c.green);
      number(out, "\\blue", c.blue);
    }
    out += ';';
  }
  out += "}\r\n";
}

std::string paraWords(const ParaFormat& p) {
  // \pard resets every paragraph setting first, so zero values and left alignment need no word.
  std::string out = "\\pard";
  switch (p.align) {
    case Align::Left: break;
    case Align::Center: out += "\\qc"; break;
    case Align::Right: out += "\\qr"; break;
    case Align::Justify: out += "\\qj"; break;
  }
  if (p.leftIndent) number(out, "\\li", p.leftIndent);
  if (p.rightIndent) number(out, "\\ri", p.rightIndent);
  if (p.firstIndent) number(out, "\\fi", p.firstIndent);
  if (p.spaceBefore) number(out, "\\sb", p.spaceBefore);
  if (p.spaceAfter) number(out, "\\sa", p.spaceAfter);
  if (p.lineSpacing) number(out, "\\sl", p.lineSpacing);
  if (p.lineMultiple) out += "\\slmult1";
  out += p.extra;
  return out;
}

}  // namespace

PieceWriter::PieceWriter(const Document& head, std::size_t sizeHint) : head_(head) {
  cur_.font = head.defaultFont;
  out_.reserve(sizeHint);
}

// The head is built here, after all pieces, because the tables may still grow while pieces are
// added.
std::string PieceWriter::finish() {
  std::string out = "{\\rtf1\\ansi\\ansicpg1251";
  number(out, "\\deff", head_.defaultFont);
  fontTable(out, head_);
  colorTable(out, head_);
  for (const std::string& g : head_.headGroups) out += g;
  out += head_.headWords;
  if (head_.headWords.find("\\uc1") == std::string::npos) out += "\\uc1";
  out.reserve(out.size() + out_.size() + 1);
  out += out_;
  out += "}";
  out_.clear();
  return out;
}

bool PieceWriter::symbolFont(int number) {
  // The font index is filled in incrementally as head_.fonts grows; a table shorter than what was
  // indexed is rebuilt from nothing.
  if (head_.fonts.size() < indexed_) {  // the table was cut down: index it anew
    fonts_ = FontIndex();
    indexed_ = 0;
  }
  for (; indexed_ < head_.fonts.size(); ++indexed_) fonts_.add(head_.fonts[indexed_].number, indexed_);
  return fontCoding(fonts_.find(head_.fonts, number), head_.codePage) == FontCoding::Symbol;
}

void PieceWriter::add(const Piece& p, const ParaFormat& para) {
  // Paragraph words go out only at a paragraph's start, and only when the format is unknown or
  // differs from the one last written.
  if (paraStart_ && (!paraKnown_ || para_ != para)) {
    para_ = para;
    paraKnown_ = true;
    out_ += paraWords(para_);
    delimit_ = true;
  }
  paraStart_ = false;
  switch (p.kind) {
    case Piece::Kind::Text:
      chars(p.chars);
      text(p.text, symbolFont(p.chars.font));
      break;
    case Piece::Kind::Unicode:
      chars(p.chars);
      unicode(p.code);
      break;
    case Piece::Kind::LineBreak:
      chars(p.chars);
      word("\\line");
      break;
    case Piece::Kind::ParagraphEnd:
      out_ += "\\par\r\n";
      delimit_ = false;
      paraStart_ = true;
      break;
    case Piece::Kind::Raw:
      out_ += p.text;
      delimit_ = false;
      // Raw text inside its own group cannot change the formats outside it, so the known state
      // stays.
      if (!p.group) {
        // Words outside a group (a table, a section break) change the
        // formats in force in ways the writer does not follow: set them
        // afresh before the next text.
        charsKnown_ = false;
        paraKnown_ = false;
        paraStart_ = true;
      }
      break;
  }
}

// Replays bytes recorded from an equal state, so the state is taken over rather than worked out
// again.
void PieceWriter::append(std::string_view bytes, const State& after) {
  out_ += bytes;
  cur_ = after.cur;
  charsKnown_ = after.charsKnown;
  para_ = after.para;
  paraKnown_ = after.paraKnown;
  paraStart_ = after.paraStart;
  delimit_ = after.delimit;
}

void PieceWriter::word(const char* w) {
  out_ += w;
  delimit_ = true;
}

void PieceWriter::chars(const CharFormat& want) {
  if (charsKnown_ && cur_ == want) return;
  // Unknown words can only be added to: any other change starts from \plain.
  const bool extraGrows = want.extra.starts_with(cur_.extra) &&
                          (want.extra.size() == cur_.extra.size() || want.extra[cur_.extra.size()] == '\\');
  if (!charsKnown_ || !extraGrows) {
    // \plain also ends raised and lowered text, but the text readers look
    // for the words that end it.
    if (charsKnown_ && cur_.offset != 0 && want.offset == 0) out_ += "\\up0";
    if (charsKnown_ && cur_.script != Script::None && want.script == Script::None) out_ += "\\nosupersub";
    out_ += "\\plain";
    cur_ = CharFormat{};
    // -1 matches no font, so \f is always written after \plain.
    cur_.font = -1;  // \plain's font is not relied on
    charsKnown_ = true;
  }
  if (cur_.font != want.font) number(out_, "\\f", want.font);
  if (cur_.halfPoints != want.halfPoints) number(out_, "\\fs", want.halfPoints);
  if (cur_.color != want.color) number(out_, "\\cf", want.color);
  if (cur_.bold != want.bold) toggle(out_, "\\b", want.bold);
  if (cur_.italic != want.italic) toggle(out_, "\\i", want.italic);
  if (cur_.underline != want.underline) out_ += want.underline ? "\\ul" : "\\ulnone";
  if (cur_.strike != want.strike) toggle(out_, "\\strike", want.strike);
  if (cur_.offset != want.offset) {
    if (want.offset < 0) number(out_, "\\dn", -want.offset);
    else number(out_, "\\up", want.offset);
  }
  if (cur_.script != want.script) {
    out_ += want.script == Script::Super ? "\\super" : want.script == Script::Sub ? "\\sub" : "\\nosupersub";
  }
  // After \plain cur_.extra is empty, so the whole of want.extra is appended; otherwise only its
  // new tail is.
  out_.append(want.extra, cur_.extra.size());
  cur_ = want;
  delimit_ = true;
}

void PieceWriter::escapedByte(unsigned char b) {
  out_ += "\\'";
  out_ += kHex[b >> 4];
  out_ += kHex[b & 15];
}

void PieceWriter::text(const std::string& s, bool symbol) {
  // The blank ends the preceding control word, so the text cannot be read as part of it.
  if (delimit_) out_ += ' ';
  delimit_ = false;
  for (char ch : s) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b == '\\' || b == '{' || b == '}') {
      out_ += '\\';
      out_ += ch;
    } else if (symbol) {
      // In a symbol font tab, 0xA0 and 0xAD are glyph codes, so they are escaped rather than
      // written as \tab, \~ or \-.
      if (b >= 0x20 && b < 0x80) out_ += ch;
      else escapedByte(b);
    } else if (b == '\t') {
      out_ += "\\tab ";
    } else if (b == 0xA0) {
      out_ += "\\~";
    } else if (b == 0xAD) {
      out_ += "\\-";
    } else if (b >= 0x20 && b < 0x80) {
      out_ += ch;
    } else {
      escapedByte(b);
    }
  }
}

void PieceWriter::unicode(char32_t cp) {
  if (cp == 0x2011) {  // a control symbol: it needs no blank after it
    out_ += "\\_";
    delimit_ = false;
    return;
  }
  auto unit = [this](char32_t u) {
    number(out_, "\\u", u > 32767 ? static_cast<int>(u) - 65536 : static_cast<int>(u));
    out_ += '?';
  };
  // Code points beyond 16 bits go as a surrogate pair: U+1F600 becomes 0xF600, then 0xD83D and
  // 0xDE00.
  if (cp >= 0x10000) {
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  } else {
    unit(cp);
  }
  delimit_ = false;
}

std::string write(const Document& doc) {
  // Each piece learns the format of the paragraph it belongs to, which RTF
  // gives at the paragraph's end (a paragraph end, or the words that end a
  // table row).
  std::vector<const ParaFormat*> paraOf(doc.pieces.size());
  const ParaFormat* para = &doc.lastPara;
  // The walk goes backwards because a paragraph's format stands at its end. Pieces after the last
  // paragraph end take doc.lastPara.
  for (std::size_t i = doc.pieces.size(); i-- > 0;) {
    const Piece& p = doc.pieces[i];
    if (p.kind == Piece::Kind::ParagraphEnd || (p.kind == Piece::Kind::Raw && p.endsParagraph)) para = &p.para;
    paraOf[i] = para;
  }
  // The size is only a reserve estimate; the output grows past it when needed.
  PieceWriter w(doc, doc.pieces.size() * 16 + 1024);
  for (std::size_t i = 0; i < doc.pieces.size(); ++i) w.add(doc.pieces[i], *paraOf[i]);
  return w.finish();
}

}  // namespace velmora::rtf
