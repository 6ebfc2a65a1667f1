#include "edition51/protocols/protocol_text.h"

#include <utility>
#include <vector>

#include "edition51/testfiles/project_tags.h"
#include "edition51/testfiles/symbol_tables.h"
#include "platform/rtf/lexer.h"
#include "platform/sys/files.h"
#include "platform/text/cp1251.h"
#include "platform/text/strings.h"
#include "core/results/rtf_template.h"

namespace velmora::edition51 {

namespace {

// The converter's style classes run from 1 to this number.
constexpr int kStyleClasses = 200;
// Answers shown in a row: the first characters of the stored answers.
constexpr std::size_t kGivenShown = 30;

// Removes every occurrence of the stretch from the first "img" to the
// first "src=" after it, until no such pair is left: picture tags lose
// their head and the picture's file reference stays.
std::string withoutPictureHeads(std::string page) {
  for (;;) {
    const std::size_t img = page.find("img");
    if (img == std::string::npos) return page;
    const std::size_t src = page.find("src=", img);
    if (src == std::string::npos) return page;
    page = text::replaceAll(page, page.substr(img, src + 4 - img), "");
  }
}

// A page of a test built by the HTML editor: every tag ("<" and a letter,
// or "</" and a letter, up to the next ">") is removed whatever its letter
// case, so the protocol shows the question's words and not its mark-up.
// Sub- and superscripts stay as the marks made RTF later: "<sub>", "<sup>",
// and "</sup></sub>" for the end of either; a line break and the end of a
// paragraph become a line end.
std::string withoutHtmlTags(std::string_view page) {
  std::string out;
  out.reserve(page.size());
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  std::size_t next = 0;  // the first ">" at or after the last search, kept so the walk stays linear
  for (std::size_t i = 0; i < page.size();) {
    const std::size_t name = i + 1 + (i + 1 < page.size() && page[i + 1] == '/');
    const bool opens = page[i] == '<' && name < page.size() && letter(page[name]);
    if (opens && next != std::string_view::npos && next < name) next = page.find('>', name);
    const std::size_t close = opens ? next : std::string_view::npos;
    if (close == std::string_view::npos) {
      out += page[i++];
      continue;
    }
    const std::string tag = text::lower(page.substr(i, close + 1 - i));
    if (tag == "<sub>" || tag == "<sup>") out += tag;
    if (tag == "</sub>" || tag == "</sup>") out += "</sup></sub>";
    // a line break or a paragraph's end keeps the words of two lines apart
    if (tag == "<br>" || tag == "</p>") out += '\r';
    i = close + 1;
  }
  return out;
}

// Removes the opening tags of the converter's style spans,
// <span class="fntK"> for K from 1 to 200 written in plain decimal.
std::string withoutStyleSpans(std::string_view page) {
  static constexpr std::string_view kOpen = "<span class=\"fnt";
  std::string out;
  out.reserve(page.size());
  std::size_t from = 0;
  for (std::size_t at = page.find(kOpen); at != std::string_view::npos; at = page.find(kOpen, at + 1)) {
    std::size_t end = at + kOpen.size();
    int k = 0;
    while (end < page.size() && page[end] >= '0' && page[end] <= '9' && k <= kStyleClasses)
      k = k * 10 + (page[end++] - '0');
    const bool plainDecimal = end > at + kOpen.size() && page[at + kOpen.size()] != '0';
    if (!plainDecimal || k > kStyleClasses || page.substr(end, 2) != "\">") continue;
    out.append(page.substr(from, at - from));
    from = end + 2;
    at = from - 1;
  }
  out.append(page.substr(from));
  return out;
}

std::string collapseBlanks(std::string s) {
  while (s.find("  ") != std::string::npos) s = text::replaceAll(s, "  ", " ");
  return s;
}

// How the page's own characters are written: escaped for an RTF document,
// or as they are, for a text kept in a table.
enum class PageBytes { Escaped, AsTheyAre };

// The RTF that takes the place of mark-up left in the page, and of the
// HTML texts of Symbol characters, with each symbol's code written as the
// page's characters are.
std::vector<results::NamedValue> makePageCodes(PageBytes bytes) {
  std::vector<results::NamedValue> c = {
      {"**", " \\par "}, {"<sub>", "\\sub "}, {"<sup>", "\\super "}, {"</sup></sub>", "\\nosupersub "}};
  for (const SymbolRow& row : ASYMB()) {
    // The symbol's code, then a blank that ends the font word, so a digit
    // after the symbol is not read as part of the font number.
    const std::string code(1, static_cast<char>(row.code));
    c.emplace_back(std::string(row.html), "\\f" + std::to_string(kSymbolFontNumber) +
                                              (bytes == PageBytes::Escaped ? results::rtfEscape(code) : code) + "\\f1 ");
  }
  return c;
}
const std::vector<results::NamedValue>& pageCodes(PageBytes bytes) {
  static const std::vector<results::NamedValue> escaped = makePageCodes(PageBytes::Escaped);
  static const std::vector<results::NamedValue> asTheyAre = makePageCodes(PageBytes::AsTheyAre);
  return bytes == PageBytes::Escaped ? escaped : asTheyAre;
}

// The page as QUETOTXT makes it: mark-up and symbols become RTF, in one pass
// so that no RTF put in is searched again; the rest is escaped for an RTF
// document, or left as it is but for control characters.
std::string pageText(std::string_view pageHtml, bool htmlEditorTest, PageBytes bytes) {
  std::string page(pageHtml.substr(0, pageHtml.find("<div")));  // the hint block follows
  page = withoutStyleSpans(text::replaceAll(page, "</span>", ""));
  // a page of the HTML editor ends its last paragraph with a line end that
  // marks no line of text
  page = htmlEditorTest ? text::trimAll(withoutHtmlTags(page)) : withoutPictureHeads(std::move(page));
  page = text::trim(page);
  page = text::replaceAll(page, "\r", "**");
  // One pass: two line ends in a row make one mark, four make two.
  page = text::replaceAll(page, "****", "**");
  page = collapseBlanks(std::move(page));
  if (bytes == PageBytes::Escaped) return results::fillPlaceholders(page, pageCodes(bytes), true);
  std::erase_if(page, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  return results::fillPlaceholders(page, pageCodes(bytes), false);
}

std::string questionPageOf(std::string_view testContent, int questionNumber) {
  return contentBetweenTags("[QUE" + std::to_string(questionNumber) + "]", testContent, testfiles::kKeepMarkup);
}

}  // namespace

sys::Status loadProtocolTemplate(const std::filesystem::path& templateFile, std::string_view charsetRtf,
                                 std::string& text) {
  text.clear();
  std::string data;
  if (sys::Status read = sys::disk::readWholeFile(templateFile.string(), results::kMostProtocolBytes, data); !read) {
    read.text = "not a readable file";
    return read;
  }
  if (!data.empty() && data.back() == '\x1A') data.pop_back();
  text = repairRtfTags(data, results::protocolPlaceholders(), charsetRtf);
  return sys::Status::success();
}

std::string withSymbolFont(std::string_view rtf) {
  const std::size_t table = rtf.find("{\\fonttbl");
  if (table == std::string_view::npos) return std::string(rtf);
  rtf::Lexer lex(rtf);
  bool closed = false;
  const std::size_t end = lex.groupEnd(table, &closed);
  if (!closed) return std::string(rtf);
  std::string out(rtf);
  out.insert(end - 1, "{\\f" + std::to_string(kSymbolFontNumber) + "\\fnil\\fprq2\\fcharset2 Symbol;}");
  return out;
}

std::string questionPageToRtf(std::string_view pageHtml, bool foreignTest, bool htmlEditorTest) {
  if (foreignTest) return "";
  return pageText(pageHtml, htmlEditorTest, PageBytes::Escaped);
}

std::string questionRtfOf(std::string_view testContent, int questionNumber, bool foreignTest, bool htmlEditorTest) {
  if (foreignTest) return "";
  return questionPageToRtf(questionPageOf(testContent, questionNumber), false, htmlEditorTest);
}

std::string questionTextOf(std::string_view testContent, int questionNumber, bool foreignTest, bool htmlEditorTest) {
  if (foreignTest) return "";
  return pageText(questionPageOf(testContent, questionNumber), htmlEditorTest, PageBytes::AsTheyAre);
}

results::ProtocolForm protocolForm51(const InterfaceTexts& texts, const frame::CoreTexts& words,
                                     std::string testContent, bool foreignTest, bool htmlEditorTest) {
  results::ProtocolForm form;
  form.texts = &words;
  form.words = results::protocolWords(words);
  results::ProtocolWords& w = form.words;
  w.rowNumberWidth = 4;
  w.questionNumberWidth = 4;
  w.attemptsWidth = 1;
  w.secondsWidth = 4;
  w.givenWidth = kGivenShown;
  w.bracketed = true;
  w.paragraphRows = true;
  w.cutMarkers = true;
  w.questionRtf = [content = std::move(testContent), foreignTest, htmlEditorTest](const results::QuestionRow& q) {
    return questionRtfOf(content, q.num, foreignTest, htmlEditorTest);
  };
  form.repair = [charset = texts.charsetRtf, unusable = texts.at(ProtocolText::NotAProtocol)](
                    const std::filesystem::path& file, std::string& text) {
    sys::Status loaded = loadProtocolTemplate(file, charset, text);
    if (loaded) text = withSymbolFont(text);
    else loaded.text = unusable;
    return loaded;
  };
  return form;
}

sys::Status CREATEFORMPROT(const std::filesystem::path& templateFile, std::string_view charsetRtf,
                           std::string& text) {
  return loadProtocolTemplate(templateFile, charsetRtf, text);
}

std::string FONTSYMB(std::string_view rtf) { return withSymbolFont(rtf); }

std::string QUETOTXT(std::string_view pageHtml, bool foreignTest, bool htmlEditorTest) {
  return questionPageToRtf(pageHtml, foreignTest, htmlEditorTest);
}

}  // namespace velmora::edition51
