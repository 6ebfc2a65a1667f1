// Splits RTF into its tokens: group braces, control words with their
// optional signed parameter, control symbols, "\'hh" bytes and plain bytes.
#pragma once
#include <cstddef>
#include <string_view>

namespace velmora::rtf {

struct Token {
  enum class Type { End, Open, Close, Word, Symbol, Hex, Char };
  Type type = Type::End;
  std::string_view word;  // Word: the letters
  bool hasParam = false;  // Word: a number followed the letters
  int param = 0;          // Word: the number, clamped to the int range
  unsigned char ch = 0;   // Symbol: the character after '\'; Hex, Char: the byte
  std::size_t begin = 0, end = 0;  // where the token lies in the text
  bool isWord(std::string_view w) const { return type == Type::Word && word == w; }
};

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}
  Token next();
  // The next token that is not a line end, without consuming anything.
  Token peek();
  // The same for the token at `at`, wherever the lexer stands.
  Token peekAt(std::size_t at);
  // Skips the data of "\binN": n bytes or what is left.
  void skipBytes(int n);
  std::size_t pos() const { return pos_; }
  void seek(std::size_t pos) { pos_ = pos; }
  std::string_view text() const { return text_; }
  // The end of the group whose "{" lies at openAt: the position after its
  // closing brace, or the end of the text when the brace is missing (then
  // *closed is set false).
  std::size_t groupEnd(std::size_t openAt, bool* closed = nullptr);
  // One past the furthest position the tokens so far looked at (or might
  // have: a word's letters, '-' and digits go on as far as they go). Past
  // the text's size, more text after it could have changed what was read.
  std::size_t reach() const { return reach_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t reach_ = 0;
};

}  // namespace velmora::rtf
