// Which control words the reader keeps as what: destinations kept whole,
// words of the document head, paragraph words the model does not hold, and
// words that carry nothing the program uses.
#pragma once
#include <string_view>

namespace velmora::rtf::words {

// Destinations read as a whole raw group: pictures, objects, shapes, headers
// and footers, and the tables of the document head other than fonts and colours.
bool isKeptDestination(std::string_view word);
// Of the kept destinations, those that belong in the text where they stand
// even at the start of the document (a picture, a header...).
bool isBodyDestination(std::string_view word);
// Page, section and document settings.
bool isDocumentWord(std::string_view word);
// Paragraph words the model holds (\pard, alignment, indents, spacing).
bool isParagraphWord(std::string_view word);
// Paragraph words kept in ParaFormat::extra.
bool isParagraphExtra(std::string_view word);
// Language, script and revision marks: dropped.
bool isNoise(std::string_view word);
// Words that stand for a position in the text which the model keeps as raw
// RTF (\page, \sect, \cell outside a table...).
bool isPositionWord(std::string_view word);
// An underline kind that switches underlining on (\ul, \uldb, \ulwave...).
bool isUnderline(std::string_view word);
// The code point of a special-character word (\emdash, \bullet...), or 0.
char32_t specialCharacter(std::string_view word);

}  // namespace velmora::rtf::words
