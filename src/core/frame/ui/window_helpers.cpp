// LBLBOX, MOVEACTIVEWINDOW, SETMENUTHEMES, CREATELINK, ANIMATEWND and the
// small pieces the boxes share.
#include <algorithm>

#include "core/frame/ui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/sys/paths.h"
#include "platform/sys/shortcut.h"
#include "platform/text/cp1251.h"
#include "platform/text/strings.h"

namespace velmora::frame {

using common::Colour;

// Copies the three channels of a common colour into the GUI's colour type.
gui::Color guiColour(const Colour& c) { return {c.r, c.g, c.b}; }

namespace {
// A single shared instance, built on first use. useDialogMetrics overwrites it as a whole, and
// every later dialogMetrics call, including those in the message boxes, reads the new values.
DialogMetrics& metrics() {
  static DialogMetrics m;
  return m;
}
}  // namespace

void useDialogMetrics(const DialogMetrics& m) { metrics() = m; }
const DialogMetrics& dialogMetrics() { return metrics(); }

// Counts the CR LF-separated pieces as text::tokenCount reports them. The message boxes turn this
// count into height at 20 pixels per line.
int messageLineCount(std::string_view text) { return int(text::tokenCount(text, "\r\n")); }

// Gives the byte length of the longest CR LF-separated line, e.g. lines of 2 and 4 bytes give 4.
// The message boxes multiply it by 9 or 10 to get a width.
int longestLineLength(std::string_view text) {
  int longest = 0;
  for (const std::string& line : text::tokens(text, "\r\n")) longest = std::max(longest, int(line.size()));
  return longest;
}

// Adds four labels named name1 to name4. Top and left use colours[0], bottom and right use
// colours[1], and each is `thickness` thick.
void addLabelFrame(gui::Window& window, const std::string& name, int top, int left, int bottom, int right,
                   int thickness, const std::array<Colour, 2>& colours) {
  struct Side {
    int x, y, w, h, colour;
  };
  // The right side is `thickness` longer so that it also covers the bottom-right corner, where the
  // bottom side stops. With top 0, bottom 99 and thickness 1, the left side is 99 high and the
  // right side 100.
  const Side sides[4] = {
      {left, top, right - left, thickness, 0},
      {left, top, thickness, bottom - top, 0},
      {left, bottom, right - left, thickness, 1},
      {right, top, thickness, bottom - top + thickness, 1},
  };
  for (int i = 0; i < 4; ++i) {
    const Side& s = sides[i];
    window.add({.name = name + std::to_string(i + 1), .kind = gui::Kind::Label, .x = s.x, .y = s.y,
                .width = s.w, .height = s.h, .back = guiColour(colours[s.colour])});
  }
}

// LBLBOX: draws a frame of four thin labels.
void LBLBOX(gui::Window& window, const std::string& name, int top, int left, int bottom, int right,
            int thickness, const std::array<Colour, 2>& colours) {
  addLabelFrame(window, name, top, left, bottom, right, thickness, colours);
}

// With a null window, it picks an open window that reports itself active; if several do, the last
// one found wins. If none is found, nothing happens. Otherwise the move is handed to the windowing
// system.
void dragWindow(gui::Window* window) {
  if (!window) {
    for (const std::string& name : gui::openWindows())
      if (gui::Window* w = gui::findWindow(name); w && w->isActive()) window = w;
  }
  if (window) window->startSystemMove();
}

// MOVEACTIVEWINDOW: lets the user drag the window with the mouse.
void MOVEACTIVEWINDOW(gui::Window* window) { dragWindow(window); }

namespace {
// Reads a packed number with red in the low byte, then green, then blue. For example, 0x204080
// gives red 0x80, green 0x40, blue 0x20.
Colour fromNumber(int n) { return {n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF}; }
}  // namespace

// Builds the 24 theme entries from the three packed colours L, M and D, plus fixed black, white,
// greys and a border colour. setMenuColours reads these entries by 1-based number, so their order
// must match its mapping.
std::array<Colour, 24> menuThemeEntries(const std::array<int, 3>& colours) {
  const Colour L = fromNumber(colours[0]), M = fromNumber(colours[1]), D = fromNumber(colours[2]);
  const Colour black{0, 0, 0}, white{255, 255, 255}, grey{164, 164, 164}, border{10, 36, 106};
  return {L, M, black, white, grey, D, D, black, white, grey, L, M,
          D, D, L, M, D, L, Colour{168, 169, 163}, white, border, border, border, border};
}

// Reads entries 1 to 21 of the table and assigns each to one menu colour slot. Entries 22 to 24
// are never read here.
void setMenuColours(const std::array<int, 3>& colours) {
  const auto e = menuThemeEntries(colours);
  auto g = [&](int entry) { return guiColour(e[entry - 1]); };
  gui::MenuColors m;
  m.barFrom = g(1), m.barTo = g(2);
  m.barText = g(3), m.barTextSelected = g(4), m.barTextGreyed = g(5);
  m.barSelectedFrom = g(6), m.barSelectedTo = g(7);
  m.itemText = g(8), m.itemTextSelected = g(9), m.itemTextGreyed = g(10);
  m.itemFrom = g(11), m.itemTo = g(12);
  m.itemSelectedFrom = g(13), m.itemSelectedTo = g(14);
  m.greyedFrom = g(15), m.greyedTo = g(16);
  m.pictureFrom = g(17), m.pictureTo = g(18);
  m.separator1 = g(19), m.separator2 = g(20);
  m.selectedBorder = g(21);
  gui::setMenuColors(m);
}

// SETMENUTHEMES: sets the colours of menus drawn afterwards.
void SETMENUTHEMES(const std::array<int, 3>& colours) { setMenuColours(colours); }

// Opens the menu at the control's left edge, just below its bottom, using the position and height
// the control reports. An unknown control name shows nothing.
void popUpButtonMenu(gui::Window& window, const std::string& control, std::vector<gui::MenuItem> menu) {
  const gui::Control* c = window.control(control);
  if (!c) return;
  const int x = c->x(), y = c->y(), h = c->height();
  window.popupMenu(std::move(menu), x, y + h);
}

// SHOWBTNDROPMENU: pops a button's drop-down menu up below it.
void SHOWBTNDROPMENU(gui::Window& window, const std::string& control, std::vector<gui::MenuItem> menu) {
  popUpButtonMenu(window, control, std::move(menu));
}

// Releases each open window whose kind is not Main. Names that no longer resolve to a window are
// skipped.
void releaseChildWindows() {
  for (const std::string& name : gui::openWindows())
    if (gui::Window* w = gui::findWindow(name); w && w->kind() != gui::WindowKind::Main) w->release();
}

// ALLCHILDRELEASE: releases every window but the main one.
void ALLCHILDRELEASE() { releaseChildWindows(); }

void SETMENUBARCOLOR(gui::Window& window, const Colour& colour, bool menusToo) {
  window.setMenuBarColor(guiColour(colour), menusToo);
}

// Creates a shortcut named after the link file's base name, in that file's folder. The hot key is
// accepted but not used. Returns false when the name is empty after trimming; otherwise returns
// what the shortcut call reports.
bool writeDesktopLauncher(const std::string& linkFile, const std::string& target, const std::string& /*hotKey*/,
                          const std::string& iconFile, const std::string& description,
                          const std::string& workingFolder) {
  std::string base = sys::baseNameOf(linkFile);
  // A trailing .lnk in any letter case is stripped, e.g. "Game.LNK" becomes "Game". A name that is
  // only ".lnk" keeps it, because the check needs more than four characters.
  if (base.size() > 4 && text::upper(base.substr(base.size() - 4)) == ".LNK") base.resize(base.size() - 4);
  if (base.empty()) return false;
  std::string folder = sys::folderOf(linkFile);
  // A trailing slash is dropped unless the folder is "/" alone.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  sys::Shortcut s{.target = target, .arguments = {}, .icon = iconFile, .description = description,
                  .workingFolder = workingFolder};
  return sys::createShortcut(base, s, folder).ok();
}

// CREATELINK: writes a desktop launcher.
bool CREATELINK(const std::string& linkFile, const std::string& target, const std::string& hotKey,
                const std::string& iconFile, const std::string& description, const std::string& workingFolder) {
  return writeDesktopLauncher(linkFile, target, hotKey, iconFile, description, workingFolder);
}

// With AW_HIDE, the window closes with `result`, fading over `ms` only if AW_BLEND is also set.
// Otherwise the window is shown, animated over `ms` only with AW_CENTER, else at once. Always
// returns true.
bool animateWindow(gui::Window& window, int ms, int flags, int result) {
  if (flags & AW_HIDE) window.closeFading(result, (flags & AW_BLEND) ? ms : 0);
  else window.animateShow((flags & AW_CENTER) ? ms : 0);
  return true;
}

// ANIMATEWND: shows a window growing or closes it fading.
bool ANIMATEWND(gui::Window& window, int ms, int flags, int result) {
  return animateWindow(window, ms, flags, result);
}

}  // namespace velmora::frame
