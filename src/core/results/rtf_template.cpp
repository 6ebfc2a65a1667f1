/*
 * Repairs RTF protocol templates and prepares values for them. repairTemplatePlaceholders first
 * changes the font charsets and checks that brackets are present and balanced. It then takes the
 * first "[" and the first "]" again and again, and replaces that span, wherever it occurs, with
 * the matching placeholder's bare name. A failure comes back inside the returned text, starting
 * with kFaultHead, which isTemplateFault looks for; rtfEscape is separate and is used on values
 * put into the template.
 */
#include "core/results/rtf_template.h"

#include "platform/text/literal.h"
#include "platform/text/strings.h"

namespace velmora::results {

using namespace velmora::text::literals;

namespace {

// Every fault text begins with this head, and isTemplateFault tests only for it.
const std::string kFaultHead = "ERROR\r\n";

std::string fault(std::string_view message) { return kFaultHead + std::string(message); }

// Keeps of `span` only the characters that occur in `placeholder`, in order.
std::string keepCharsOf(std::string_view span, std::string_view placeholder) {
  std::string out;
  for (char c : span)
    if (placeholder.find(c) != std::string_view::npos) out += c;
  return out;
}

// Only bytes A to Z count, so lower-case letters and bytes at 0x80 and above are never kept.
std::string capitalLatin(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c >= 'A' && c <= 'Z') out += c;
  return out;
}

std::size_t countOf(std::string_view s, char c) {
  std::size_t n = 0;
  for (char x : s) n += x == c;
  return n;
}

}  // namespace

std::string repairTemplatePlaceholders(std::string_view templateText, const std::vector<std::string>& placeholders) {
  std::string work = text::replaceAll(templateText, "fcharset0", "fcharset204");
  work = text::replaceAll(work, "fcharset128", "fcharset204");

  // The brackets are counted once, on the input; the charset replacements add or remove none.
  const std::size_t opens = countOf(templateText, '[');
  const std::size_t closes = countOf(templateText, ']');
  if (opens == 0 || closes == 0) return fault("Этот не формат документа"_w);
  if (opens != closes) return fault("Несоответствие количества [ ]"_w);

  for (;;) {
    const std::size_t open = work.find('[');
    const std::size_t close = work.find(']');
    if (open == std::string::npos || close == std::string::npos) return work;
    // When the first "]" comes before the first "[", the span is empty, no placeholder can match
    // and the template is refused.
    const std::string span = close > open ? work.substr(open, close - open + 1) : std::string();

    // A placeholder matches when the span filtered to its characters gives
    // it back and the span holds no other capital Latin letters (control
    // words are lower case, so capitals belong to the typed name).
    const std::string capitals = capitalLatin(span);
    const std::string* match = nullptr;
    for (const std::string& p : placeholders) {
      if (!span.empty() && keepCharsOf(span, p) == p && capitals == p.substr(1, p.size() - 2)) {
        match = &p;
        break;
      }
    }
    if (!match)
      return fault(std::string("Неизвестное обозначение"_w) + " \xA0" + capitalLatin(span));
    const std::string name = match->substr(1, match->size() - 2);
    // Every copy of the same span is replaced at once, and the next pass starts again from the
    // first bracket left.
    work = text::replaceAll(work, span, name);
  }
}

// CLEARTAGRTF: makes the template's placeholders plain names.
std::string CLEARTAGRTF(std::string_view templateText, const std::vector<std::string>& placeholders) {
  return repairTemplatePlaceholders(templateText, placeholders);
}

bool isTemplateFault(std::string_view text, std::string* message) {
  if (text.substr(0, kFaultHead.size()) != kFaultHead) return false;
  if (message) *message = std::string(text.substr(kFaultHead.size()));
  return true;
}

// For example the byte 0xC0 becomes \'c0 in lower-case hex, while CR, LF and tab are dropped along
// with the other bytes below 0x20 and 0x7F.
std::string rtfEscape(std::string_view value) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += ch;
    } else if (c >= 0x80) {
      out += "\\'";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else if (c >= 0x20 && c != 0x7F) {
      out += ch;
    }
  }
  return out;
}

}  // namespace velmora::results
