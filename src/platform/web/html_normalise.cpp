/*
 * Copies the HTML token by token, raising only the names of complete start and end tags to ASCII
 * capitals.
 */
#include "platform/web/html_normalise.h"

#include "platform/web/html_tags.h"

namespace velmora::web {

std::string normaliseHtml(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  for (const HtmlToken& t : tokenizeHtml(html)) {
    if ((t.kind != HtmlToken::StartTag && t.kind != HtmlToken::EndTag) || !t.closed()) {
      out += t.raw;
      continue;
    }
    // The name is a view into raw, so its offset splits the tag: for "</p>" it is 2, giving "</" +
    // "P" + ">".
    std::size_t nameAt = static_cast<std::size_t>(t.name.data() - t.raw.data());
    out += t.raw.substr(0, nameAt);
    for (char c : t.name) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    out += t.raw.substr(nameAt + t.name.size());
  }
  return out;
}

}  // namespace velmora::web
