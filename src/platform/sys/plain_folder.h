// A folder reached from a folder taken as it is, with no symbolic link
// followed at any step below it, and held open: the files in it are looked
// up, read and written in that very folder, even when an entry on the way
// is replaced by a link meanwhile. For folders that others may write into
// (a shared program folder), so that nothing outside is read or written
// through a link planted there.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/status.h"

namespace velmora::sys {

// What stopped the walk to a folder or a file.
enum class PlainStep {
  Ok,
  Missing,   // an entry on the way does not exist
  Link,      // an entry on the way, or the file itself, is a symbolic link
  NotPlain,  // an entry is not a folder (on the way) or not a regular file (at the end)
};

class PlainFolder {
 public:
  PlainFolder() = default;
  ~PlainFolder();
  PlainFolder(PlainFolder&& other) noexcept;
  PlainFolder& operator=(PlainFolder&& other) noexcept;
  PlainFolder(const PlainFolder&) = delete;
  PlainFolder& operator=(const PlainFolder&) = delete;

  // Opens `base` (program text) as it is, then each "/"-separated step of
  // `below` without following a link. With `create` a missing last step is
  // made (mode 0777 less the user's mask). `stoppedAt` gets the path (program
  // text) of the entry that stopped the walk.
  static PlainFolder open(const std::string& base, std::string_view below, PlainStep* why = nullptr,
                          std::string* stoppedAt = nullptr, bool create = false);

  bool ok() const { return fd_ >= 0; }
  // The folder as the caller named it (program text, ending with "/").
  const std::string& text() const { return text_; }

  // The entry `name` of the folder without regard to case (an exact match
  // first): its name as the disk spells it, or none.
  std::optional<std::string> findEntry(std::string_view name) const;
  // What the entry `diskName` of the folder is, without following a link.
  PlainStep entryKind(const std::string& diskName) const;
  // A path that reaches the entry `diskName` through this open folder
  // (program text): what it names can't be moved elsewhere by a link on the
  // way, and the file system calls on it still refuse a link at its end
  // only when they say so.
  std::string heldPath(std::string_view diskName) const;
  // Opens the regular file `diskName` of the folder for reading, refusing a
  // link: the descriptor, or -1.
  int openFile(const std::string& diskName) const;
  // Writes the file `diskName` of the folder with the whole content of the
  // open file `sourceFd`, through a temporary file renamed over it. A new
  // file gets the mode the program's new files get, never the source's; a
  // replaced one keeps its own. Without `replace` an existing entry stays
  // and the copy fails (errno EEXIST).
  Status copyIn(int sourceFd, const std::string& diskName, bool replace) const;

 private:
  int fd_ = -1;
  std::string text_;
};

}  // namespace velmora::sys
