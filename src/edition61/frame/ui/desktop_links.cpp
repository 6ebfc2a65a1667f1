/*
 * Holds the three fixed desktop launcher descriptions and brings the launcher files in one folder
 * into line with the check boxes ticked for them. desktopLinks supplies the table and
 * desktopLinkFile derives each file path from a base name. updateDesktopLinks walks the table in
 * order, writes a missing ticked launcher through makeDesktopShortcut, erases a present unticked
 * one, and returns the base names that failed.
 */
#include "edition61/frame/ui/desktop_links.h"

#include "core/frame/program_identity.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/shortcut.h"
#include "platform/text/literal.h"

namespace velmora::edition61 {

using frame::CNAMEAPP;
using frame::CVER;

using namespace velmora::text::literals;

namespace {
constexpr std::string_view kLinkExtension = ".desktop";
}

const std::array<DesktopLink, 3>& desktopLinks() {
  // Built once on first call; this element order is the order that the ticked array and the
  // dialog's check boxes follow.
  static const std::array<DesktopLink, 3> links = {{
      {"chkLnk1", std::string("Ярлык на рабочий стол - полностью программа"_w), std::string(CNAMEAPP), {}},
      {"chkLnk2", std::string("Ярлык на рабочий стол - только тестирование"_w),
       std::string(CNAMEAPP) + std::string(" (Тест)"_w), {"t"}},
      {"chkLnk3", std::string("Ярлык на рабочий стол - только редактор тестов"_w),
       std::string(CNAMEAPP) + std::string(" (Редактор)"_w), {"g"}},
  }};
  return links;
}

std::string desktopLinkFile(const DesktopLink& link, const std::string& folder) {
  // An empty folder means the desktop folder; the file name is the base name plus .desktop.
  return sys::joinPath(folder.empty() ? sys::desktopFolder() : folder,
                       link.baseName + std::string(kLinkExtension));
}

bool makeDesktopShortcut(const std::string& folder, const std::string& baseName, const std::string& target,
                         const std::vector<std::string>& arguments, const std::string& icon,
                         const std::string& description, const std::string& workingFolder) {
  // The status from createShortcut becomes true only when it reports ok.
  return sys::createShortcut(baseName, {target, arguments, icon, description, workingFolder}, folder).ok();
}

std::vector<std::string> updateDesktopLinks(const ProgramState& st, const std::array<bool, 3>& ticked,
                                            const std::string& folder) {
  std::vector<std::string> failed;
  // Resolved once, so the existence check and the shortcut writing use the same folder.
  const std::string dir = folder.empty() ? sys::desktopFolder() : folder;
  for (std::size_t i = 0; i < desktopLinks().size(); ++i) {
    const DesktopLink& link = desktopLinks()[i];
    const std::string file = desktopLinkFile(link, dir);
    const bool present = sys::fileExists(file);
    bool ok = true;
    // A ticked launcher that already exists and an unticked one that is absent both keep ok true
    // and are left alone.
    if (ticked[i] && !present)
      ok = makeDesktopShortcut(dir, link.baseName, st.programFile, link.arguments,
                               sys::joinPath(st.appFolder, std::string(frame::ICONFILE)), std::string("Версия "_w) + std::string(CVER), st.appFolder);
    else if (!ticked[i] && present)
      ok = sys::eraseFile(file).ok();
    // Failures are collected instead of ending the loop, so the later links are still handled.
    if (!ok) failed.push_back(link.baseName);
  }
  return failed;
}

// CREATESHORTCUTS: writes or deletes the ticked desktop launchers.
std::vector<std::string> CREATESHORTCUTS(const ProgramState& st, const std::array<bool, 3>& ticked,
                                         const std::string& folder) {
  return updateDesktopLinks(st, ticked, folder);
}

}  // namespace velmora::edition61
