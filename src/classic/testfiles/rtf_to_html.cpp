#include "classic/testfiles/rtf_to_html.h"

#include <algorithm>
#include <cstdio>
#include <deque>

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

// The countdown moves on every so many characters.
constexpr std::size_t kCountdownStep = 47;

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

// The characters in the order the box shows them; a table's cells are read
// into `tables`, which holds their formats while the characters are used.
std::vector<Shown> characters(const rtf::Document& doc, std::deque<std::vector<rtf::Piece>>& tables) {
  std::vector<Shown> out;
  for (const rtf::Piece& p : doc.pieces) {
    if (p.kind != rtf::Piece::Kind::Raw) {
      addCharacters(p, out);
      continue;
    }
    std::vector<rtf::Piece> cells = rtf::tableText(doc, p);
    if (cells.empty()) continue;
    for (const rtf::Piece& c : tables.emplace_back(std::move(cells))) addCharacters(c, out);
  }
  return out;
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

std::string rtfToHtml(std::string_view rtfText, HtmlConversion& conversion) {
  const ConversionProgress* progress = conversion.progress;
  if (progress && progress->restoreLayout) progress->restoreLayout();
  const auto countdown = [progress](std::size_t remaining) {
    if (!progress || !progress->countdown) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06zu", remaining);
    progress->countdown(digits);
  };
  std::string rtf(rtfText);
  replaceAll(rtf, "\\up8", kRaise);
  replaceAll(rtf, "\\dn8", kLower);
  replaceAll(rtf, "\\up0", kBack);
  replaceAll(rtf, "\\super", kRaise);
  replaceAll(rtf, "\\sub", kLower);
  replaceAll(rtf, "\\nosupersub", kBack);

  const rtf::Document doc = rtf::read(rtf);
  std::deque<std::vector<rtf::Piece>> tables;
  const std::vector<Shown> shown = characters(doc, tables);
  // The walk ends with the first character of the last line, which for a
  // document ending with a paragraph end is the box's own closing mark.
  std::size_t last = 0;
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i].ch == '\r') last = i + 1;
  const rtf::CharFormat closing = doc.pieces.empty() ? rtf::CharFormat{} : doc.pieces.back().chars;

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
