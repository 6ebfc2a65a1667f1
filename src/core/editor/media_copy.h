// A picture, sound or plan picture an author chose, put into the project's
// media folder under its own name, as both editions' editors do it. The
// media folder is reached without following a link and a media file that
// is a link is refused. A file of that name already there is replaced only
// when the author agrees, and only when it differs from the chosen one.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace velmora::editor {

enum class MediaCopyOutcome {
  Copied,    // the chosen file now stands in the media folder
  Used,      // the file there is the chosen one, or holds the same bytes
  Declined,  // a different file of that name is there and stays: insert nothing
  Link,      // the media folder, the folder above it or the file is a link
  Failed,    // the chosen file could not be read or the copy not written
};

struct MediaCopy {
  MediaCopyOutcome outcome = MediaCopyOutcome::Failed;
  std::string name;  // the file's name in the media folder
  std::string link;  // the link's path, for Link
  bool inserted() const { return outcome == MediaCopyOutcome::Copied || outcome == MediaCopyOutcome::Used; }
};

// The question asked before a different file of that name is replaced.
std::string replaceMediaQuestion(std::string_view name);

// Copies `chosen` into `mediaFolder` (made when missing) under its name.
// `confirmReplace` gets replaceMediaQuestion and returns true for "yes".
// A new file gets the mode of the program's new files, never the chosen
// file's own.
MediaCopy copyMediaIntoProject(const std::string& chosen, const std::string& mediaFolder,
                               const std::function<bool(std::string_view question)>& confirmReplace);

}  // namespace velmora::editor
