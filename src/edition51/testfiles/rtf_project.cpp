/*
 * Builds a project's file and media folder paths, reads files whole, reads a GIF's pixel size from
 * its header, and cuts off the document head. readGifSize reads through readFileText, so an empty
 * or blank file counts as unreadable.
 */
#include "edition51/testfiles/rtf_project.h"

#include "edition51/testfiles/project_tags.h"
#include "platform/sys/files.h"
#include "platform/text/strings.h"

namespace velmora::edition51 {

std::string projectFilePath(std::string_view projectsFolder, std::string_view name) {
  return std::string(projectsFolder) + std::string(name) + ".rtf";
}

std::string mediaFolderOf(std::string_view projectFile) {
  const std::size_t slash = projectFile.find_last_of("/\\");
  const std::size_t dot = projectFile.rfind('.');
  const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  // "C:\p\quiz.rtf" gives "C:\p\quiz/". For "a.b/quiz" the dot lies before the slash, so the whole
  // path is kept: "a.b/quiz/".
  return std::string(projectFile.substr(0, hasExtension ? dot : projectFile.size())) + "/";
}

bool readFileText(const std::string& path, std::string& text, std::uint64_t maxBytes) {
  (void)sys::readWholeFile(path, maxBytes, text);  // left empty when it cannot be read
  // The read's own result is ignored; only what reached `text` decides.
  return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

GifSize readGifSize(const std::string& path) {
  std::string bytes;
  if (!readFileText(path, bytes)) return {false, {}, std::string(kGifReadError)};
  // A file cut short inside the size fields is no picture to measure.
  if (!bytes.starts_with("GIF") || bytes.size() < 10) return {false, {}, std::string(kNotGifError)};
  const auto u16 = [&bytes](std::size_t at) {
    // Little-endian: bytes 6-7 are the width and 8-9 the height, so ten bytes are needed.
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
  };
  return {true, {u16(6), u16(8)}, {}};
}

std::string documentHead(std::string_view projectText) {
  const std::size_t at = projectText.find("[HEADER");
  // The bracket is left open, so a tag such as "[HEADER]" matches at its start.
  return at == std::string_view::npos ? std::string() : std::string(projectText.substr(0, at));
}

bool READFROMSTREAM(const std::string& path, std::string& text, std::uint64_t maxBytes) {
  return readFileText(path, text, maxBytes);
}

GifSize GIFSIZE(const std::string& path) { return readGifSize(path); }

}  // namespace velmora::edition51
