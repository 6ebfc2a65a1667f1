// Conversion of an RTF document (a project, its description or one
// question) into the HTML of a page: every run of equal look becomes a span
// of a numbered style class, raised and lowered text superscript and
// subscript, Symbol and Wingdings characters their HTML texts, and hints the
// hidden hint block. The walk goes over the document model character by
// character, as a rich-edit box would show the document.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "edition51/testfiles/picture_refs.h"
#include "platform/rtf/reader.h"

namespace velmora::edition51 {

// What a conversion shows of itself to the window it runs in.
struct ConversionProgress {
  // Run first: makes the keyboard layout of the program's start active again.
  std::function<void()> restoreLayout;
  // The characters still to walk, as six digits with leading zeros: once
  // before the walk and then every 47 characters.
  std::function<void(const std::string& remaining)> countdown;
};

struct HtmlConversion {
  // Style texts; a class number is a position in the list, from 1. The
  // caller empties it before a conversion whose style block it writes.
  std::vector<std::string>* styles = nullptr;
  std::string hintWord;  // the interface's hint word; empty for the built-in one
  // The media folder and picture list by which the picture references of
  // the finished text become image tags; they stay as typed when not given.
  PictureRefs* pictures = nullptr;
  const ConversionProgress* progress = nullptr;  // none: the conversion shows nothing
};

// "#RRGGBB" of red + 256 * green + 65536 * blue; white is written "#000000".
std::string htmlColourText(std::uint32_t colour);
// HTMLCOLOR: writes a colour number as HTML text "#RRGGBB".
std::string HTMLCOLOR(std::uint32_t colour);

// The style text of one character's look.
std::string styleText(std::string_view face, int points, bool bold, bool italic, std::string_view colour,
                      bool underline);

// The page HTML of an RTF text, its style classes added to the conversion's
// list and its picture references turned into image tags when asked.
std::string rtfToHtml(std::string_view rtf, HtmlConversion& conversion);
// RTFTOHTML: converts an RTF document into the HTML of a page.
std::string RTFTOHTML(std::string_view rtf, HtmlConversion& conversion);

// A project's head (everything before its first tag: the font and colour
// tables) read once, for each part of the project that is read or
// converted after it, in time that grows with the part alone.
class ProjectHead {
 public:
  ProjectHead();  // an empty head
  explicit ProjectHead(std::string_view head);
  // rtfPlainText(head + part): the plain text of the part read after the head.
  std::string plainText(std::string_view part) const;

 private:
  friend std::string rtfToHtml(const ProjectHead& head, std::string_view part, HtmlConversion& conversion);
  std::string tail_;  // the head's last bytes, read again before each part (see the constructor)
  rtf::DocumentStart plain_;   // the head before `tail_`, read
  rtf::DocumentStart marked_;  // the same with the marks of raised and lowered text put in
};

// rtfToHtml(head + part) for a head read once.
std::string rtfToHtml(const ProjectHead& head, std::string_view part, HtmlConversion& conversion);

// The style block of the page defining the classes of the list.
std::string htmlStyleBlock(const std::vector<std::string>& styles);
// CREATEHTMLSTYLE: writes the page's style block of the classes.
std::string CREATEHTMLSTYLE(const std::vector<std::string>& styles);

}  // namespace velmora::edition51
