// The dialog toolkit every window of the program shares: the message box
// showMessage (MSGMY), the animated message box MSG2ANIM of testing mode, the
// record input form INPUTREC through which every small data-entry dialog is
// made, and the window helpers LBLBOX (a frame of four thin labels),
// MOVEACTIVEWINDOW (drag a window), SETMENUTHEMES (menu colours), CREATELINK
// (desktop launcher) and ANIMATEWND (show or hide a window with an animation).
//
// Every box is a modal window of the gui layer: "WinMsg" for both message
// boxes and "WinEdit" for the input form, so the test driver answers them by
// these names. Each runs its own event loop until it is answered, in which
// other handlers and timers run: a caller looks its windows up again by name
// afterwards (platform/gui/window.h). Texts are windows-1251.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/colour.h"
#include "platform/gui/paint.h"
#include "platform/gui/window.h"
#include "platform/text/strings.h"

namespace velmora::frame {

// ---- metrics ----

// The sizes, colours and details in which the two editions' boxes and input
// form differ. The defaults are edition 6.1's; an edition chooses its own
// once at start, before any box is shown (useDialogMetrics).
struct DialogMetrics {
  // The colour theme: light (input controls), medium (backgrounds), dark
  // (title strips, the form's separator line).
  common::Colour light = common::CLR_LIGHT, medium = common::CLR_MEDIUM, dark = common::CLR_DARK;
  // Own title strips: height, the row of the white line under it, font.
  int messageStripHeight = 20, messageStripLine = 19;
  int formStripHeight = 22, formStripLine = 20;
  gui::Font stripFont{.name = "Times", .size = 11, .bold = true};
  // MSG2ANIM: its frame's thickness, the growing and the fading times.
  int animatedFrame = 2, animatedShowMs = 150, animatedHideMs = 400;
  // The boxes' and the form's owner-drawn buttons carry the light colour as
  // their back colour (the painter decides what it makes of it).
  bool lightButtons = false;
  // Input form: "Control_01" (two digits) or "Control_1".
  bool twoDigitControlNames = true;
  // Input form: a check box right of a 250-wide label at column 300 x k one
  // row up (false), or at column 130 x k on its label's row (true).
  bool checkBoxAtInputColumn = false;
  // Input form: controls under their label stand at column 20, or 20 x k
  // when scaled, and are this wide x k; a memo box is memoWidth x k wide.
  bool scaleWideColumn = false;
  int wideWidth = 300, memoWidth = 300;
};

// Chooses the metrics of every box and form shown afterwards. They are one
// set per process, as a process runs one edition.
void useDialogMetrics(const DialogMetrics& metrics);
const DialogMetrics& dialogMetrics();

// ---- message boxes ----

// A box titled `title` showing `text` (lines separated by CR LF). Without
// captions there is one button "Ok"; with exactly two captions two buttons.
// A list of any other length also gives the single "Ok", so the box can
// always be closed. Returns 1 only when the first of two buttons was
// pressed, else 2 (also for "Ok" and when the box is closed otherwise).
// The message box MSGMY.
int showMessage(std::string_view title, std::string_view text, const std::vector<std::string>& captions = {});

// showMessage for a question whose answer matters: 1 or 2 for the button
// pressed, 0 when the box was closed without pressing one (Escape, the
// window manager). The choice box MSGMYCHOICE.
int askChoice(std::string_view title, std::string_view text, const std::vector<std::string>& captions);

// The stop box of failures that end an action ("Stop" and the like): a
// message box with the one button "Ok".
void stopBox(std::string_view title, std::string_view text);

// Colours of MSG2ANIM: message text, background and the 2-pixel frame.
struct MessageColours {
  common::Colour text, back, frame;
};

// The message box of testing mode: no title strip (the title is not shown),
// the caller's colours, shown growing from its centre and fading out when it
// closes. The second button (or "Ok") has the focus, so Enter gives 2.
// Captions and result as for showMessage.
int animatedMessageBox(std::string_view title, std::string_view text, const MessageColours& colours,
                       const std::vector<std::string>& captions = {});
// MSG2ANIM: shows the animated message box.
int MSG2ANIM(std::string_view title, std::string_view text, const MessageColours& colours,
             const std::vector<std::string>& captions = {});

// ---- record input form ----

// One value of the form: what a field gives back.
struct InputValue {
  enum class Kind { None, Text, Number, Logical, Date };
  Kind kind = Kind::None;
  std::string text;   // Text: as typed, not trimmed; "" for a caption row
  double number = 0;  // Number: the typed number, or the item number of a list
  bool logical = false;
  text::Date date;    // Date: an empty date when the box holds none

