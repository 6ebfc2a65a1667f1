// Reads RTF into the document model. The reader is lenient: it never fails,
// tolerates missing and extra closing braces, reads a fragment without the
// "{\rtf1" head as the body of a document, and keeps what it does not take
// apart (pictures, objects, tables, unknown groups) as raw pieces.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtf/model.h"

namespace velmora::rtf {

Document read(std::string_view rtf);

// What reading a table of a document as text needs of that document.
struct TableHost {
  int codePage = 1251;
  int defaultFont = 0;
  std::function<const Font*(int)> font;  // the document's font of a number
};

// The text a rich-edit box shows for a table that `read` kept as a raw
// piece of a document: the cells in reading order, a tab between two cells
// of a row, each row ended by a paragraph end, with the formats of the
// cells' text. Empty for a raw piece that is no table.
std::vector<Piece> tableText(const TableHost& host, const Piece& raw);
std::vector<Piece> tableText(const Document& doc, const Piece& raw);

// A table that `read` kept as a raw piece, taken apart so that its cells
// can be edited and the table written again: each row's own definition
// words (borders, cell widths) as written, and the pieces of its cells.
struct TableCell {
  // The cell's text, a paragraph end between two of its paragraphs.
  std::vector<Piece> pieces;
  ParaFormat para;  // of its last paragraph
  CharFormat end;   // the format in force at its end
};
struct TableRow {
  std::string definition;  // "\trowd ... \cellxN" as written; empty when the row takes the one before
  std::vector<TableCell> cells;
};
// The rows of a raw table piece. Paragraph formats inside the table carry
// the word "\intbl" among their extra words, as a table's paragraphs are
// written. Empty for a raw piece that is no table, for nested tables and
// for a table whose last row has no end: those stay whole.
std::vector<TableRow> tableRows(const TableHost& host, const Piece& raw);
std::vector<TableRow> tableRows(const Document& doc, const Piece& raw);
// The word a paragraph inside a table carries.
inline constexpr std::string_view kInTable = "\\intbl";

struct DocumentStartState;

// A document read on from a beginning read once (DocumentStart::readOn):
// what read(beginning + rest) gives, held as the beginning's document and
// what the rest added to it, so the beginning is neither read nor copied
// again.
class ContinuedDocument {
 public:
  // The font of a number and the colour of a colour table index in the
  // whole document.
  const Font* font(int number) const;
  std::optional<Color> color(int index) const;
  // The pieces of the beginning; the rest's pieces follow them. A run of
  // text may be split in two where the rest begins.
  const std::vector<Piece>& startPieces() const;
  // What the rest added: its pieces, fonts and head groups and words; the
  // code page, default font and last paragraph of the whole document.
  const Document& rest() const { return rest_; }
  // The whole document, as read(beginning + rest) gives it.
  Document whole() const;
  // plainText of the whole document.
  std::string plainText() const;
  // What tableText needs of the whole document.
  TableHost tableHost() const;

 private:
  friend class DocumentStart;
  std::shared_ptr<const DocumentStartState> start_;
  Document rest_;
  FontIndex restFonts_;
  bool colorsReplaced_ = false;  // the rest began a colour table of its own
};

// The beginning of a document (a project's head of font and colour tables)
// read once, so that each of many texts written after it is read on from
// where the beginning left the reader, in time that grows with that text
// alone. Copies share the one reading.
class DocumentStart {
 public:
  DocumentStart();  // an empty beginning
  explicit DocumentStart(std::string_view start);
  // What read(start + rest) gives.
  ContinuedDocument readOn(std::string_view rest) const;

 private:
  std::shared_ptr<const DocumentStartState> state_;
};

// Largest RTF file the program reads (a project of 1,500 questions with
// pictures stays well below it).
inline constexpr std::size_t kMaxRtfFileSize = 64u * 1024u * 1024u;

}  // namespace velmora::rtf
