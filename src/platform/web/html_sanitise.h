// Text pasted into the editable page from outside the program is read as
// HTML; before it goes in, everything that could run code is taken out.
#pragma once
#include <string>
#include <string_view>

namespace velmora::web {

// Removes script elements with their content (and the other elements whose
// content a browser reads as raw text: style, textarea, title, xmp, iframe,
// noembed, noframes, noscript, plaintext), comments, event-handler
// attributes (names beginning with "on") and attributes whose value is a
// script address ("javascript:", "vbscript:"). Everything else is kept as
// written.
std::string sanitisePastedHtml(std::string_view html);

// Whether a browser reading the HTML would find a script element or an
// event-handler attribute.
bool hasActiveContent(std::string_view html);

}  // namespace velmora::web
