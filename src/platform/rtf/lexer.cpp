/*
 * Splits RTF text into tokens one at a time. reach_ records how far each token depended on the
 * text, so a caller that has read only a prefix can tell when appended bytes could change a token.
 * peek and peekAt restore the position after reading. groupEnd scans tokens from an opening brace
 * to its match.
 */
#include "platform/rtf/lexer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace velmora::rtf {

namespace {

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Token Lexer::next() {
  Token t;
  t.begin = pos_;
  // Past the text an End token is given, and reach_ goes past the size because any appended byte
  // would form a token here.
  if (pos_ >= text_.size()) {
    t.end = pos_;
    reach_ = std::max(reach_, pos_ + 1);
    return t;
  }
  const unsigned char c = static_cast<unsigned char>(text_[pos_++]);
  if (c == '{') {
    t.type = Token::Type::Open;
  } else if (c == '}') {
    t.type = Token::Type::Close;
  } else if (c != '\\') {
    t.type = Token::Type::Char;
    t.ch = c;
  } else if (pos_ >= text_.size()) {
    t.type = Token::Type::End;  // a lone backslash at the very end
  } else {
    const unsigned char d = static_cast<unsigned char>(text_[pos_]);
    if (isLetter(d)) {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && isLetter(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      t.type = Token::Type::Word;
      t.word = text_.substr(start, pos_ - start);
      bool negative = false;
      // A '-' is taken only when a digit follows it, so in "\li-x" the '-' is left to come back as
      // a Char token.
      if (pos_ + 1 < text_.size() && text_[pos_] == '-' && isDigit(static_cast<unsigned char>(text_[pos_ + 1]))) {
        negative = true;
        ++pos_;
      }
      if (pos_ < text_.size() && isDigit(static_cast<unsigned char>(text_[pos_]))) {
        std::int64_t v = 0;
        while (pos_ < text_.size() && isDigit(static_cast<unsigned char>(text_[pos_]))) {
          // Once v passes INT_MAX, the remaining digits are consumed but not added, so v cannot
          // overflow int64. "\fs99999999999" gives INT_MAX, and a negative one gives -INT_MAX.
          if (v <= INT_MAX) v = v * 10 + (text_[pos_] - '0');
          ++pos_;
        }
        if (v > INT_MAX) v = INT_MAX;
        t.hasParam = true;
        t.param = static_cast<int>(negative ? -v : v);
      }
      if (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;  // the delimiting blank
    } else if (d == '\'') {
      ++pos_;
      int value = 0, digits = 0;
      // At most two hex digits are taken: "\'4g" gives byte 0x04 and leaves 'g' as text.
      while (digits < 2 && pos_ < text_.size()) {
        const int h = hexValue(static_cast<unsigned char>(text_[pos_]));
        if (h < 0) break;
        value = value * 16 + h;
        ++digits;
        ++pos_;
      }
      if (digits == 0) {
        t.type = Token::Type::Symbol;  // "\'" without digits: nothing to insert
        t.ch = '\'';
      } else {
        t.type = Token::Type::Hex;
        t.ch = static_cast<unsigned char>(value);
      }
    } else if (d == '\r' || d == '\n') {
      // A backslash before a line end is a paragraph end.
      ++pos_;
      t.type = Token::Type::Word;
      t.word = "par";
    } else {
      ++pos_;
      t.type = Token::Type::Symbol;
      t.ch = d;
    }
  }
  t.end = pos_;
  // A word may go on with letters, a '-' and digits, "\'h" with a second
  // digit; a lone backslash at the end would start a token of its own.
  const bool open = t.type == Token::Type::Word || t.type == Token::Type::Hex || t.type == Token::Type::End ||
                    (t.type == Token::Type::Symbol && t.ch == '\'');
  // An open token can look up to two bytes past its end. Take text ending in "\b-": the word ends
  // before the '-' (end = size-1), yet a following '5' would make it "\b-5". So reach becomes
  // size+1, past the text.
  reach_ = std::max(reach_, open ? t.end + 2 : t.end);
  return t;
}

Token Lexer::peekAt(std::size_t at) {
  const std::size_t keep = pos_;
  pos_ = at;
  const Token t = peek();
  pos_ = keep;
  return t;
}

Token Lexer::peek() {
  const std::size_t keep = pos_;
  Token t;
  do t = next();
  while (t.type == Token::Type::Char && (t.ch == '\r' || t.ch == '\n'));
  pos_ = keep;
  return t;
}

void Lexer::skipBytes(int n) {
  if (n <= 0) return;
  const std::size_t left = text_.size() - pos_;
  // When n reaches the text's end, reach goes past the size, since more text would have supplied
  // more of the data.
  pos_ += static_cast<std::size_t>(n) < left ? static_cast<std::size_t>(n) : left;
  if (static_cast<std::size_t>(n) >= left) reach_ = std::max(reach_, text_.size() + 1);
}

std::size_t Lexer::groupEnd(std::size_t openAt, bool* closed) {
  const std::size_t keep = pos_;
  pos_ = openAt;
  // openAt must hold a '{': its Open raises depth to 1, and the Close that brings depth back to 0
  // is the match. A \binN payload is skipped so its bytes never count as braces.
  std::size_t depth = 0;
  std::size_t end = text_.size();
  for (;;) {
    const Token t = next();
    if (t.type == Token::Type::End) break;
    if (t.type == Token::Type::Open) ++depth;
    if (t.type == Token::Type::Close && --depth == 0) {
      end = t.end;
      if (closed) *closed = true;
      pos_ = keep;
      return end;
    }
    if (t.isWord("bin") && t.hasParam) skipBytes(t.param);
  }
  pos_ = keep;
  if (closed) *closed = false;
  return end;
}

}  // namespace velmora::rtf
