/*
 * Splits HTML into a flat list of tokens that are views into the input, so the input must outlive
 * them. One left-to-right scan keeps text pending until a "<" starts a tag or comment; readTag
 * parses the tag and its attributes, and a closed start tag of a raw-text element makes everything
 * up to its end tag one RawText token. Each token begins where the previous one ended, so joining
 * their raw views gives the input back.
 */
#include "platform/web/html_tags.h"

#include <array>

namespace velmora::web {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// plaintext is not listed because it has no end tag; tokenizeHtml gives it the rest of the text
// instead.
constexpr std::array<std::string_view, 9> kRawTextElements = {
    "script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "noscript"};

bool isRawText(std::string_view name) {
  for (auto r : kRawTextElements)
    if (namesEqual(name, r)) return true;
  return false;
}

// Reads a tag from s[pos] == '<' (followed by a letter, or '/' and a letter).
// Returns the position after the tag.
std::size_t readTag(std::string_view s, std::size_t pos, HtmlToken& t) {
  // The caller has checked that s[pos + 1] exists, so s[i] below can be read.
  std::size_t i = pos + 1;
  t.kind = HtmlToken::StartTag;
  if (s[i] == '/') {
    t.kind = HtmlToken::EndTag;
    ++i;
  }
  std::size_t nameStart = i;
  while (i < s.size() && !isSpace(s[i]) && s[i] != '/' && s[i] != '>') ++i;
  t.name = s.substr(nameStart, i - nameStart);
  while (i < s.size()) {
    // Blanks and stray slashes between attributes are skipped; only a '/' directly before '>' ends
    // the tag with tail "/>".
    while (i < s.size() && (isSpace(s[i]) || s[i] == '/')) {
      if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '>') {
        t.tail = s.substr(i, 2);
        t.raw = s.substr(pos, i + 2 - pos);
        return i + 2;
      }
      ++i;
    }
    if (i >= s.size()) break;
    if (s[i] == '>') {
      t.tail = s.substr(i, 1);
      t.raw = s.substr(pos, i + 1 - pos);
      return i + 1;
    }
    // An attribute: a name (which may begin with '='), then an optional value.
    std::size_t attrStart = i;
    // The first character is taken whatever it is, so each name has at least one character and '='
    // or a quote can start one.
    ++i;
    while (i < s.size() && !isSpace(s[i]) && s[i] != '/' && s[i] != '>' && s[i] != '=') ++i;
    HtmlAttribute a;
    a.name = s.substr(attrStart, i - attrStart);
    std::size_t attrEnd = i;
    std::size_t j = i;
    while (j < s.size() && isSpace(s[j])) ++j;
    if (j < s.size() && s[j] == '=') {
      ++j;
      while (j < s.size() && isSpace(s[j])) ++j;
      if (j < s.size() && (s[j] == '"' || s[j] == '\'')) {
        char q = s[j];
        std::size_t close = s.find(q, j + 1);
        // An unmatched quote runs to the end of the text; the attribute is not kept and the tag
        // counts as unclosed.
        if (close == std::string_view::npos) {
          i = s.size();
          break;
        }
        a.value = s.substr(j + 1, close - j - 1);
        attrEnd = close + 1;
      } else {
        std::size_t v = j;
        while (j < s.size() && !isSpace(s[j]) && s[j] != '>') ++j;
        a.value = s.substr(v, j - v);
        attrEnd = j;
      }
    }
    a.raw = s.substr(attrStart, attrEnd - attrStart);
    t.attributes.push_back(a);
    i = attrEnd;
  }
  // The text ended inside the tag.
  t.tail = {};
  // Everything from '<' on is the token, with an empty tail so closed() is false.
  t.raw = s.substr(pos);
  return s.size();
}

// Where a comment that starts at pos ("<!--") ends, as a browser reads it.
std::size_t commentEnd(std::string_view s, std::size_t pos) {
  std::size_t body = pos + 4;
  // As in a browser, "<!-->" and "<!--->" close at once; pos + 4 lies within the text because the
  // caller matched "<!--" there.
  if (s.substr(body, 1) == ">") return body + 1;
  if (s.substr(body, 2) == "->") return body + 2;
  for (std::size_t i = body; i < s.size(); ++i) {
    if (s.compare(i, 3, "-->") == 0) return i + 3;
    // Otherwise the first "-->" or "--!>" ends the comment; with neither it runs to the end.
    if (s.compare(i, 4, "--!>") == 0) return i + 4;
  }
  return s.size();
}

// Position of the end tag "</name" (followed by a blank, '/' or '>') from pos.
std::size_t rawTextEnd(std::string_view s, std::size_t pos, std::string_view name) {
  for (std::size_t i = s.find("</", pos); i != std::string_view::npos; i = s.find("</", i + 1)) {
    std::size_t after = i + 2 + name.size();
    // Once the name no longer fits, no later "</" can match either.
    if (after > s.size()) break;
    if (!namesEqual(s.substr(i + 2, name.size()), name)) continue;
    // The position of '<' is returned so the end tag is then read as an EndTag token; "</scripts"
    // does not end script.
    if (after == s.size() || isSpace(s[after]) || s[after] == '/' || s[after] == '>') return i;
  }
  return s.size();
}

}  // namespace

