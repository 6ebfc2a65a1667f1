// The project text of edition 6.1: an HTML text in which bracket tags stand as
// plain text ("[HEADER]" ... "[HINT]"), each enclosing its content between two
// copies of itself. These helpers cut the text apart and put it together; the
// editor, project management, the builder and testing mode share them.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::testfiles {

// The nine project tags, in the editor's order.
inline constexpr std::string_view TAG_HEADER = "[HEADER]";
inline constexpr std::string_view TAG_DESCR = "[DESCR]";
inline constexpr std::string_view TAG_SECTION = "[SECTION]";
inline constexpr std::string_view TAG_RESULT = "[RESULT]";
inline constexpr std::string_view TAG_QUE = "[QUE]";
inline constexpr std::string_view TAG_DETAIL = "[DETAIL]";
inline constexpr std::string_view TAG_WAVE = "[WAVE]";
inline constexpr std::string_view TAG_PLAN = "[PLAN]";
inline constexpr std::string_view TAG_HINT = "[HINT]";
const std::vector<std::string>& ATAGTEST();

// The style block of pages, with the placeholder "STYLEHINT" where the hint
// block's rule goes (each piece ends with CR LF).
std::string_view CSTYLE();
inline constexpr std::string_view STYLEHINT = "STYLEHINT";

// Mode of EXTRTAGHTML: plain text (mark-up removed) or mark-up kept.
inline constexpr int kPlainText = 0;
inline constexpr int kKeepMarkup = 1;

// Mark-up removal: repeatedly take the first "<" and the first ">" after it
// and remove every occurrence of that span. A "<" with no ">" after it stays.
std::string removeMarkup(std::string_view s);

// "&nbsp;" to a blank, CR LF pairs removed, mark-up removed, trimmed.
std::string plainText(std::string_view s);

// Content between the tag's first two occurrences, trimmed; "" when there
// are not two. Mode 0 turns it into plain text.
std::string textBetweenTags(std::string_view tag, std::string_view text, int mode = kKeepMarkup);
// EXTRTAGHTML: gives the text between a tag's first two occurrences.
std::string EXTRTAGHTML(std::string_view tag, std::string_view text, int mode = kKeepMarkup);

// Result of the tag repair: the repaired text, or the error text when the
// numbers of "[" and "]" differ (then `ok` is false and nothing is changed).
struct TagRepair {
  bool ok = true;
  std::string text;
};
// The repair walk both editions share: from the start, each "[" with the
// first "]" after it is a span; a span that is no tag but whose `clean`
// copy is one becomes that tag wherever it occurs, and the walk goes on
// after the repaired tag; any other span is passed over.
std::string repairBrokenTags(std::string text, const std::vector<std::string>& tags,
                             const std::function<std::string(std::string_view span)>& clean);

// "Несоответствие количества [ ]": what the author is shown.
std::string_view bracketMismatchMessage();
// Repairs tags whose letters the editor wrapped in formatting mark-up.
TagRepair repairTags(std::string_view text, const std::vector<std::string>& tags = ATAGTEST());
// CLEARTAGHTML: repairs tags split by formatting mark-up.
TagRepair CLEARTAGHTML(std::string_view text, const std::vector<std::string>& tags = ATAGTEST());

// The text without its "[DETAIL]", "[PLAN]" and "[WAVE]" pairs and their content.
std::string withoutMediaBlocks(std::string_view question);
// DELTAGQUE: removes the detail, plan and sound blocks from a question.
std::string DELTAGQUE(std::string_view question);

// Number of "[QUE]" occurrences (not overlapping); questions = count / 2.
std::size_t countQueTags(std::string_view text);
// Question n (from 1) between its "[QUE]" tags, trimmed; "" when there is none.
std::string questionBody(std::string_view text, long n);
// EXTRQUEHTML: gives question n without its tags.
std::string EXTRQUEHTML(std::string_view text, long n);
// Question n with both of its "[QUE]" tags; "" when there is none.
std::string questionWithTags(std::string_view text, long n);
// TEXTQUENUMBER: gives question n with its tags.
std::string TEXTQUENUMBER(std::string_view text, long n);

// The question with the hint of its first "[HINT]" pair turned into the hint
// block and every "[HINT]" removed.
std::string withHintBlock(std::string_view question);
// TRANSHINT: turns the question's hint into the hint block.
std::string TRANSHINT(std::string_view question);

// The src values of the text's "<IMG" tags, in order, repeats kept; a tag
// without a quoted src gives nothing.
std::vector<std::string> pictureSources(std::string_view text);
// QUEPICT: lists the pictures the text shows.
std::vector<std::string> QUEPICT(std::string_view text);

}  // namespace velmora::testfiles
