#include "classic/testfiles/rtf_to_html.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "classic/testfiles/symbol_tables.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "testfiles/core/test_format.h"

namespace velmora::classic {

namespace {

// Every occurrence of `from`, left to right, in one pass over the text.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::size_t at = s.find(from);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(s.size());
  std::size_t done = 0;
  for (; at != std::string::npos; at = s.find(from, done)) {
    out.append(s, done, at - done);
    out += to;
    done = at + from.size();
  }
  out.append(s, done, std::string::npos);
  s = std::move(out);
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Marker texts that stand in the document's text where raised or lowered
// text begins and ends, until they become tags.
constexpr std::string_view kRaise = "^^^", kLower = "___", kBack = "+++";

// The words of raised and lowered text, and the marker each becomes before
// the text is read, in the order they are put in.
constexpr std::pair<std::string_view, std::string_view> kScriptMarks[] = {
    {"\\up8", kRaise}, {"\\dn8", kLower}, {"\\up0", kBack},
    {"\\super", kRaise}, {"\\sub", kLower}, {"\\nosupersub", kBack}};
constexpr std::size_t kLongestScriptWord = 11;  // "\\nosupersub"

void markScripts(std::string& rtf) {
  for (const auto& [word, mark] : kScriptMarks) replaceAll(rtf, word, mark);
}

// The countdown moves on every so many characters.
constexpr std::size_t kCountdownStep = 47;

// The document as the conversion walks it: its pieces, in one or two lists
// (a head read once and a part read after it), its fonts and colours, and
// what a table of it needs to be read as the text of its cells.
struct ReadText {
  const std::vector<rtf::Piece>& first;
  const std::vector<rtf::Piece>& second;
  std::function<const rtf::Font*(int)> font;
  std::function<std::optional<rtf::Color>(int)> color;
  rtf::TableHost tables;
};

// One character of the document as a rich-edit box shows it: the character
// and the look it reports.
struct Shown {
  char ch;
  const rtf::CharFormat* chars;
};

void addCharacters(const rtf::Piece& p, std::vector<Shown>& out) {
  switch (p.kind) {
    case rtf::Piece::Kind::Text:
      for (char c : p.text) out.push_back({c, &p.chars});
      break;
    case rtf::Piece::Kind::Unicode:  // the box gives a character outside the code page as "?"
      out.push_back({'?', &p.chars});
      break;
    case rtf::Piece::Kind::LineBreak:
    case rtf::Piece::Kind::ParagraphEnd:
      out.push_back({'\r', &p.chars});
      break;
    case rtf::Piece::Kind::Raw:  // pictures and objects show no text; tables are read by the caller
      break;
  }
}

// The characters of `pieces` in the order the box shows them; a table's
// cells are read into `tables`, which holds their formats while the
// characters are used.
void addCharacters(const std::vector<rtf::Piece>& pieces, const rtf::TableHost& host,
                   std::deque<std::vector<rtf::Piece>>& tables, std::vector<Shown>& out) {
  for (const rtf::Piece& p : pieces) {
    if (p.kind != rtf::Piece::Kind::Raw) {
      addCharacters(p, out);
      continue;
    }
    std::vector<rtf::Piece> cells = rtf::tableText(host, p);
    if (cells.empty()) continue;
    for (const rtf::Piece& c : tables.emplace_back(std::move(cells))) addCharacters(c, out);
  }
}

// Before each conversion the keyboard layout of the program's start is made
// active again, where the window asks for it.
void restoreLayout(const HtmlConversion& conversion) {
  if (conversion.progress && conversion.progress->restoreLayout) conversion.progress->restoreLayout();
}

// Hints: each text between a "[HINT]" and the next becomes the hint block,
// every copy of the whole span alike. Text before a span holds no "[HINT]"
// (the search went past it) and a block holds none, so only the text after
// a span can hold copies of it.
void convertHints(std::string& html, std::string_view hintWord) {
  constexpr std::string_view kHint = "[HINT]";
  std::string out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = html.find(kHint, from);
    const std::size_t close = open == std::string::npos ? open : html.find(kHint, open + kHint.size());
    if (close == std::string::npos) break;
    const std::size_t end = close + kHint.size();
    const std::string_view span = std::string_view(html).substr(open, end - open);
    const std::string hint = text::trim(span.substr(kHint.size(), span.size() - 2 * kHint.size()));
    const std::string block = testfiles::hintBlock(testfiles::Edition::v51, hint, hintWord);
    out.append(html, from, open - from);
    out += block;
    if (html.find(span, end) != std::string::npos) {
      std::string rest = html.substr(end);
      replaceAll(rest, span, block);
      html = std::move(rest);
      from = 0;
    } else {
      from = end;
    }
  }
  out.append(html, from, std::string::npos);
  html = std::move(out);
}

}  // namespace

