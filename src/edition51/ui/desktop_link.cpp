/*
 * Resolves the launcher's folder, an empty one meaning the user's desktop, and from it checks
 * whether the launcher file exists, writes it or deletes it; setClassicLink is what the settings
 * window's save calls first.
 */
#include "edition51/ui/desktop_link.h"

#include "core/frame/program_identity.h"
#include "core/frame/ui/dialogs.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/shortcut.h"

namespace velmora::edition51 {

namespace {
std::string folderOrDesktop(const std::string& folder) { return folder.empty() ? sys::desktopFolder() : folder; }
}  // namespace

std::string classicLinkFile(const ClassicState& st, const std::string& folder) {
  return sys::joinPath(folderOrDesktop(folder), st.appName + ".desktop");
}

bool classicLinkExists(const ClassicState& st, const std::string& folder) {
  return sys::fileExists(classicLinkFile(st, folder));
}

bool setClassicLink(const ClassicState& st, const std::string& folder, bool wanted) {
  const std::string dir = folderOrDesktop(folder);
  if (wanted)
    return frame::writeDesktopLauncher(sys::joinPath(dir, st.appName + ".lnk"), st.programFile, "",
                                     sys::joinPath(st.appFolder, std::string(frame::ICONFILE)),
                             st.appName + " v" + st.version, st.appFolder);
  const std::string file = classicLinkFile(st, dir);
  // Deleting counts as done when the file is already absent, so unticking the box twice still
  // answers true.
  return !sys::fileExists(file) || sys::eraseFile(file);
}

}  // namespace velmora::edition51
