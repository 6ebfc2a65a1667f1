// A rich-text document as a flat list of pieces: runs of text with their
// character format, single characters the code page lacks, line breaks,
// paragraph ends with their paragraph format, and stretches of RTF that the
// reader does not take apart (pictures, objects, tables, unknown groups),
// kept as written so the writer puts them back unchanged.
//
// Text is windows-1251 bytes. In a run of a symbol font (font table charset
// 2) the bytes are the font's own character codes, not windows-1251.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora::rtf {

// Font table charsets the program meets.
inline constexpr int kCharsetAnsi = 0;
inline constexpr int kCharsetDefault = 1;
inline constexpr int kCharsetSymbol = 2;
inline constexpr int kCharsetCyrillic = 204;

struct Font {
  int number = 0;
  std::string family;  // "fswiss", "froman", "fnil"... without the backslash; empty when not given
  int charset = -1;    // \fcharset, -1 when not given
  int pitch = -1;      // \fprq, -1 when not given
  std::string extra;   // other parts of the entry (panose, alternative name...), as written
  std::string name;    // face name, without the closing ';'
  bool operator==(const Font&) const = default;
};

struct Color {
  bool automatic = false;  // the empty entry: the reader's own text colour
  std::uint8_t red = 0, green = 0, blue = 0;
  // red + 256 * green + 65536 * blue; automatic reads as black.
  std::uint32_t number() const { return automatic ? 0u : red + 256u * green + 65536u * blue; }
  bool operator==(const Color&) const = default;
};

enum class Script : std::uint8_t { None, Super, Sub };

struct CharFormat {
  int font = 0;            // font number (\f)
  int halfPoints = 24;     // size (\fs)
  int color = 0;           // colour table index (\cf); 0 = automatic
  bool bold = false, italic = false, underline = false, strike = false;
  int offset = 0;          // vertical offset in half-points: \upN > 0, \dnN < 0
  Script script = Script::None;  // \super, \sub
  // Character control words the model does not hold (\v, \highlight3...),
  // each written once, in order, with its parameter.
  std::string extra;
  bool operator==(const CharFormat&) const = default;
};

enum class Align : std::uint8_t { Left, Center, Right, Justify };

struct ParaFormat {
  Align align = Align::Left;
  int leftIndent = 0, rightIndent = 0, firstIndent = 0;  // twips
  int spaceBefore = 0, spaceAfter = 0;                    // twips
  int lineSpacing = 0;  // \sl, 0 = single
  bool lineMultiple = false;  // \slmult1
  // Paragraph control words the model does not hold (tab stops, \keepn...).
  std::string extra;
  bool operator==(const ParaFormat&) const = default;
};

struct Piece {
  enum class Kind : std::uint8_t {
    Text,       // text: the characters, '\t' for a tab
    Unicode,    // code: one character outside the run's code page
    LineBreak,  // a line break inside the paragraph
    ParagraphEnd,  // para: the format of the paragraph it ends
    // text: RTF kept as read; group: it is one whole {...} group;
    // endsParagraph: the words end a paragraph (a table row's "\cell\row"),
    // and para is that paragraph's format
    Raw,
  };
  Kind kind = Kind::Text;
  CharFormat chars;
  std::string text;
  char32_t code = 0;
  ParaFormat para;
  bool group = false;
  bool endsParagraph = false;
  bool operator==(const Piece&) const = default;
};

struct Document {
  int codePage = 1251;   // \ansicpg
  int defaultFont = 0;   // \deff
  std::vector<Font> fonts;
  std::vector<Color> colors;  // index 0 is the first entry of the table
  // Groups of the document head other than the font and colour tables
  // (style sheet, information, list tables...), as read.
  std::vector<std::string> headGroups;
  // Document control words of the head (\deflang1049\viewkind4...), as read.
  std::string headWords;
  std::vector<Piece> pieces;
  ParaFormat lastPara;  // the format of a last paragraph that has no end

  const Font* font(int number) const;
  // The colour of a colour table index; nullopt for automatic or a missing entry.
  std::optional<Color> color(int index) const;
  bool isSymbolFont(int number) const;
};

// Positions of the fonts of a table by their number, the first entry of a
// number holding, found without walking the table: tables of many
// thousands of fonts are read and written in time that grows with their
// length, not its square.
class FontIndex {
 public:
  FontIndex() = default;
  explicit FontIndex(const std::vector<Font>& fonts);
  // Takes the font at `position` of its table; false, leaving the index as
  // it was, when an earlier font has its number.
  bool add(int number, std::size_t position);
  std::optional<std::size_t> find(int number) const;
  const Font* find(const std::vector<Font>& fonts, int number) const;

 private:
  // Numbers real tables use are small: those are kept in a plain list
  // (position + 1, 0 for none), others in a map.
  static constexpr int kListed = 1 << 16;
  std::vector<std::uint32_t> listed_;
  std::unordered_map<int, std::size_t> others_;
};

// The plain text of a document: runs as they are, a tab as '\t', a line
// break as CR, a paragraph end as CR LF, a missing character as '?'; raw
// stretches give nothing.
std::string plainText(const Document& doc);

}  // namespace velmora::rtf