  bool hasValue() const { return kind != Kind::None; }
  static InputValue ofText(std::string t) { return {Kind::Text, std::move(t)}; }
  static InputValue ofNumber(double n) { return {Kind::Number, {}, n}; }
  static InputValue ofLogical(bool b) { return {Kind::Logical, {}, 0, b}; }
  static InputValue ofDate(text::Date d) { return {Kind::Date, {}, 0, false, d}; }
};

enum class FieldKind { Caption, Logical, Date, Number, Text, Memo };

// One field of the form: the text before it, its initial value (whose kind
// chooses the control) and its format. Build fields with the makers below.
struct InputField {
  std::string label;
  FieldKind kind = FieldKind::Text;
  InputValue initial;
  // Text: chooses the layout only (up to 50 a short box, 51-100 a long box
  // under its label, 101-200 a small multi-line box, above 200 a large
  // multi-line box of at most that many characters).
  int size = 0;
  // Text: a character mask ("9" digit, "A" letter, "X" any, others literal);
  // a mask holding "*" makes a password box. Number: an input mask ("9999").
  std::string mask;
  // Number: the texts of a list; the value is the item number (from 1).
  std::vector<std::string> items;
  // Text: a button beside the box sets the box to the action's result.
  std::function<std::string()> action;
  // Checked when the first button is pressed, in field order, with every
  // field's value just read: false shows `message` (when not empty) in a box
  // titled "Ошибка ввода ", focuses this field and keeps the form open.
  std::function<bool(const std::vector<InputValue>&)> check;
  std::string message;
};

InputField captionField(std::string label);  // a caption row across the form
InputField textField(std::string label, std::string initial, int size);
InputField maskedField(std::string label, std::string initial, std::string mask);
InputField passwordField(std::string label, std::string initial = "");
InputField numberField(std::string label, double initial, std::string mask);
InputField listField(std::string label, std::vector<std::string> items, int initialItem = 1);
InputField logicalField(std::string label, bool initial);
InputField dateField(std::string label, text::Date initial);
InputField memoField(std::string label, std::string initial);
InputField actionField(std::string label, std::string initial, std::function<std::string()> action);

// The form "WinEdit". style 1 (what every window uses): a title strip of its
// own that drags the form; style 0: the system's caption bar. captions
// default to {"Сохранить", "Отмена"}. Returns one value per field, or none
// when the form was cancelled ("BUTTON_2") or closed otherwise.
std::optional<std::vector<InputValue>> askRecord(std::string_view title, const std::vector<InputField>& fields,
                                                 int style = 1, const std::vector<std::string>& captions = {});
// INPUTREC: shows the record input form and gives the values entered.
std::optional<std::vector<InputValue>> INPUTREC(std::string_view title, const std::vector<InputField>& fields,
                                                int style = 1, const std::vector<std::string>& captions = {});

// ---- window helpers ----

// A frame of four labels name+"1" .. name+"4" on the window being built:
// top and left sides in colours[0], bottom and right in colours[1]. It covers
// rows top .. bottom + thickness - 1 and columns left .. right + thickness - 1,
// so framing a whole window passes its height and width less the thickness.
void addLabelFrame(gui::Window& window, const std::string& name, int top, int left, int bottom, int right,
                   int thickness, const std::array<common::Colour, 2>& colours);
// LBLBOX: draws a frame of four thin labels.
void LBLBOX(gui::Window& window, const std::string& name, int top, int left, int bottom, int right,
            int thickness, const std::array<common::Colour, 2>& colours);

// Lets the user drag the window (the active one when none is given) with the
// mouse, as from its caption bar. Called while the mouse button is down.
void dragWindow(gui::Window* window = nullptr);
// MOVEACTIVEWINDOW: lets the user drag the window with the mouse.
void MOVEACTIVEWINDOW(gui::Window* window = nullptr);

// Menu colours from {light, medium, dark}, each red + 256 x green + 65536 x
// blue, for every menu drawn afterwards.
void setMenuColours(const std::array<int, 3>& colours);
// SETMENUTHEMES: sets the colours of menus drawn afterwards.
void SETMENUTHEMES(const std::array<int, 3>& colours);

// The 24 menu colour entries SETMENUTHEMES sets, in table order: bar
// from/to, bar texts (normal, selected, greyed), selected bar item from/to,
// item texts (normal, selected, greyed), item from/to, selected item
// from/to, greyed item from/to, picture column from/to, separator lines,
// and the selected item's border four times.
std::array<common::Colour, 24> menuThemeEntries(const std::array<int, 3>& colours);

// A desktop launcher: the link file's base name (its ".lnk" ending dropped)
// becomes <folder of the link file>/<base>.desktop starting `target`, with
// the icon and description, in `workingFolder`. The hot key has no place in
// a desktop launcher and is not stored. False when it cannot be written.
bool writeDesktopLauncher(const std::string& linkFile, const std::string& target, const std::string& hotKey,
                          const std::string& iconFile, const std::string& description,
                          const std::string& workingFolder);
// CREATELINK: writes a desktop launcher.
bool CREATELINK(const std::string& linkFile, const std::string& target, const std::string& hotKey,
                const std::string& iconFile, const std::string& description, const std::string& workingFolder);

// Pops `menu` up just below the control `control` of `window`, at its left
// edge (a button's drop-down menu). Nothing when there is no such control.
void popUpButtonMenu(gui::Window& window, const std::string& control, std::vector<gui::MenuItem> menu);
// SHOWBTNDROPMENU: pops a button's drop-down menu up below it.
void SHOWBTNDROPMENU(gui::Window& window, const std::string& control, std::vector<gui::MenuItem> menu);
// Releases every defined window except the main window.
void releaseChildWindows();
// ALLCHILDRELEASE: releases every window but the main one.
void ALLCHILDRELEASE();
// A solid background colour for the window's menu bar and, when `menusToo`,
// for its drop-down menus.
void SETMENUBARCOLOR(gui::Window& window, const common::Colour& colour, bool menusToo = false);

inline constexpr int AW_CENTER = 16;
inline constexpr int AW_HIDE = 65536;
inline constexpr int AW_BLEND = 524288;

// With AW_HIDE the window fades out over `ms` and goes, ending a running
// window's run() with `result`; otherwise it is shown growing from its
// centre. True when it ran.
bool animateWindow(gui::Window& window, int ms, int flags, int result = 0);
// ANIMATEWND: shows a window growing or closes it fading.
bool ANIMATEWND(gui::Window& window, int ms, int flags, int result = 0);

// ---- shared pieces ----

// Installs the program's painter for every owner-drawn button (from the
// style rows, chosen by each button's "Cargo"); called again, or after
// useButtonPainter, it does nothing.
void installButtonPainter();
// An edition's own painter for every owner-drawn button, chosen once at
// start in place of the one above.
void useButtonPainter(gui::ButtonPainter painter);

// Lines of a message: tokens between CR and LF characters, so empty lines
// do not count; and the longest line's length.
int messageLineCount(std::string_view text);
int longestLineLength(std::string_view text);

gui::Color guiColour(const common::Colour& c);

}  // namespace velmora::frame
