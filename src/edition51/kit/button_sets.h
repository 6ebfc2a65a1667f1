// The classic edition's button style table: the style rows (AOBCLR) and the
// buttons that name their row and hover picture (AOBUTTON), in its two sets:
// the start set of the launcher and testing mode, and the editor set the
// editor window puts in place while it is open. One table is in force at a
// time; every owner-drawn button is painted from it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "edition51/kit/colours.h"
#include "core/common/button_styles.h"
#include "core/common/colour.h"

namespace velmora::edition51::kit {

// A button listed in the table: the window name followed directly by the
// control name ("WinGentbar1"), its style number and the picture it shows
// while hovered ("" for none).
struct ListedButton {
  std::string name;
  int style = 0;
  std::string hoverPicture;
};

// Style rows use the fill kinds 1-4 of the shared painter; any other kind
// paints no fill (these buttons have no solid face).
struct ButtonTable {
  std::vector<common::ButtonStyle> styles;  // AOBCLR
  std::vector<ListedButton> buttons;        // AOBUTTON
};

ButtonTable startSet();
ButtonTable editorSet();

// Style 1 of the start set (the testing window's start button): green while
// no test runs, red while one runs.
common::ButtonStyle greenStartStyle();
common::ButtonStyle redStartStyle();

// The first listed button whose name begins with window + control; none when
// the button is not listed.
const ListedButton* listedButton(const ButtonTable& table, std::string_view window, std::string_view control);

// The row a button is painted with: its listed style's first row, else the
// table's first row.
const common::ButtonStyle& buttonStyle(const ButtonTable& table, std::string_view window, std::string_view control);

// The picture a button shows: a listed button its row's hover picture while
// hovered ("" gives none) and its own picture otherwise; an unlisted button
// always its own picture.
std::string buttonPicture(const ButtonTable& table, std::string_view window, std::string_view control,
                          std::string_view ownPicture, bool hovered);

// The "Cargo" text a listed button keeps with its control: its style number,
// then "," and its hover picture when it has one ("3,WC"); "" for a button
// painted with the first row. Taken from the table in force.
std::string buttonCargo(std::string_view window, std::string_view control);

// The table in force (the start set until another is put in place): one per
// process, as a process runs one edition on one desktop.
const ButtonTable& currentButtons();
// Puts the start set or the editor set in place. The launcher restores the
// start set after each mode; the editor window puts the editor set in place
// when it opens.
void useStartSet();
void useEditorSet();
// Testing mode: the start button's style turns red while a test runs and
// green again when it ends (style 1 of the table in force is replaced).
void markTestRunning(bool running);

}  // namespace velmora::edition51::kit
