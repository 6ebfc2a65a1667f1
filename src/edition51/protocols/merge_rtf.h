// Adds an RTF text at the end of an RTF document file, as pasting it at the
// end of the document would: the text's fonts and colours join the
// document's tables (a font of the same name and kind, a colour of the same
// value, is shared) and its content, tables and pictures included, follows
// the document's last paragraph.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/rtf/model.h"
#include "platform/sys/status.h"

namespace velmora::edition51 {

// Appends the content of `added` to `host`, renumbering the fonts and
// colours `added` refers to (in its runs and in the RTF it keeps as read).
void appendDocument(rtf::Document& host, const rtf::Document& added);

// The document a new file starts with: a Cyrillic Arial font table and the
// title (RTF) as its first paragraphs.
std::string newMergeDocument(std::string_view titleRtf);

// The failure a caller tells apart from a failed write (which carries the
// writer's status and its errno).
enum class MergeCode : int {
  Unreadable = -401,  // the existing file could not be read: left alone
};

// Adds `text` at the end of the document in `file` (a disk name), or of a
// new document holding `titleRtf` when the file does not exist. The file is
// read and replaced whole in its folder held open (sys::HeldFolder),
// through a temporary file: a failed write leaves it as it was. A link, a
// FIFO, a device or a folder at the name is refused, naming it; an
// existing file that can't be read (larger than `maxSize`) is left alone.
// `mode` gives the new file's mode from the mode it keeps or gets.
sys::Status appendToRtfFile(const std::string& file, std::string_view text, std::string_view titleRtf,
                            std::size_t maxSize, const std::function<mode_t(mode_t)>& mode = {});
// MERGERTF: adds an RTF text at the end of an RTF document file.
sys::Status MERGERTF(const std::string& file, std::string_view text, std::string_view titleRtf,
                     std::size_t maxSize);

}  // namespace velmora::edition51
