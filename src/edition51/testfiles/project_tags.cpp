/*
 * Gives the tag list and the helpers that cut a project text apart by its bracket tags, most of
 * them wrapping the shared testfiles functions with this edition's choices. Tag search runs either
 * on the RTF as written or on the plain text that rtfPlainText makes of it, chosen by the mode
 * argument. repairRtfTags first swaps the charset, then rebuilds broken tags through an alphabet
 * filter. readSectionRows takes the plain "[SECTION]" block and hands it to sectionRowsOfBlock,
 * which parses it one line at a time. The upper-case functions at the end only forward to the
 * named helpers.
 */
#include "edition51/testfiles/project_tags.h"

#include <algorithm>

#include "platform/rtf/reader.h"
#include "platform/text/strings.h"

namespace velmora::edition51 {

const std::vector<std::string>& ATAGTEST() {
  // Built once, on first call, and shared by every caller after that.
  static const std::vector<std::string> tags = [] {
    std::vector<std::string> t = testfiles::ATAGTEST();
    t.emplace_back("[PICT]");
    return t;
  }();
  return tags;
}

std::string contentBetweenTags(std::string_view tag, std::string_view text, int mode) {
  const std::string content = testfiles::textBetweenTags(tag, text, testfiles::kKeepMarkup);
  // Any other mode returns the content with its mark-up as found.
  if (mode != testfiles::kPlainText) return content;
  // CR LF pairs go before the mark-up, so a tag split across a line end is removed whole.
  return text::trim(testfiles::removeMarkup(text::replaceAll(content, "\r\n", "")));
}

std::string withProjectCharset(std::string_view rtf, std::string_view charsetRtf) {
  return text::replaceAll(rtf, "fcharset0", charsetRtf);
}

std::string repairRtfTags(std::string_view rtf, const std::vector<std::string>& tags, std::string_view charsetRtf) {
  std::string alphabet;
  // Each character that occurs in any tag, kept once.
  for (const std::string& t : tags)
    for (char c : t)
      if (alphabet.find(c) == std::string::npos) alphabet += c;
  // RTF control words, digits, braces and blanks drop out: tags are capitals and brackets.
  const auto keepAlphabet = [&alphabet](std::string_view span) {
    std::string kept;
    for (char c : span)
      if (alphabet.find(c) != std::string::npos) kept += c;
    return kept;
  };
  // The charset swap runs first, so spans are matched in the text that is returned.
  return testfiles::repairBrokenTags(withProjectCharset(rtf, charsetRtf), tags, keepAlphabet);
}

std::string rtfPlainText(std::string_view rtf) {
  std::string closed(rtf);
  // The closing brace lets a fragment cut from a document read as a closed group.
  closed += '}';
  return rtf::plainText(rtf::read(closed));
}

std::string textBetweenBracketTags(std::string_view tag, std::string_view text, int mode) {
  const std::string bracketed = "[" + std::string(tag) + "]";
  // Only kRtfPlain converts first; every other mode searches the raw text.
  if (mode == kRtfPlain) return testfiles::textBetweenTags(bracketed, rtfPlainText(text), testfiles::kKeepMarkup);
  return testfiles::textBetweenTags(bracketed, text, testfiles::kKeepMarkup);
}

std::string projectQuestionText(std::string_view text, long n) { return testfiles::questionBody(text, n); }

std::vector<testfiles::CountedSection> readSectionRows(std::string_view text, std::string_view sectionWord) {
  return sectionRowsOfBlock(textBetweenBracketTags("SECTION", text, kRtfPlain), sectionWord);
}

std::vector<testfiles::CountedSection> sectionRowsOfBlock(std::string_view block, std::string_view sectionWord) {
  std::vector<testfiles::CountedSection> rows;
  std::size_t from = 0;
  // Using <= lets the last line, which has no line end, be read. A CR LF pair yields an empty line
  // between its two characters, which is skipped.
  while (from <= block.size()) {
    std::size_t end = block.find_first_of("\r\n", from);
    if (end == std::string::npos) end = block.size();
    const std::string_view line = std::string_view(block).substr(from, end - from);
    from = end + 1;
    if (line.empty()) continue;
    testfiles::CountedSection row;
    if (std::count(line.begin(), line.end(), ':') == 4) {
      const auto number = [&line](std::size_t k) {
        const double v = text::toNumber(text::tokenAt(line, k, ":"));
        // The clamp keeps the cast defined: "99999999999" becomes 1e9.
        return static_cast<int>(std::clamp(v, -1e9, 1e9));  // a run of digits can't overflow the count
      };
      // Only the Section part of the row is assigned, from the five colon-separated fields, the
      // second being the name; any other member keeps its default.
      static_cast<testfiles::Section&>(row) = {number(1), text::tokenAt(line, 2, ":"), number(3), number(4), number(5)};
    } else {
      // The row's numbers keep their defaults; only the name marks the error.
      row.name = std::string(sectionWord) + " -> Error";
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string EXTRTAGHTML(std::string_view tag, std::string_view text, int mode) {
  return contentBetweenTags(tag, text, mode);
}

std::string CLEARTAG(std::string_view rtf, const std::vector<std::string>& tags, std::string_view charsetRtf) {
  return repairRtfTags(rtf, tags, charsetRtf);
}

std::string RTFTOTXT(std::string_view rtf) { return rtfPlainText(rtf); }

std::string EXTRTAGRTF(std::string_view tag, std::string_view text, int mode) {
  return textBetweenBracketTags(tag, text, mode);
}

std::string EXTRQUERTF(std::string_view text, long n) { return projectQuestionText(text, n); }

std::vector<testfiles::CountedSection> SECTIONTOARRAY(std::string_view text, std::string_view sectionWord) {
  return readSectionRows(text, sectionWord);
}

}  // namespace velmora::edition51
