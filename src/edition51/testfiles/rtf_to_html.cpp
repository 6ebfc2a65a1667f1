#include "edition51/testfiles/rtf_to_html.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "edition51/testfiles/symbol_tables.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "core/testfiles/test_format.h"

namespace velmora::edition51 {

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

// Each text of a table that occurs in `s` by the one after it, in one pass
// from left to right: where several could begin at one place the first of
// the table is taken. No text of the table may begin inside another's
// occurrence, nor a replacement form one with what is around it, so the
// result is that of replacing the texts one after the other. Every text of
// the table is at least two characters long.
template <std::size_t N>
std::string replacedEach(std::string_view s, const std::pair<std::string_view, std::string_view> (&table)[N]) {
  // Where each character a text begins with next occurs, from `at` on,
  // found the quick way: such characters are few in the texts this meets.
  std::string firsts;
  std::size_t next[N];
  for (const auto& [from, to] : table)
    if (firsts.find(from[0]) == std::string::npos) {
      next[firsts.size()] = s.find(from[0]);
      firsts += from[0];
    }
  const auto nextStart = [&](std::size_t at) {
    std::size_t nearest = std::string_view::npos;
    for (std::size_t k = 0; k < firsts.size(); ++k) {
      if (next[k] < at) next[k] = s.find(firsts[k], at);
      nearest = std::min(nearest, next[k]);
    }
    return nearest;
  };
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  std::size_t done = 0;
  for (std::size_t at = nextStart(0); at < s.size(); at = nextStart(at + 1)) {
    for (const auto& [from, to] : table) {
      if (s.size() - at < from.size() || s[at + 1] != from[1] || s.compare(at, from.size(), from) != 0) continue;
      out.append(s, done, at - done);
      out += to;
      done = at + from.size();
      at = done - 1;
      break;
    }
  }
  out.append(s, done, std::string_view::npos);
  return out;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Marker texts that stand in the document's text where raised or lowered
// text begins and ends, until they become tags.
constexpr std::string_view kRaise = "^^^", kLower = "___", kBack = "+++";

// The words of raised and lowered text, and the marker each becomes before
// the text is read. Every word begins with its only backslash and none
// begins another, so they are put in together.
constexpr std::pair<std::string_view, std::string_view> kScriptMarks[] = {
    {"\\up8", kRaise}, {"\\dn8", kLower}, {"\\up0", kBack},
    {"\\super", kRaise}, {"\\sub", kLower}, {"\\nosupersub", kBack}};
constexpr std::size_t kLongestScriptWord = 11;  // "\\nosupersub"

std::string markedScripts(std::string_view rtf) { return replacedEach(rtf, kScriptMarks); }

// The tags the markers become: first a marker with the space after it, then
// one standing alone. The markers are of different characters and a tag
// holds none of them, so the markers of one step are put in together.
constexpr std::pair<std::string_view, std::string_view> kSpacedTags[] = {
    {"^^^ ", "<sup>"}, {"___ ", "<sub>"}, {"+++ ", "</sup></sub>"}};
constexpr std::pair<std::string_view, std::string_view> kBareTags[] = {
    {kRaise, "<sup>"}, {kLower, "<sub>"}, {kBack, "</sup></sub>"}};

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

// The text of the cells of each table among the pieces, read once by the
// count and used again by the walk.
using TableCells = std::unordered_map<const rtf::Piece*, std::vector<rtf::Piece>>;

// How many characters the pieces show as a rich-edit box shows them (a run
// its characters, a character outside the code page "?", a line break and a
// paragraph end CR, a table the text of its cells, a picture or object
// nothing), counted on from `size`; `afterLastLine` becomes the position
// after the last CR among them. The tables' cells are read into `cells`.
void countShown(const std::vector<rtf::Piece>& pieces, const rtf::TableHost& host, TableCells& cells,
                std::size_t& size, std::size_t& afterLastLine) {
  for (const rtf::Piece& p : pieces) {
    switch (p.kind) {
      case rtf::Piece::Kind::Text: {
        const std::size_t cr = p.text.rfind('\r');
        if (cr != std::string::npos) afterLastLine = size + cr + 1;
        size += p.text.size();
        break;
      }
      case rtf::Piece::Kind::Unicode: ++size; break;
      case rtf::Piece::Kind::LineBreak:
      case rtf::Piece::Kind::ParagraphEnd: afterLastLine = ++size; break;
      case rtf::Piece::Kind::Raw: {
        std::vector<rtf::Piece> text = rtf::tableText(host, p);
        if (text.empty()) break;
        countShown(cells.emplace(&p, std::move(text)).first->second, host, cells, size, afterLastLine);
        break;
      }
    }
  }
}

// Gives `put` the characters of the pieces as countShown counts them, a
// piece's together with its format, while `at` (their position, counted on)
// is at most `last`.
template <class Put>
void walkShown(const std::vector<rtf::Piece>& pieces, const TableCells& cells, std::size_t& at, std::size_t last,
               Put& put) {
  for (const rtf::Piece& p : pieces) {
    if (at > last) return;
    switch (p.kind) {
      case rtf::Piece::Kind::Text: {
        const std::size_t n = std::min(p.text.size(), last + 1 - at);
        put(std::string_view(p.text).substr(0, n), p.chars);
        at += n;
        break;
      }
      case rtf::Piece::Kind::Unicode:
        put("?", p.chars);
        ++at;
        break;
      case rtf::Piece::Kind::LineBreak:
      case rtf::Piece::Kind::ParagraphEnd:
        put("\r", p.chars);
        ++at;
        break;
      case rtf::Piece::Kind::Raw:
        if (const auto table = cells.find(&p); table != cells.end()) walkShown(table->second, cells, at, last, put);
        break;
    }
  }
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

// Whether two formats give one style text.
bool sameLook(const rtf::CharFormat& a, const rtf::CharFormat& b) {
  return a.font == b.font && a.halfPoints == b.halfPoints && a.color == b.color && a.bold == b.bold &&
         a.italic == b.italic && a.underline == b.underline;
}

// The style class of a look, worked out once for each look a text shows.
struct LookClass {
  const rtf::CharFormat* look;
  std::size_t number;  // position in the style list, from 1
  bool symbol, wings;  // of a Symbol or Wingdings face
};

std::string htmlOf(const ReadText& doc, HtmlConversion& conversion) {
  std::size_t size = 0, last = 0;
  TableCells cells;
  countShown(doc.first, doc.tables, cells, size, last);
  countShown(doc.second, doc.tables, cells, size, last);
  // The walk ends with the first character of the last line (position
  // `last`), which for a document ending with a paragraph end is the box's
  // own closing mark, one past the characters.
  const rtf::CharFormat closing = !doc.second.empty() ? doc.second.back().chars
                                  : !doc.first.empty() ? doc.first.back().chars
                                                       : rtf::CharFormat{};

  std::vector<std::string> ownStyles;
  std::vector<std::string>& styles = conversion.styles ? *conversion.styles : ownStyles;
  std::vector<LookClass> classes;
  const auto classOf = [&](const rtf::CharFormat& c) {
    for (const LookClass& k : classes)
      if (sameLook(c, *k.look)) return k;
    const rtf::Font* font = doc.font(c.font);
    const std::string face = font ? font->name : std::string();
    const bool symbol = startsWith(face, "Symbol"), wings = startsWith(face, "Wingdings");
    const std::optional<rtf::Color> colour = doc.color(c.color);
    const std::string style = styleText(wings ? "Arial" : face, c.halfPoints / 2, c.bold, c.italic,
                                        htmlColourText(colour ? colour->number() : 0), c.underline);
    auto at = std::find(styles.begin(), styles.end(), style);
    if (at == styles.end()) at = styles.insert(styles.end(), style);
    classes.push_back({&c, static_cast<std::size_t>(at - styles.begin()) + 1, symbol, wings});
    return classes.back();
  };

  std::string html;
  html.reserve(size * 2);
  LookClass now{nullptr, 0, false, false};  // the class of the last characters
  const auto put = [&](std::string_view text, const rtf::CharFormat& c) {
    // Characters of one run share their format, and runs of one look their
    // class; a span begins where the class changes.
    if (&c != now.look && !(now.look && sameLook(c, *now.look))) {
      const LookClass k = classOf(c);
      if (k.number != now.number) {
        html += "</span><span class=\"fnt";
        html += std::to_string(k.number);
        html += "\">";
      }
      now = k;
    }
    if (now.symbol) for (char ch : text) html += symbolFontHtml(ch);
    else if (now.wings) for (char ch : text) html += wingdingsFontHtml(ch);
    else html += text;
  };
  // The countdown of the characters still to walk: once before the walk,
  // then before every kCountdownStep-th character.
  const ConversionProgress* progress = conversion.progress;
  const bool counting = progress && progress->countdown;
  const auto countdown = [&](std::size_t remaining) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06zu", remaining);
    progress->countdown(digits);
  };
  std::size_t position = 0;
  const auto putCounted = [&](std::string_view text, const rtf::CharFormat& c) {
    if (!counting) return put(text, c);
    while (!text.empty()) {
      if (position % kCountdownStep == 0) countdown(last - position);
      const std::size_t n = std::min(text.size(), kCountdownStep - position % kCountdownStep);
      put(text.substr(0, n), c);
      position += n;
      text.remove_prefix(n);
    }
  };
  if (counting) countdown(last);
  std::size_t at = 0;
  walkShown(doc.first, cells, at, last, putCounted);
  walkShown(doc.second, cells, at, last, putCounted);
  if (last == size) putCounted("\r", closing);

  html = replacedEach(replacedEach(html, kSpacedTags), kBareTags);
  convertHints(html, conversion.hintWord);
  html = text::trim(html);
  return conversion.pictures ? pictureRefsToImageTags(html, *conversion.pictures) : html;
}

// Before each conversion the keyboard layout of the program's start is made
// active again, where the window asks for it.
void restoreLayout(const HtmlConversion& conversion) {
  if (conversion.progress && conversion.progress->restoreLayout) conversion.progress->restoreLayout();
}

}  // namespace

std::string rtfToHtml(std::string_view rtfText, HtmlConversion& conversion) {
  restoreLayout(conversion);
  const rtf::Document doc = rtf::read(markedScripts(rtfText));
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
  const std::string marked = markedScripts(before);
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
  rtf = markedScripts(rtf);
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

}  // namespace velmora::edition51
