// The bracket tags of a classic RTF project and the helpers that cut the
// project apart: tags are typed as plain text into the RTF document, each
// enclosing its content between two copies of itself. Some helpers work on
// the RTF as written, some on its plain text, as the editor window, the
// builder and the question editor need.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/testfiles/project_text.h"
#include "core/testfiles/section.h"

namespace velmora::edition51 {

// The editor's tag list: the nine project tags and "[PICT]", which is
// repaired like the others though nothing writes or reads it.
const std::vector<std::string>& ATAGTEST();

// Content between the tag's first two occurrences, trimmed; "" when there
// are not two. Mode 0 (testfiles::kPlainText) removes the CR LF pairs and
// the mark-up but, unlike the other edition, leaves "&nbsp;" as it is.
std::string contentBetweenTags(std::string_view tag, std::string_view text, int mode = testfiles::kKeepMarkup);
// EXTRTAGHTML: gives the text between a tag's first two occurrences.
std::string EXTRTAGHTML(std::string_view tag, std::string_view text, int mode = testfiles::kKeepMarkup);

// The RTF with every "fcharset0" made `charsetRtf`, so that text written
// with the default charset reads as Cyrillic: the first step of every read
// of a classic or older project and of a protocol template.
std::string withProjectCharset(std::string_view rtf, std::string_view charsetRtf = "fcharset204");

// Repairs tags that RTF codes broke apart ("[HEA" bold "DER]"): first every
// "fcharset0" becomes `charsetRtf`, so text written with the default
// charset reads as Cyrillic; then each bracketed span is reduced to the
// characters that occur in the tags and, when that spells a tag, every copy
// of the span becomes the tag.
std::string repairRtfTags(std::string_view rtf, const std::vector<std::string>& tags = ATAGTEST(),
                          std::string_view charsetRtf = "fcharset204");
// CLEARTAG: repairs tags that RTF codes broke apart.
std::string CLEARTAG(std::string_view rtf, const std::vector<std::string>& tags = ATAGTEST(),
                     std::string_view charsetRtf = "fcharset204");

// The plain text a rich-edit box shows for an RTF text or a fragment cut
// from one ("}" is added to close it).
std::string rtfPlainText(std::string_view rtf);
// RTFTOTXT: gives the plain text of an RTF text.
std::string RTFTOTXT(std::string_view rtf);

// Mode of textBetweenBracketTags: on the text as given, or on its plain text.
inline constexpr int kRtfAsIs = 0;
inline constexpr int kRtfPlain = 1;
// Content between the first two occurrences of "[" + tag + "]", trimmed;
// "" when there are fewer.
std::string textBetweenBracketTags(std::string_view tag, std::string_view text, int mode = kRtfAsIs);
// EXTRTAGRTF: gives the content between a bracketed tag's first two occurrences.
std::string EXTRTAGRTF(std::string_view tag, std::string_view text, int mode = kRtfAsIs);

// Question n (from 1) of a project text: between its (2n-1)-th and 2n-th
// "[QUE]", trimmed; "" when either is missing.
std::string projectQuestionText(std::string_view text, long n);
// EXTRQUERTF: gives question n of a project text.
std::string EXTRQUERTF(std::string_view text, long n);

// The section rows of a project text: each non-empty line of the plain
// "[SECTION]" block. A line with exactly four ":" reads number:name:total:
// pick:minutes (a run of ":" is one separator, numbers read leniently, the
// name keeps its blanks); any other line gives a row with number 0 named
// `sectionWord` + " -> Error", which the builder reports.
std::vector<testfiles::CountedSection> readSectionRows(std::string_view text, std::string_view sectionWord);
// The same from the text's plain "[SECTION]" block.
std::vector<testfiles::CountedSection> sectionRowsOfBlock(std::string_view block, std::string_view sectionWord);
// SECTIONTOARRAY: reads the section rows of a project text.
std::vector<testfiles::CountedSection> SECTIONTOARRAY(std::string_view text, std::string_view sectionWord);

}  // namespace velmora::edition51
