/*
 * Cuts apart and rebuilds project texts in which a bracket tag encloses its content between two
 * copies of itself. Searches are exact and case-sensitive, and mostly only a tag's first pair
 * counts; questions instead pair up successive "[QUE]" tags. plainText, built on removeMarkup, is
 * the shared cleaner: textBetweenTags uses it in plain mode, and repairTags hands it to
 * repairBrokenTags to recognise tags broken up by formatting mark-up. Each capitalised function is
 * a thin alias of the function beside it.
 */
#include "core/testfiles/project_text.h"

#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/testfiles/test_format.h"

namespace velmora::testfiles {

using namespace velmora::text::literals;

const std::vector<std::string>& ATAGTEST() {
  // Built once on the first call and shared afterwards; it is the default tag list of repairTags.
  static const std::vector<std::string> tags = {
      std::string(TAG_HEADER), std::string(TAG_DESCR), std::string(TAG_SECTION),
      std::string(TAG_RESULT), std::string(TAG_QUE),   std::string(TAG_DETAIL),
      std::string(TAG_WAVE),   std::string(TAG_PLAN),  std::string(TAG_HINT)};
  return tags;
}

std::string_view CSTYLE() {
  return "<style type=\"text/css\">\r\n"
         ".navhint  {cursor:pointer;  LINE-HEIGHT: 15px;  BACKGROUND-COLOR: tan; } \r\n"
         ".navhint_ {cursor:pointer;  LINE-HEIGHT: 15px;  BACKGROUND-COLOR: red; } \r\n"
         "STYLEHINT \r\n"
         "</style></head>\r\n";
}

std::string removeMarkup(std::string_view s) {
  std::string out(s);
  std::size_t from = 0;
  for (;;) {
    std::size_t lt = out.find('<', from);
    if (lt == std::string::npos) break;
    std::size_t gt = out.find('>', lt);
    if (gt == std::string::npos) break;  // no ">" after any later "<" either
    // Nothing before `lt` holds a "<", so no occurrence of the span starts
    // there: removing from `lt` on removes every occurrence.
    std::string span = out.substr(lt, gt - lt + 1);
    out = out.substr(0, lt) + text::replaceAll(std::string_view(out).substr(lt), span, "");
    // Searching resumes at `lt` because removal moved later text into that position. Example:
    // "a<b>c<b>d<i>" loses both "<b>" in one round, giving "acd<i>", then "<i>" in the next,
    // giving "acd".
    from = lt;
  }
  return out;
}

std::string plainText(std::string_view s) {
  std::string t = text::replaceAll(s, "&nbsp;", " ");
  t = text::replaceAll(t, "\r\n", "");
  return text::trim(removeMarkup(t));
}

std::string textBetweenTags(std::string_view tag, std::string_view text, int mode) {
  // An empty tag would be found at every position, so it is refused up front.
  if (tag.empty()) return "";
  std::size_t open = text.find(tag);
  if (open == std::string_view::npos) return "";
  std::size_t start = open + tag.size();
  std::size_t close = text.find(tag, start);
  if (close == std::string_view::npos) return "";
  std::string content = text::trim(text.substr(start, close - start));
  // Any mode other than kPlainText keeps the mark-up.
  return mode == kPlainText ? plainText(content) : content;
}

// EXTRTAGHTML: gives the text between a tag's first two occurrences.
std::string EXTRTAGHTML(std::string_view tag, std::string_view text, int mode) {
  return textBetweenTags(tag, text, mode);
}

std::string_view bracketMismatchMessage() { return "Несоответствие количества [ ]"_w; }

TagRepair repairTags(std::string_view original, const std::vector<std::string>& tags) {
  std::size_t opens = 0, closes = 0;
  for (char c : original) {
    opens += c == '[';
    closes += c == ']';
  }
  // On a mismatch the text is left untouched and ok is false, since the span walk pairs each "["
  // with the next "]".
  if (opens != closes) return {false, "ERROR\r\n" + std::string(bracketMismatchMessage())};

  // Example: "[<b>QUE</b>]" is no tag, but plainText turns it into "[QUE]", so every copy of that
  // span becomes "[QUE]".
  return {true, repairBrokenTags(std::string(original), tags, [](std::string_view span) { return plainText(span); })};
}

// CLEARTAGHTML: repairs tags split by formatting mark-up.
TagRepair CLEARTAGHTML(std::string_view original, const std::vector<std::string>& tags) {
  return repairTags(original, tags);
}

std::string repairBrokenTags(std::string text, const std::vector<std::string>& tags,
                             const std::function<std::string(std::string_view span)>& clean) {
  std::size_t pos = 0;
  for (;;) {
    std::size_t lb = text.find('[', pos);
    if (lb == std::string::npos) break;
    std::size_t rb = text.find(']', lb);
    if (rb == std::string::npos) break;
    std::string span = text.substr(lb, rb - lb + 1);
    pos = rb + 1;
    bool isTag = false;
    for (const auto& t : tags) isTag = isTag || span == t;
    if (isTag) continue;
    std::string cleaned = clean(span);
    for (const auto& t : tags) {
      if (cleaned != t) continue;
      // The span holds one "]", at its end, so no occurrence of it straddles
      // `lb`: the text before and the text from `lb` are repaired apart.
      std::string before = text::replaceAll(std::string_view(text).substr(0, lb), span, t);
      std::string after = text::replaceAll(std::string_view(text).substr(lb), span, t);
      // The span at `lb` has become the tag, which now starts at before.size(), so the walk
      // resumes right after it.
      pos = before.size() + t.size();
      text = before + after;
      break;
    }
  }
  return text;
}

std::string withoutMediaBlocks(std::string_view question) {
  std::string text(question);
  for (std::string_view tag : {TAG_DETAIL, TAG_PLAN, TAG_WAVE}) {
    std::size_t first = text.find(tag);
    // A tag with fewer than two occurrences is skipped, and its lone copy stays.
    if (first == std::string::npos) continue;
    std::size_t second = text.find(tag, first + tag.size());
    if (second == std::string::npos) continue;
    std::string pair = text.substr(first, second + tag.size() - first);
    // Only the first pair of each tag is located, but every identical copy of that pair's text is
    // removed. Because the order is DETAIL, PLAN, WAVE, a later tag nested inside an earlier pair
    // goes with it.
    text = text::replaceAll(text, pair, "");
  }
  return text;
}

// DELTAGQUE: removes the detail, plan and sound blocks from a question.
std::string DELTAGQUE(std::string_view question) { return withoutMediaBlocks(question); }

std::size_t countQueTags(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t p = text.find(TAG_QUE); p != std::string_view::npos;
       p = text.find(TAG_QUE, p + TAG_QUE.size()))
    ++n;
  return n;
}

