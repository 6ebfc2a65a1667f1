// The files the RTF question editor writes: the project file at each save
// and the pictures, sounds and plan pictures copied into the project's media
// folder. Every failure comes back as the message to show; nothing is
// reported as done that did not happen.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "edition51/frame/text_tables.h"
#include "platform/sys/status.h"

namespace velmora::edition51::question_editor {

// Writes the project file whole through a temporary file renamed over it.
// A failure carries the write's cause and errno, and as its text the message
// naming the file and the reason (the file on disk is then the one before
// the save).
sys::Status saveProjectFile(const std::string& path, std::string_view rtf, const InterfaceTexts& texts);

// A media file for the project: its plain name once it stands in the media
// folder, or the message that refuses it.
struct MediaFile {
  std::string name;     // "" when refused
  std::string message;  // why, when refused ("" when the author declined)
  bool ok() const { return !name.empty(); }
};

// Whether the chosen file exists and its name can go into the project: the
// message that refuses it, or none.
std::optional<std::string> checkMediaChoice(const std::string& chosen, const InterfaceTexts& texts);

// Makes the media folder when it is missing and copies the chosen file into
// it under its own name (editor::copyMediaIntoProject): a file of that name
// there that holds the same bytes is referred to; a different one is
// replaced only when `confirmReplace` agrees, else nothing is inserted and
// the message is empty. `mediaFolder` ends with "/".
MediaFile copyIntoMediaFolder(const std::string& chosen, const std::string& mediaFolder,
                              const InterfaceTexts& texts,
                              const std::function<bool(std::string_view question)>& confirmReplace);

// The file dialog filter of a media insertion: the kind's word and the
// extensions it takes, as the dialog shows them, then the file patterns.
enum class MediaKind { Sound, Picture, Plan };
std::string mediaFilter(MediaKind kind, const InterfaceTexts& texts);

}  // namespace velmora::edition51::question_editor