std::string htmlColourText(std::uint32_t colour) {
  if ((colour & 0xFFFFFF) == 0xFFFFFF) return "#000000";
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return buf;
}

std::string styleText(std::string_view face, int points, bool bold, bool italic, std::string_view colour,
                      bool underline) {
  std::string s = "font-family:";
  s += face;
  s += "; font-size:" + std::to_string(points) + "pt; font-weight:";
  s += bold ? "bold" : "normal";
  s += "; font-style:";
  s += italic ? "italic" : "normal";
  s += "; color:";
  s += colour;
  s += "; text-decoration:";
  s += underline ? " underline" : "none";
  s += ";";
  return s;
}

namespace {

std::string htmlOf(const ReadText& doc, HtmlConversion& conversion) {
  const ConversionProgress* progress = conversion.progress;
  const auto countdown = [progress](std::size_t remaining) {
    if (!progress || !progress->countdown) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06zu", remaining);
    progress->countdown(digits);
  };
  std::vector<Shown> shown;
  std::deque<std::vector<rtf::Piece>> tables;
  addCharacters(doc.first, doc.tables, tables, shown);
  addCharacters(doc.second, doc.tables, tables, shown);
  // The walk ends with the first character of the last line, which for a
  // document ending with a paragraph end is the box's own closing mark.
  std::size_t last = 0;
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i].ch == '\r') last = i + 1;
  const rtf::CharFormat closing = !doc.second.empty() ? doc.second.back().chars
                                  : !doc.first.empty() ? doc.first.back().chars
                                                       : rtf::CharFormat{};

  std::vector<std::string> ownStyles;
  std::vector<std::string>& styles = conversion.styles ? *conversion.styles : ownStyles;
  std::string html;
  html.reserve(shown.size() * 2);
  std::string previous, style;
  bool first = true, symbol = false, wings = false;
  const rtf::CharFormat* looked = nullptr;  // the format whose style is in `style`
  countdown(last);
  for (std::size_t i = 0; i <= last; ++i) {
    if (i % kCountdownStep == 0) countdown(last - i);
    const bool mark = i == shown.size();
    const char ch = mark ? '\r' : shown[i].ch;
    const rtf::CharFormat& c = mark ? closing : *shown[i].chars;
    if (&c != looked) {  // characters of one run share their format
      looked = &c;
      const rtf::Font* font = doc.font(c.font);
      const std::string face = font ? font->name : std::string();
      symbol = startsWith(face, "Symbol");
      wings = startsWith(face, "Wingdings");
      const std::optional<rtf::Color> colour = doc.color(c.color);
      style = styleText(wings ? "Arial" : face, c.halfPoints / 2, c.bold, c.italic,
                        htmlColourText(colour ? colour->number() : 0), c.underline);
    }
    if (first || style != previous) {
      auto at = std::find(styles.begin(), styles.end(), style);
      if (at == styles.end()) at = styles.insert(styles.end(), style);
      html += "</span><span class=\"fnt" + std::to_string(at - styles.begin() + 1) + "\">";
      previous = style;
      first = false;
    }
    if (symbol) html += symbolFontHtml(ch);
    else if (wings) html += wingdingsFontHtml(ch);
    else html += ch;
  }

  replaceAll(html, "^^^ ", "<sup>");
  replaceAll(html, "___ ", "<sub>");
  replaceAll(html, "+++ ", "</sup></sub>");
  replaceAll(html, kRaise, "<sup>");
  replaceAll(html, kLower, "<sub>");
  replaceAll(html, kBack, "</sup></sub>");
  convertHints(html, conversion.hintWord);
  html = text::trim(html);
  return conversion.pictures ? pictureRefsToImageTags(html, *conversion.pictures) : html;
}

}  // namespace

