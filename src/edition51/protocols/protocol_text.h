// The text operations of the classic edition's protocols: its reading of a
// template, the Symbol font it adds to a template's font table, and a
// question page turned into RTF for a protocol row.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "edition51/frame/text_tables.h"
#include "core/results/protocol.h"
#include "platform/sys/status.h"

namespace velmora::edition51 {

// Font number under which protocols show characters of the Symbol font.
inline constexpr int kSymbolFontNumber = 111;

// Reads a template whole (a final 0x1A dropped; only a regular file of at
// most results::kMostProtocolBytes, never a device or FIFO behind a link)
// and repairs it with repairRtfTags and the 29 placeholders, which keep their
// brackets; "fcharset0" becomes `charsetRtf`. When the file can't be read
// the status carries the read's cause and errno, and `text` is left empty.
sys::Status loadProtocolTemplate(const std::filesystem::path& templateFile, std::string_view charsetRtf,
                                 std::string& text);
// CREATEFORMPROT: reads a protocol template and repairs its placeholders.
sys::Status CREATEFORMPROT(const std::filesystem::path& templateFile, std::string_view charsetRtf,
                           std::string& text);

// The RTF text with the Symbol font added to its font table as font 111;
// a text without a font table is given back unchanged.
std::string withSymbolFont(std::string_view rtf);
// FONTSYMB: adds the Symbol font to an RTF text's font table.
std::string FONTSYMB(std::string_view rtf);

// A question page (HTML) as RTF text for a protocol cell: style spans and
// picture tags taken out, line ends made paragraph marks, sub- and
// superscripts kept, Symbol characters shown in font 111; the page's own
// text RTF-escaped. "" for a test made by another program (`foreignTest`).
// The page of a test built by the HTML editor (`htmlEditorTest`) loses
// every tag, whatever its letter case.
std::string questionPageToRtf(std::string_view pageHtml, bool foreignTest, bool htmlEditorTest = false);
// QUETOTXT: turns a question page into RTF for a protocol row.
std::string QUETOTXT(std::string_view pageHtml, bool foreignTest, bool htmlEditorTest = false);
// The page of question `questionNumber` of a test's content (between its two
// "[QUE" + number + "]" markers) as RTF, by questionPageToRtf: the question
// text of a protocol row and of an answer row of the results.
std::string questionRtfOf(std::string_view testContent, int questionNumber, bool foreignTest,
                          bool htmlEditorTest = false);
// The same question text as an answer row of the results keeps it: the
// page's own characters are left as they are (windows-1251, no escapes),
// only control characters dropped, so the text takes its own room in the
// table's field; escaping is for the protocol documents alone.
std::string questionTextOf(std::string_view testContent, int questionNumber, bool foreignTest,
                           bool htmlEditorTest = false);

// How the classic edition fills the shared templates: its words and
// messages from `words` (its catalogue of the interface texts, which must
// outlive the form), its row widths, names kept in brackets, and the question
// text of each row taken from the test content (`testContent`, holding each
// question between two "[QUE" + number + "]" markers) through questionRtfOf.
results::ProtocolForm protocolForm51(const InterfaceTexts& texts, const frame::CoreTexts& words,
                                     std::string testContent, bool foreignTest, bool htmlEditorTest = false);

}  // namespace velmora::edition51