namespace {
// Positions of the (2n-1)-th and 2n-th "[QUE]"; false when there are fewer.
bool questionBounds(std::string_view text, long n, std::size_t& open, std::size_t& close) {
  // Question n lies between occurrences 2n-1 and 2n. Example: n = 2 walks p to the third "[QUE]"
  // and takes the fourth as close. An n below 1, or too few tags, gives false.
  if (n < 1) return false;
  long want = 2 * n - 1;
  std::size_t p = text.find(TAG_QUE);
  for (long i = 1; i < want && p != std::string_view::npos; ++i)
    p = text.find(TAG_QUE, p + TAG_QUE.size());
  if (p == std::string_view::npos) return false;
  std::size_t q = text.find(TAG_QUE, p + TAG_QUE.size());
  if (q == std::string_view::npos) return false;
  open = p;
  close = q;
  return true;
}
}  // namespace

std::string questionBody(std::string_view text, long n) {
  std::size_t open, close;
  if (!questionBounds(text, n, open, close)) return "";
  std::size_t start = open + TAG_QUE.size();
  return text::trim(text.substr(start, close - start));
}

// EXTRQUEHTML: gives question n without its tags.
std::string EXTRQUEHTML(std::string_view text, long n) { return questionBody(text, n); }

std::string questionWithTags(std::string_view text, long n) {
  std::size_t open, close;
  if (!questionBounds(text, n, open, close)) return "";
  // The slice runs to the end of the closing tag, so both tags are kept.
  return std::string(text.substr(open, close + TAG_QUE.size() - open));
}

// TEXTQUENUMBER: gives question n with its tags.
std::string TEXTQUENUMBER(std::string_view text, long n) { return questionWithTags(text, n); }

std::string withHintBlock(std::string_view question) {
  std::string text(question);
  std::size_t open = text.find(TAG_HINT);
  if (open != std::string::npos) {
    std::size_t start = open + TAG_HINT.size();
    std::size_t close = text.find(TAG_HINT, start);
    if (close != std::string::npos) {
      std::string inner = text.substr(start, close - start);
      std::string hint = text::trim(inner);
      // A hint of blanks only is left as it is, though its tags are still removed below.
      if (!hint.empty()) {
        // Only the hint inside its own pair becomes the block; the same words
        // elsewhere in the question stay as they are.
        std::size_t at = start + inner.find(hint);
        text.replace(at, hint.size(), hintBlock(Edition::v61, hint));
      }
    }
  }
  // This removes every "[HINT]", including those of later pairs, whose hints stay as plain text.
  return text::replaceAll(text, TAG_HINT, "");
}

// TRANSHINT: turns the question's hint into the hint block.
std::string TRANSHINT(std::string_view question) { return withHintBlock(question); }

std::vector<std::string> pictureSources(std::string_view text) {
  static constexpr std::size_t kTagLimit = 1001;
  std::vector<std::string> out;
  // The search is case-sensitive, so "<img" is not found; each search resumes four characters on,
  // past the "<IMG" just found.
  for (std::size_t p = text.find("<IMG"); p != std::string_view::npos; p = text.find("<IMG", p + 4)) {
    // At most 1001 characters are examined per tag, cut at the first ">", so a src beyond either
    // limit is missed.
    std::string_view tag = text.substr(p, kTagLimit);
    std::size_t gt = tag.find('>');
    if (gt != std::string_view::npos) tag = tag.substr(0, gt);
    std::size_t src = tag.find("src=");
    if (src == std::string_view::npos) continue;
    std::size_t quote = src + 4;
    // Only a double-quoted value directly after "src=" counts. Example: <IMG src="a.png"> gives
    // a.png, while src='a.png' gives nothing.
    if (quote >= tag.size() || tag[quote] != '"') continue;
    std::size_t end = tag.find('"', quote + 1);
    if (end == std::string_view::npos) continue;
    out.emplace_back(tag.substr(quote + 1, end - quote - 1));
  }
  return out;
}

// QUEPICT: lists the pictures the text shows.
std::vector<std::string> QUEPICT(std::string_view text) { return pictureSources(text); }

}  // namespace velmora::testfiles
