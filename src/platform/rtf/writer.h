// Writes the document model as RTF.
//
// The model's text is windows-1251, so the document is written with code
// page 1251 and every font that is not a symbol font with the Cyrillic
// charset; Cyrillic letters are written as "\'hh". Runs are written whole,
// after the words that set their format and one blank, so a bracket tag
// typed into the text stays one piece of plain text. Vertical offsets are
// written "\upN", "\dnN" and "\up0"; raw pieces are written as they were read.
#pragma once
#include <string>

#include "platform/rtf/model.h"

namespace velmora::rtf {

std::string write(const Document& doc);

}  // namespace velmora::rtf
