// Writes the document model as RTF.
//
// The model's text is windows-1251, so the document is written with code
// page 1251 and every font that is not a symbol font with the Cyrillic
// charset; Cyrillic letters are written as "\'hh". Runs are written whole,
// after the words that set their format and one blank, so a bracket tag
// typed into the text stays one piece of plain text. Vertical offsets are
// written "\upN", "\dnN" and "\up0"; raw pieces are written as they were read.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/rtf/model.h"

namespace velmora::rtf {

std::string write(const Document& doc);

// Writes pieces as they come, for a caller that walks its own text rather
// than holding it whole as a model. The head (tables and head words of
// `head`) is written last, in front of the pieces, so the tables may still
// gain faces and colours while pieces are added; `head`'s pieces are not
// read. Gives the same bytes as write() of the same pieces.
class PieceWriter {
 public:
  // `sizeHint`: the bytes the pieces are expected to take.
  explicit PieceWriter(const Document& head, std::size_t sizeHint = 0);
  // Adds a piece of the paragraph whose format is `para`.
  void add(const Piece& p, const ParaFormat& para);
  // The whole document; the writer is empty afterwards.
  std::string finish();

  // All that the bytes of the next pieces depend on besides the pieces and
  // the tables: pieces written from equal states give equal bytes.
  struct State {
    CharFormat cur;
    bool charsKnown = true;
    ParaFormat para;
    bool paraKnown = false;
    bool paraStart = true;
    bool delimit = true;
    bool operator==(const State&) const = default;
  };
  State state() const { return {cur_, charsKnown_, para_, paraKnown_, paraStart_, delimit_}; }
  // The bytes of the pieces written so far, and those from `offset` on.
  std::size_t size() const { return out_.size(); }
  std::string_view written(std::size_t offset) const { return std::string_view(out_).substr(offset); }
  // Adds bytes that pieces gave when written from the present state (with
  // the same tables), and the state they left.
  void append(std::string_view bytes, const State& after);

 private:
  void chars(const CharFormat& want);
  void word(const char* w);
  void escapedByte(unsigned char b);
  void text(const std::string& s, bool symbol);
  void unicode(char32_t cp);
  bool symbolFont(int number);

  const Document& head_;
  FontIndex fonts_;  // of the first `indexed_` fonts of head_, which may grow between pieces
  std::size_t indexed_ = 0;
  std::string out_;  // the pieces written so far
  CharFormat cur_;
  bool charsKnown_ = true;  // a document starts in the default format
  ParaFormat para_;
  bool paraKnown_ = false;
  bool paraStart_ = true;
  bool delimit_ = true;
};

}  // namespace velmora::rtf
