// Reads RTF into the document model. The reader is lenient: it never fails,
// tolerates missing and extra closing braces, reads a fragment without the
// "{\rtf1" head as the body of a document, and keeps what it does not take
// apart (pictures, objects, tables, unknown groups) as raw pieces.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtf/model.h"

namespace velmora::rtf {

Document read(std::string_view rtf);

// The text a rich-edit box shows for a table that `read` kept as a raw
// piece of `doc`: the cells in reading order, a tab between two cells of a
// row, each row ended by a paragraph end, with the formats of the cells'
// text. Empty for a raw piece that is no table.
std::vector<Piece> tableText(const Document& doc, const Piece& raw);

// Largest RTF file the program reads (a project of 1,500 questions with
// pictures stays well below it).
inline constexpr std::size_t kMaxRtfFileSize = 64u * 1024u * 1024u;

struct LoadedFile {
  bool ok = false;
  std::string bytes;
  std::string error;  // why it was not read, when !ok
};

// Reads a whole RTF file of at most maxSize bytes. Only a regular file is
// read: a link to a device or a FIFO is refused without opening it for a
// blocking read, and a larger file is refused rather than cut.
LoadedFile loadFile(const std::string& path, std::size_t maxSize = kMaxRtfFileSize);

}  // namespace velmora::rtf
