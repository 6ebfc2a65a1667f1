// Text operations on RTF protocol templates: repairing placeholders that a
// word processor split with formatting, and escaping values put into RTF.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmora::results {

// Repairs a template: "fcharset0" and "fcharset128" become "fcharset204";
// every bracketed placeholder of `placeholders` (given with its brackets),
// even when split by control words or groups, becomes its bare name.
// A malformed template gives a fault text: "ERROR", CR LF and the message.
std::string repairTemplatePlaceholders(std::string_view templateText, const std::vector<std::string>& placeholders);
// CLEARTAGRTF: makes the template's placeholders plain names.
std::string CLEARTAGRTF(std::string_view templateText, const std::vector<std::string>& placeholders);

// Whether a text returned by CLEARTAGRTF is a fault text; `message` gets the
// line after "ERROR".
bool isTemplateFault(std::string_view text, std::string* message = nullptr);

// A windows-1251 value made safe inside RTF text: "\", "{" and "}" get a
// backslash, bytes 0x80 and above become \'hh, control characters are dropped.
std::string rtfEscape(std::string_view value);

}  // namespace velmora::results
