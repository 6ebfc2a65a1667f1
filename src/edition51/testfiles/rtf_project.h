// The classic edition's project: one RTF document <name>.rtf in the
// projects folder, with its pictures, sounds and plan pictures in the media
// folder <name>/ beside it, and the bracket tags typed into its text.
// Reading one takes only a regular file of bounded size, never following a
// link to a device or a FIFO.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtf/reader.h"
#include "platform/sys/picture_size.h"

namespace velmora::edition51 {

// Largest project or picture file read whole.
inline constexpr std::uint64_t kMostProjectBytes = rtf::kMaxRtfFileSize;

// The project file of a project name in the projects folder (which ends
// with the folder separator).
std::string projectFilePath(std::string_view projectsFolder, std::string_view name);
// The media folder of a project file: its path without the extension,
// followed by the folder separator.
std::string mediaFolderOf(std::string_view projectFile);

// Reads the whole file into `text`: true when it was read and holds more
// than blanks, tabs and line ends. A file that can't be read leaves `text`
// empty.
bool readFileText(const std::string& path, std::string& text, std::uint64_t maxBytes = kMostProjectBytes);
// READFROMSTREAM: reads a whole file into a text.
bool READFROMSTREAM(const std::string& path, std::string& text, std::uint64_t maxBytes = kMostProjectBytes);

// The size of a GIF picture from bytes 7 to 10 of its file; when the file
// can't be read or is no GIF, `ok` is false and `message` says which.
struct GifSize {
  bool ok = false;
  sys::PictureSize size;
  std::string message;
};
GifSize readGifSize(const std::string& path);
// GIFSIZE: reads a GIF picture's size from its header.
GifSize GIFSIZE(const std::string& path);
inline constexpr std::string_view kGifReadError = "Error when reading file ";
inline constexpr std::string_view kNotGifError = "This file is not a GIF file!";

// The document head (font and colour tables): everything before the first
// "[HEADER"; "" when there is none. Readers put it before a piece of the
// document to convert the piece on its own.
std::string documentHead(std::string_view projectText);

}  // namespace velmora::edition51
