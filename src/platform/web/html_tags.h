// A small HTML tokenizer that splits text into tags, comments and text the
// way a browser's parser sees them (quoted attribute values, short comments,
// raw-text elements such as script and style), without building a tree.
// It serves the functions that rewrite tag names or drop active content.
#pragma once
#include <string_view>
#include <vector>

namespace velmora::web {

struct HtmlAttribute {
  std::string_view name;   // as written
  std::string_view value;  // without its quotes; empty when there is none
  std::string_view raw;    // the whole attribute as written, name to value end
};

struct HtmlToken {
  enum Kind { Text, StartTag, EndTag, Comment, RawText };
  Kind kind = Text;
  std::string_view raw;   // the token exactly as written
  std::string_view name;  // tag name as written (tags only)
  std::vector<HtmlAttribute> attributes;
  std::string_view tail;  // what closes the tag: ">" or "/>"; empty when the text ends inside the tag
  bool closed() const { return !tail.empty(); }
};

// Splits the text into tokens whose raw parts, put together, give the text
// back byte for byte. The content of a raw-text element (script, style,
// textarea, title, xmp, iframe, noembed, noframes, noscript) up to its end
// tag is one RawText token; after plaintext everything is RawText.
std::vector<HtmlToken> tokenizeHtml(std::string_view html);

// ASCII case-insensitive equality, as tag and attribute names compare.
bool namesEqual(std::string_view a, std::string_view b);

}  // namespace velmora::web
