/*
 * Builds the editor's fixed formatting data and texts: the font and size item lists, "#RRGGBB"
 * colour texts, the 64-cell palette with its layout, the picture or sound a selection names, and
 * the source view's text. The two lists are built once as function statics. The string helpers in
 * the unnamed namespace serve selectedObject, folderAddress and sourceViewText.
 */
#include "edition61/editor/formatting.h"

#include <cstdio>

#include "platform/text/strings.h"
#include "core/testfiles/project_text.h"

namespace velmora::edition61 {

const std::vector<std::string>& AFONT() {
  static const std::vector<std::string> fonts{"Arial",   "Comic Sans", "Courier New",     "Georgia", "Impact",
                                              "Helvetica", "Tahoma",   "Times New Roman", "Verdana"};
  return fonts;
}

const std::vector<std::string>& ASIZENAME() {
  static const std::vector<std::string> sizes{"  8", " 10", " 12", " 14", " 18", " 24"};
  return sizes;
}

std::string htmlColour(Rgb c) {
  char out[8];
  // Masking each channel to its low byte keeps it to two hex digits, so the text always fits the
  // 8-byte buffer; {255, 160, 0} gives "#FFA000".
  std::snprintf(out, sizeof out, "#%02X%02X%02X", c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
  return out;
}

// COLORHTML: the colour as HTML text "#RRGGBB".
std::string COLORHTML(Rgb c) { return htmlColour(c); }

std::vector<PaletteCell> paletteCells() {
  static constexpr int kLevels[4] = {0, 64, 160, 255};
  std::vector<PaletteCell> cells;
  for (int k = 1; k <= 64; ++k) {
    // Red changes every 16 cells, green every 4 and blue every cell: k = 22 gives indexes 1, 1, 1,
    // name "C222", colour {64, 64, 64}, row 1, column 5 and position (113, 22).
    const int ri = (k - 1) / 16, gi = ((k - 1) / 4) % 4, bi = (k - 1) % 4;
    const int row = (k - 1) / 16, column = (k - 1) % 16;
    PaletteCell c;
    c.number = k;
    c.name = "C" + std::to_string(ri + 1) + std::to_string(gi + 1) + std::to_string(bi + 1);
    c.colour = {kLevels[ri], kLevels[gi], kLevels[bi]};
    c.x = 3 + 22 * column;
    c.y = 3 + 19 * row;
    c.blackNumber = column >= 8;
    cells.push_back(c);
  }
  return cells;
}

namespace {

int occurrences(std::string_view text, std::string_view what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size()))
    ++n;
  return n;
}

std::string replaceAll(std::string_view text, std::string_view what, std::string_view with) {
  std::string out;
  std::size_t from = 0;
  // An empty `what` skips the loop and returns the text unchanged.
  for (std::size_t at = text.find(what); !what.empty() && at != std::string_view::npos;
       at = text.find(what, from)) {
    out.append(text.substr(from, at - from));
    out.append(with);
    from = at + what.size();
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace

SelectedObject selectedObject(std::string_view t) {
  // A selection holding both whole blocks shows the picture.
  if (occurrences(t, testfiles::TAG_PLAN) == 2)
    return {SelectedObject::Kind::Picture, testfiles::textBetweenTags(testfiles::TAG_PLAN, t)};
  if (occurrences(t, testfiles::TAG_WAVE) == 2)
    return {SelectedObject::Kind::Sound, testfiles::textBetweenTags(testfiles::TAG_WAVE, t)};
  return {};
}

std::string folderAddress(std::string_view projectFolder) {
  std::string folder = replaceAll(projectFolder, "\\", "/");
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder.front() == '/' ? "file://" + folder : "file:///" + folder;
}

std::string sourceViewText(std::string_view bodyHtml, std::string_view address) {
  // The address is removed first, and only the exact upper-case "<BR>" gets the line end.
  return replaceAll(replaceAll(bodyHtml, address, ""), "<BR>", "<BR>\r\n");
}

}  // namespace velmora::edition61
