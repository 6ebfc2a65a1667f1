// Colours of the menus of every window. A window's own menu bar, its pop-up
// menus and a control's context menu are set through Window and Control.
#pragma once
#include "platform/gui/types.h"

namespace velmora::gui {

// Colours of every menu bar and menu drawn afterwards.
struct MenuColors {
  Color barFrom, barTo;                      // menu bar background
  Color barText, barTextSelected, barTextGreyed;
  Color barSelectedFrom, barSelectedTo;      // the selected menu bar item
  Color itemText, itemTextSelected, itemTextGreyed;
  Color itemFrom, itemTo;                    // menu item background
  Color itemSelectedFrom, itemSelectedTo;
  Color greyedFrom, greyedTo;                // greyed menu item background
  Color pictureFrom, pictureTo;              // the picture column
  Color separator1, separator2;
  Color selectedBorder;                      // outline of the selected item
};
void setMenuColors(const MenuColors& c);

}  // namespace velmora::gui