std::string rtfToHtml(std::string_view rtfText, HtmlConversion& conversion) {
  restoreLayout(conversion);
  std::string rtf(rtfText);
  markScripts(rtf);
  const rtf::Document doc = rtf::read(rtf);
  const rtf::FontIndex fonts(doc.fonts);
  static const std::vector<rtf::Piece> none;
  const auto font = [&](int n) { return fonts.find(doc.fonts, n); };
  const ReadText text{doc.pieces, none, font, [&](int i) { return doc.color(i); },
                      rtf::TableHost{doc.codePage, doc.defaultFont, font}};
  return htmlOf(text, conversion);
}

// A word of raised or lowered text could begin in the head and end in the
// part: the head is split before its last backslash when one is among its
// last bytes, so no such word spans the split, and what follows it is read
// again with each part. The marks are then put into each side alone.
ProjectHead::ProjectHead() = default;

ProjectHead::ProjectHead(std::string_view head) {
  std::size_t split = head.size();
  const std::size_t slash = head.rfind('\\');
  if (slash != std::string_view::npos && head.size() - slash < kLongestScriptWord) split = slash;
  tail_ = std::string(head.substr(split));
  std::string before(head.substr(0, split));
  plain_ = rtf::DocumentStart(before);
  std::string marked = before;
  markScripts(marked);
  marked_ = marked == before ? plain_ : rtf::DocumentStart(marked);
}

std::string ProjectHead::plainText(std::string_view part) const {
  std::string text = tail_;
  text += part;
  text += '}';
  return plain_.readOn(text).plainText();
}

std::string rtfToHtml(const ProjectHead& head, std::string_view part, HtmlConversion& conversion) {
  restoreLayout(conversion);
  std::string rtf = head.tail_;
  rtf += part;
  markScripts(rtf);
  const rtf::ContinuedDocument doc = head.marked_.readOn(rtf);
  const ReadText text{doc.startPieces(), doc.rest().pieces, [&](int n) { return doc.font(n); },
                      [&](int i) { return doc.color(i); }, doc.tableHost()};
  return htmlOf(text, conversion);
}

std::string htmlStyleBlock(const std::vector<std::string>& styles) {
  std::string s = "<style type=\"text/css\">\r\n";
  for (std::size_t k = 0; k < styles.size(); ++k)
    s += "\r\n.fnt" + std::to_string(k + 1) + " { " + styles[k] + " }";
  s += "\r\n.divhint  { display: none; position: absolute; left: 10px;  top: 10px; border: 1px solid lightpink ; "
       "background: mistyrose; padding: 0px; width: 600; filter: "
       "progid:DXImageTransform.Microsoft.Shadow(Color=lightpink , Direction=135, Strength=10); }";
  s += "\r\n.navhint  {cursor:pointer;color: red; FONT-SIZE: 10pt; LINE-HEIGHT: 20px;  BACKGROUND-COLOR: "
       "rgb(255,220,220) ; border: 1px outset rgb(255,196,196);}";
  s += "\r\n.navhint_ {cursor:pointer;color: red; FONT-SIZE: 10pt; LINE-HEIGHT: 20px;  BACKGROUND-COLOR: "
       "rgb(255,220,220) ; border: 1px solid red;}";
  s += "\r\n</style></head>\r\n";
  return s;
}

std::string HTMLCOLOR(std::uint32_t colour) { return htmlColourText(colour); }

std::string RTFTOHTML(std::string_view rtfText, HtmlConversion& conversion) { return rtfToHtml(rtfText, conversion); }

std::string CREATEHTMLSTYLE(const std::vector<std::string>& styles) { return htmlStyleBlock(styles); }

}  // namespace velmora::classic