bool namesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Only A to Z are folded; every other byte, non-ASCII ones included, must match exactly.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

std::vector<HtmlToken> tokenizeHtml(std::string_view s) {
  std::vector<HtmlToken> out;
  std::size_t i = 0;
  std::size_t textStart = 0;
  auto flushText = [&](std::size_t end) {
    // Empty runs make no token, so adjacent tags have no Text token between them.
    if (end > textStart) {
      HtmlToken t;
      t.raw = s.substr(textStart, end - textStart);
      out.push_back(t);
    }
  };
  // A raw-text or comment token from i to end; scanning goes on after it.
  auto take = [&](HtmlToken::Kind kind, std::size_t end) {
    HtmlToken t;
    t.kind = kind;
    t.raw = s.substr(i, end - i);
    out.push_back(t);
    i = textStart = end;
  };
  while (i < s.size()) {
    // A '<' as the last byte stays text.
    if (s[i] != '<' || i + 1 >= s.size()) {
      ++i;
      continue;
    }
    char c = s[i + 1];
    // An end tag needs a letter after "</"; "</ x>" and "</>" go to the comment branch below.
    bool endTag = c == '/' && i + 2 < s.size() && isAsciiLetter(s[i + 2]);
    if (isAsciiLetter(c) || endTag) {
      flushText(i);
      HtmlToken t;
      i = readTag(s, i, t);
      out.push_back(t);
      textStart = i;
      // Only closed start tags open raw text; an unclosed one has already taken the rest of the
      // text.
      if (t.kind == HtmlToken::StartTag && t.closed()) {
        std::string_view name = t.name;
        std::size_t end = namesEqual(name, "plaintext") ? s.size()
                          : isRawText(name)             ? rawTextEnd(s, i, name)
                                                        : i;
        // Empty content, and each element outside the raw-text list, makes no RawText token.
        if (end > i) take(HtmlToken::RawText, end);
      }
      continue;
    }
    if (c == '!' || c == '?' || c == '/') {
      // A comment, or what a browser reads as one ("<!x>", "<?x>", "</ x>").
      flushText(i);
      std::size_t end;
      if (s.compare(i, 4, "<!--") == 0) {
        end = commentEnd(s, i);
      } else {
        // "<!x>", "<?x>" and "</ x>" end at the first '>', or at the end of the text when there is
        // none.
        std::size_t gt = s.find('>', i + 2);
        end = gt == std::string_view::npos ? s.size() : gt + 1;
      }
      take(HtmlToken::Comment, end);
      continue;
    }
    // A '<' before anything else, such as a digit or a blank, is text.
    ++i;
  }
  flushText(s.size());
  return out;
}

}  // namespace velmora::web
