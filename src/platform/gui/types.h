// Descriptions of windows and controls. Every text is windows-1251; numbers
// of items, rows and pages count from 1 (0 = none).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::gui {

struct Color {
  int r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

struct Font {
  std::string name;  // "" = the toolkit's default family
  double size = 0;   // points; 0 = default size
  bool bold = false, italic = false, underline = false;
};

// Key codes and modifiers (the values of the toolkit underneath, so a letter
// is its upper-case ASCII code).
namespace key {
inline constexpr int Escape = 0x01000000, Tab = 0x01000001, Backspace = 0x01000003,
                     Return = 0x01000004, Enter = 0x01000005, Insert = 0x01000006,
                     Delete = 0x01000007, Home = 0x01000010, End = 0x01000011,
                     Left = 0x01000012, Up = 0x01000013, Right = 0x01000014, Down = 0x01000015,
                     PageUp = 0x01000016, PageDown = 0x01000017, F1 = 0x01000030, F4 = 0x01000033;
inline constexpr int Shift = 0x02000000, Ctrl = 0x04000000, Alt = 0x08000000;
}  // namespace key

enum class Kind {
  Label,        // text, or an empty coloured strip
  OwnerButton,  // painted by the program's painter (see paint.h)
  Button,       // the toolkit's own button
  TextBox,      // one line; see TextMode
  EditBox,      // several lines; value lines end in CR LF
  DatePicker,   // a drop-down calendar; value "dd.mm.yyyy"
  Spinner,      // whole numbers from min to max
  CheckBox,     // value "1" or "0"
  RadioGroup,   // one button per item; value = item number
  ComboBox,     // drop-down list; value = item number, "text" = the shown text
  ListBox,      // value = item number
  Grid,         // rows of text cells under `items` as column headers (none when all are ""); value = current row
  Browse,       // rows supplied by `source`; value = current row
  Image,        // `picture` shown (stretched when `stretch`)
  Frame,        // a titled border
  Tabs,         // one page per item; controls with parentControl = this name sit on a page
  ToolBar,      // picture buttons (`tools`), each addressed by its own name
  StatusBar,    // one text part per item
  Host,         // an empty slot for a widget of another layer (web view, rich edit)
  Timer,        // no window; fires `on.timer` every `interval` ms while enabled
};

enum class TextMode { Plain, Masked, Password, Date, Number };
// Where an owner-drawn button's picture stands against its caption: left of
// it, right of it (caption left), above or below it (caption above), or
// alone, stretched over the button (no caption drawn).
enum class PicturePlace { Left, Right, Above, Below, Only };
enum class Align { Left, Center, Right };

using Handler = std::function<void()>;
// Returns true when the key is taken (it then does not reach the control).
using KeyHandler = std::function<bool(int key, int modifiers)>;

struct Events {
  Handler click, dblclick, change, gotFocus, lostFocus, timer;
  Handler mouseDown;  // the left mouse button went down on the control
  // A combo box's drop-down list closed, chosen from or not; it runs once the
  // choice (if any) is the box's position.
  Handler listClosed;
  KeyHandler keyPress;
};

struct MenuItem {
  std::string name;     // for the test driver and for enable/check calls
  std::string caption;  // "" with no children = a separator
  Handler action;
  std::vector<MenuItem> children;
  std::string picture;
  bool checked = false;
  bool enabled = true;
};

struct ToolButton {
  std::string name;  // "" = a separator
  std::string picture;
  std::string caption;  // shown beside the picture when not empty
  std::string tooltip;
  Handler click;
  std::vector<MenuItem> dropDown;  // a drop-down arrow beside the picture
  bool checkable = false;
};

// Rows for a Browse control; rows count from 1.
struct BrowseSource {
  std::function<int()> rowCount;
  std::function<std::string(int row, int column)> cell;
  std::function<std::optional<Color>(int row)> rowColor;  // text colour, may be empty
};

// Fields in the order C++ designated initializers want them.
struct ControlDesc {
  std::string name;
  Kind kind = Kind::Label;
  int x = 0, y = 0, width = 0, height = 0;
  std::string caption;             // label/button/check box/frame text, text box value
  std::vector<std::string> items;  // list entries, radio buttons, tab pages, grid headers, status parts
  TextMode mode = TextMode::Plain;
  std::string mask;                // Masked/Number: "9" digit, "A" letter, "X" any; others literal
  int maxLength = 0;               // 0 = no limit
  bool readOnly = false;
  // A one-line text box: its whole text is selected when it gets the focus,
  // the caret at its start, so that typing replaces the value shown.
  bool selectOnFocus = false;
  int min = 0, max = 100;          // spinner
  int interval = 1000;             // timer, ms
  std::optional<Color> fore, back;
  bool transparent = false;        // no background of its own
  Align align = Align::Left;
  Font font;
  std::string picture;             // resource name or file
  bool stretch = false;            // image: scale the picture to the control
  std::string cargo;               // free text kept with the control
  std::string tooltip;
  bool enabled = true, visible = true;
  bool editable = false;           // combo box: the shown text can be typed
  bool horizontal = false;         // radio group: buttons side by side
  std::string parentControl;       // a Tabs control of the same window ...
  int page = 0;                    // ... and its page (from 1)
  std::vector<int> columnWidths;   // grid, browse
  // Grid, browse: the columns (numbered from 1) whose values must show
  // whole, such as numbers and dates: each is made as wide as its widest
  // cell and its heading whenever its rows change, never narrower than its
  // width above.
  std::vector<int> wholeColumns;
  // Status bar: each part's width in pixels, in the order of its items; the
  // parts given no width (0 or beyond the list) share what is left.
  std::vector<int> itemWidths;
  // Grid: the alignment of each column's cells, kept by every fill of the
  // grid (columns beyond the list keep the toolkit's).
  std::vector<Align> columnAlign;
  std::vector<ToolButton> tools;   // tool bar
  BrowseSource source;             // browse
  Events on;
  int toolSize = 0;                // tool bar: picture buttons this many pixels square (0 = the toolkit's)
  std::vector<std::string> pictures;  // tab pages: a picture beside each page's title ("" none)
  bool sunken = false;             // label: a sunken edge around it
  // Label: sized to its text, as wide as its longest line when no width is
  // given, and at least as high as its lines wrapped at its width. Combo
  // box: made wider than its width where its longest entry would be cut.
  bool fitText = false;
  // Label: a line wider than the label breaks inside a word too (a path, a
  // long name), not only at blanks, so that all of it shows; the caption
  // still reads as it was given.
  bool breakWords = false;
  // Label, check box or owner-drawn button: a caption whose font gets a
  // point smaller at a time, down to 6 points, until the caption fits on one
  // line, or in a label high enough for more, on the lines it wraps into
  // (again each time the caption changes).
  bool shrinkToFit = false;
  // Image: the picture in its natural size, scrolled vertically inside the
  // control when taller; controls whose parentControl names the image sit
  // on the picture and scroll with it.
  bool scroll = false;
  // Owner-drawn button: the picture's place, and whether the picture's
  // background (the colour of its top-left pixel) shows the button's back
  // colour instead of what lies under it.
  PicturePlace picturePlace = PicturePlace::Left;
  bool opaquePicture = false;
  // Combo box: the drop-down list at most this many pixels high (0 = the
  // toolkit's), and its background (none = the toolkit's).
  int listHeight = 0;
  std::optional<Color> listBack;
};

enum class WindowKind { Main, Child, Modal };

// What a close asked by the desktop does (the caption's close button, the
// window manager's Alt+F4, a close message): the window closes with its
// closeResult; nothing happens; or the window's own closing runs
// (onCloseAsked), which may refuse, ask first or close it.
enum class CloseRule { Close, Ignore, OwnRoad };

struct WindowDesc {
  std::string name;
  WindowKind kind = WindowKind::Child;
  int x = 0, y = 0, width = 400, height = 300;
  std::string title;
  bool caption = true;    // the system's caption bar
  bool sysMenu = true;    // close box
  bool resizable = false;
  bool topmost = false;
  std::optional<Color> back;
  std::string icon;
  int closeResult = 0;    // result of a run ended by closing the window otherwise
  CloseRule closeRule = CloseRule::Close;
  Handler onCloseAsked;   // the own closing, for CloseRule::OwnRoad
  Handler onInit;         // once, when first shown
  Handler onRelease;      // when the window goes away
  Handler onSize;         // after every change of the window's size
  Handler onMove;         // after every change of the window's place
  Handler onDeactivate;   // the window stopped being the active window
  // The name of an open window inside whose area this one is drawn, as part
  // of it: a see-through background then shows what lies under it on any
  // display. Its place and size still read and take screen pixels; a
  // resizable one is sized by dragging its 4-pixel edges.
  std::string inside;
  // Bounds of a resizable window's size; 0 = no bound.
  int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
  // Background and text of the tool tips shown over this window's controls;
  // none = the toolkit's.
  std::optional<Color> toolTipBack, toolTipText;
};

enum class Cursor { Arrow, Hand, Cross, Wait, IBeam };

}  // namespace velmora::gui
