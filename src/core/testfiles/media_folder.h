// The media folder of a project, PROJECT/<name>/, as both editions' builders,
// the import and the editors take it: the projects folder, the media folder
// and each media file must stand where they are named, none of them a
// symbolic link, since a link planted in the shared program folder would
// make the program read a private file elsewhere into a test or write files
// outside PROJECT. One place for the rule.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/held_folder.h"

namespace velmora::testfiles {

struct MediaFolder {
  sys::HeldFolder folder;  // open when the folder exists and no link leads to it
  std::string link;         // the entry that is a link, when one stopped it
  bool ok() const { return folder.ok(); }
};

// Opens the media folder `mediaFolder` (program text, ".../PROJECT/<name>"
// with or without the final "/"), the folder above it and the folder
// itself reached without following a link. With `create` a missing media
// folder is made.
MediaFolder openMediaFolder(const std::string& mediaFolder, bool create = false);

// A media file of the folder by a name the project gives, found without
// regard to case: a path that reads it in the open folder, or none; `link`
// gets its path when the entry found is a link.
struct MediaFileLookup {
  std::optional<std::string> path;
  std::string link;
};
MediaFileLookup findMediaFile(const MediaFolder& media, std::string_view name);

// The message that refuses a link, naming it.
std::string linkRefusal(std::string_view path);

}  // namespace velmora::testfiles
