#include "core/testfiles/media_folder.h"

#include "core/frame/refusals.h"
#include "platform/sys/paths.h"

namespace velmora::testfiles {

MediaFolder openMediaFolder(const std::string& mediaFolder, bool create) {
  std::string path = mediaFolder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // The walk starts two levels up: the program folder is taken as it is,
  // the projects folder and the media folder must be no links.
  std::string projects = sys::folderOf(path);
  while (projects.size() > 1 && projects.back() == '/') projects.pop_back();
  const std::string base = sys::folderOf(projects);
  const std::string below = sys::baseNameOf(projects) + "/" + sys::baseNameOf(path);
  MediaFolder m;
  sys::PlainStep why = sys::PlainStep::Ok;
  std::string at;
  m.folder = sys::HeldFolder::open(base, below, &why, &at, create);
  if (why == sys::PlainStep::Link) m.link = at;
  return m;
}

MediaFileLookup findMediaFile(const MediaFolder& media, std::string_view name) {
  MediaFileLookup r;
  const std::optional<std::string> entry = media.folder.findEntry(name);
  if (!entry) return r;
  switch (media.folder.entryKind(*entry)) {
    case sys::PlainStep::Ok: r.path = media.folder.heldPath(*entry); break;
    case sys::PlainStep::Link: r.link = media.folder.text() + sys::programName(*entry); break;
    default: break;
  }
  return r;
}

std::string linkRefusal(std::string_view path) { return frame::entryRefusal(sys::EntryKind::Link, path); }

}  // namespace velmora::testfiles
