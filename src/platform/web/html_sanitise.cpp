/*
 * Both functions read the HTML through the shared tokenizer. sanitisePastedHtml writes text with
 * each "<" escaped; drops comments, raw-text content, unclosed tags and the tags of raw-text
 * elements; and rebuilds every other tag from its name and the attributes that pass isDropped.
 * Attribute values are tested after being decoded the way an address is resolved, so a scheme
 * split by references or blanks is still found.
 */
#include "platform/web/html_sanitise.h"


#include "platform/web/html_tags.h"

namespace velmora::web {
namespace {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int digitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  c = asciiLower(c);
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value as a browser resolves it for an address: character references
// decoded, blanks and control characters dropped, letters in lower case.
std::string addressForm(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size();) {
    unsigned long code = static_cast<unsigned char>(v[i]);
    std::size_t next = i + 1;
    // Numeric reference: "&#115;" and "&#x73;" both give 's'; the ';' is optional, so "&#115"
    // decodes as well.
    if (v[i] == '&' && i + 1 < v.size() && v[i + 1] == '#') {
      std::size_t j = i + 2;
      bool hex = j < v.size() && (v[j] == 'x' || v[j] == 'X');
      if (hex) ++j;
      std::size_t digits = j;
      code = 0;
      for (int d; j < v.size() && (d = digitValue(v[j], hex)) >= 0; ++j)
        if (code < 0x110000) code = code * (hex ? 16 : 10) + static_cast<unsigned long>(d);
      if (j > digits) {
        if (j < v.size() && v[j] == ';') ++j;
        next = j;
      } else {
        // "&#" with no digits is an ordinary '&', and the scan resumes at '#'.
        code = '&';
      }
    } else if (v[i] == '&') {
      // Named references matched without regard to case, e.g. "&COLON;" gives ':'.
      static constexpr std::pair<std::string_view, char> named[] = {
          {"&colon;", ':'}, {"&tab;", '\t'}, {"&newline;", '\n'}};
      for (auto [name, c] : named) {
        if (v.size() - i >= name.size()) {
          std::string piece(v.substr(i, name.size()));
          for (char& ch : piece) ch = asciiLower(ch);
          if (piece == name) {
            code = static_cast<unsigned char>(c);
            next = i + name.size();
            break;
          }
        }
      }
    }
    // Blanks and control characters (0x20 and below) vanish and anything from 0x7F up becomes '?',
    // so "Java&#x0A;Script:" becomes "javascript:".
    if (code > 0x20 && code < 0x7F) out += asciiLower(static_cast<char>(code));
    else if (code >= 0x7F) out += '?';
    i = next;
  }
  return out;
}

bool isScriptAddress(std::string_view value) {
  std::string a = addressForm(value);
  for (std::string_view scheme : {"javascript:", "vbscript:", "livescript:"})
    if (a.compare(0, scheme.size(), scheme) == 0) return true;
  return false;
}

bool isHandler(const HtmlAttribute& a) {
  // Any name beginning with "on" in either case counts, e.g. "onClick" or "ONLOAD".
  return a.name.size() >= 2 && namesEqual(a.name.substr(0, 2), "on");
}

// An attribute whose name begins with "=" is garbage a browser keeps; written
// back after a blank it would become the value of the attribute before it.
bool isDropped(const HtmlAttribute& a) {
  // Applied to every attribute whatever its name; front() always has a character, since readTag
  // puts at least one into each attribute name.
  return isHandler(a) || isScriptAddress(a.value) || a.name.front() == '=';
}

bool dropsWholeElement(std::string_view name) {
  for (std::string_view n : {"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                             "noframes", "noscript", "plaintext"})
    if (namesEqual(name, n)) return true;
  return false;
}

}  // namespace

std::string sanitisePastedHtml(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  for (const HtmlToken& t : tokenizeHtml(html)) {
    switch (t.kind) {
      case HtmlToken::Text:
        // A "<" of the text written as a reference, so that no tag forms
        // where a dropped piece joined two texts ("<" + "script>").
        for (char c : t.raw) {
          if (c == '<') out += "&lt;";
          else out += c;
        }
        break;
      case HtmlToken::Comment:
      case HtmlToken::RawText:
        break;
      case HtmlToken::StartTag:
      case HtmlToken::EndTag:
        // An unclosed tag ran to the end of the text and is left out entirely.
        if (!t.closed() || dropsWholeElement(t.name)) break;
        out += t.kind == HtmlToken::EndTag ? "</" : "<";
        out += t.name;
        for (const HtmlAttribute& a : t.attributes) {
          if (isDropped(a)) continue;
          // Attributes are joined by single blanks whatever spacing the source had, each in its
          // written form with its quotes.
          out += ' ';
          out += a.raw;
        }
        // The blank keeps an unquoted last value from taking the slash: "<a href=x />" written
        // back as "<a href=x/>" would read href as "x/".
        out += t.tail == "/>" ? " />" : ">";
        break;
    }
  }
  return out;
}

bool hasActiveContent(std::string_view html) {
  for (const HtmlToken& t : tokenizeHtml(html)) {
    if (t.kind == HtmlToken::StartTag && namesEqual(t.name, "script")) return true;
    for (const HtmlAttribute& a : t.attributes)
      if (isHandler(a)) return true;
  }
  return false;
}

}  // namespace velmora::web
