// INPUTREC: the record input form "WinEdit" that every small data-entry
// dialog is made with. Laid out for 800 pixels of desktop width and widened
// by the desktop width / 800; heights are not scaled.
#include <cmath>
#include <memory>

#include "core/frame/ui/dialogs.h"
#include "platform/text/literal.h"

namespace velmora::frame {

using namespace velmora::text::literals;

namespace {

// Shared base of every field maker: only the label, kind and initial value are set, and size,
// mask, items, action and check keep their defaults.
InputField field(std::string label, FieldKind kind, InputValue initial) {
  InputField f;
  f.label = std::move(label);
  f.kind = kind;
  f.initial = std::move(initial);
  return f;
}

}  // namespace

// A caption has no initial value; readValue gives it an empty text.
InputField captionField(std::string label) { return field(std::move(label), FieldKind::Caption, {}); }

InputField textField(std::string label, std::string initial, int size) {
  InputField f = field(std::move(label), FieldKind::Text, InputValue::ofText(std::move(initial)));
  f.size = size;
  return f;
}

InputField maskedField(std::string label, std::string initial, std::string mask) {
  // Size 0 keeps a masked field a short box; the mask, not the size, picks its control in
  // askRecord.
  InputField f = textField(std::move(label), std::move(initial), 0);
  f.mask = std::move(mask);
  return f;
}

InputField passwordField(std::string label, std::string initial) {
  // A mask of "*" alone is enough, because askRecord makes a password box whenever the mask holds
  // a star anywhere.
  return maskedField(std::move(label), std::move(initial), "*");
}

InputField numberField(std::string label, double initial, std::string mask) {
  InputField f = field(std::move(label), FieldKind::Number, InputValue::ofNumber(initial));
  f.mask = std::move(mask);
  return f;
}

InputField listField(std::string label, std::vector<std::string> items, int initialItem) {
  // A list is a number field with items: its value is the item number, and the empty mask goes
  // unused because a combo box is built instead.
  InputField f = numberField(std::move(label), initialItem, "");
  f.items = std::move(items);
  return f;
}

InputField logicalField(std::string label, bool initial) {
  return field(std::move(label), FieldKind::Logical, InputValue::ofLogical(initial));
}

InputField dateField(std::string label, text::Date initial) {
  return field(std::move(label), FieldKind::Date, InputValue::ofDate(initial));
}

InputField memoField(std::string label, std::string initial) {
  return field(std::move(label), FieldKind::Memo, InputValue::ofText(std::move(initial)));
}

InputField actionField(std::string label, std::string initial, std::function<std::string()> action) {
  // Size 0 keeps it a short box. askRecord tests for the action before any mask, so the "..."
  // button layout takes precedence.
  InputField f = textField(std::move(label), std::move(initial), 0);
  f.action = std::move(action);
  return f;
}

namespace {

constexpr const char* kForm = "WinEdit";
constexpr common::Colour kWhite{255, 255, 255};
constexpr common::Colour kGrey{128, 128, 128};
// The height of every one-line control, and of the date picker and "..." button placed beside one.
constexpr int kBoxHeight = 24;

// Numbers controls from 1. With two-digit names field 0 becomes "Control_01", otherwise
// "Control_1". From field 9 on, both give "Control_10" and up.
std::string controlName(size_t i) {
  std::string n = std::to_string(i + 1);
  if (dialogMetrics().twoDigitControlNames && n.size() < 2) n = "0" + n;
  return "Control_" + n;
}

// Input controls are light and turn white while they have the focus.
gui::Events focusColours(const std::string& name) {
  // Each handler looks its control up by name when it fires, because the control does not exist
  // yet when these events are attached to its description.
  auto paint = [name](common::Colour c) {
    return [name, c] {
      if (gui::Control* ctl = gui::findControl(kForm, name)) ctl->setColors(std::nullopt, guiColour(c));
    };
  };
  // The lost-focus colour is read from the metrics once, when the field's control is described.
  return {.gotFocus = paint(kWhite), .lostFocus = paint(dialogMetrics().light)};
}

// Only the first item is measured: a list whose first item has 25 or more characters goes under
// its label.
bool longList(const InputField& f) { return !f.items.empty() && f.items.front().size() >= 25; }

// Reads the value of field i from its control.
InputValue readValue(const InputField& f, size_t i) {
  // Values come from the live controls by name, so a field whose control cannot be found gives a
  // None value, not its initial one.
  gui::Control* c = gui::findControl(kForm, controlName(i));
  if (!c) return {};
  switch (f.kind) {
    case FieldKind::Caption: return InputValue::ofText("");
    case FieldKind::Logical: return InputValue::ofLogical(c->number() != 0);
    // A text that does not parse as a date gives an empty Date.
    case FieldKind::Date: return InputValue::ofDate(text::parseDate(c->value()).value_or(text::Date{}));
    case FieldKind::Number:
      // For a list, the control's number is the chosen item. For a plain number, the text is
      // trimmed before conversion.
      if (!f.items.empty()) return InputValue::ofNumber(c->number());
      return InputValue::ofNumber(text::toNumber(text::trimAll(c->value())));
    case FieldKind::Text:
    case FieldKind::Memo: return InputValue::ofText(c->value());
  }
  return {};
}

// Enter in a one-line control presses the form's first button, as in any
// form; a box of several lines keeps Enter for its line ends.
bool pressDefaultOnEnter(int key, int modifiers) {
  // Return or Enter count, with Shift as well; with Ctrl or Alt held, the key stays with the
  // control.
  if ((key != gui::key::Return && key != gui::key::Enter) || (modifiers & (gui::key::Ctrl | gui::key::Alt)))
    return false;
  gui::Control* ok = gui::findControl(kForm, "BUTTON_1");
  // Returning false leaves the key to the control when the first button is missing or disabled.
  if (!ok || !ok->enabled()) return false;
  // The button's own click handler runs, so the checks and closing behave as for a mouse click.
  if (gui::Handler press = ok->events().click) press();
  return true;
}

}  // namespace

std::optional<std::vector<InputValue>> askRecord(std::string_view title, const std::vector<InputField>& fields,
                                                 int style, const std::vector<std::string>& captions) {
  installButtonPainter();
  const DialogMetrics& m = dialogMetrics();
  // Widths and x positions scale by desktop width over 800. At 1024 pixels W is 1.28, so the
  // form's 330 becomes 422.
  const double W = gui::screenWidth() / 800.0;
  auto sc = [W](double v) { return int(std::lround(v * W)); };
  const int width = sc(330);
  // Only style 1 draws its own strip; every other value, not only 0, uses the system caption.
  const bool strip = style == 1;
  const std::string shownTitle = "   " + std::string(title);

  // Height 100 is provisional; the form is resized once all rows are laid out. Closing it any
  // other way gives 0, the same as Cancel.
  gui::Window& w = gui::defineWindow({.name = kForm, .kind = gui::WindowKind::Modal, .width = width, .height = 100,
                                      .title = shownTitle, .caption = !strip, .sysMenu = false,
                                      .back = guiColour(m.medium), .closeResult = 0});
  gui::Window* self = &w;
  if (strip) {
    // Pressing the mouse on the strip drags the form, taking the place of the absent caption bar.
    w.add({.name = "lblTit", .kind = gui::Kind::Label, .x = 0, .y = 1, .width = width,
           .height = m.formStripHeight, .caption = shownTitle, .fore = guiColour(kWhite),
           .back = guiColour(m.dark), .font = m.stripFont,
           .on = {.mouseDown = [self] { dragWindow(self); }}});
    w.add({.name = "Line1", .kind = gui::Kind::Label, .x = 0, .y = m.formStripLine, .width = width, .height = 1,
           .back = guiColour(kWhite)});
  }

  // r is the top of the next row. It starts below the strip at 40, or at 10 with a system caption.
  int r = strip ? 40 : 10;
  const gui::Color light = guiColour(m.light);
  const int wideColumn = m.scaleWideColumn ? sc(20) : 20;
  for (size_t i = 0; i < fields.size(); ++i) {
    const InputField& f = fields[i];
    const std::string name = controlName(i);
    const std::string label = "Label_" + std::to_string(i + 1);
    // A plain text box above 50 characters, or a list whose first item exceeds 25 characters, gets
    // a 200-wide label instead of 100.
    const bool wideLabel = (f.kind == FieldKind::Text && f.mask.empty() && !f.action && f.size > 50) ||
                           (f.kind == FieldKind::Number && !f.items.empty() && f.items.front().size() > 25);
    // Each row starts as a label with a short box right of it; the switch reshapes the box for the
    // field's kind.
    gui::ControlDesc lbl{.name = label, .kind = gui::Kind::Label, .x = 20, .y = r,
                         .width = wideLabel ? sc(200) : sc(100), .height = 30, .caption = f.label,
                         .transparent = true};
    // A short input control right of its label.
    gui::ControlDesc box{.name = name, .kind = gui::Kind::TextBox, .x = sc(130), .y = r, .width = sc(180),
                         .height = kBoxHeight, .maxLength = 255, .back = light, .on = focusColours(name)};
    // A wide control under its label.
    auto below = [&](int height) {
      // Moving a control under its label: the label shrinks to 20 and r moves down 20, so the row
      // height added later counts from below the label.
      lbl.height = 20;
      r += 20;
      box.x = wideColumn;
      box.y = r;
      box.width = sc(m.wideWidth);
      box.height = height;
    };
    // The default row height; kinds that need more or less space set their own.
    int rows = 30;
    switch (f.kind) {
      case FieldKind::Caption:
        lbl.width = sc(300);
        lbl.height = 20;
        lbl.align = gui::Align::Center;
        // A caption still gets a hidden control under its name, so control numbers keep matching
        // field positions.
        box = {.name = name, .kind = gui::Kind::Label, .visible = false};
        rows = 20;
        break;
      case FieldKind::Logical:
        box.kind = gui::Kind::CheckBox;
        if (m.checkBoxAtInputColumn) {
          box.y = r;
        } else {
          lbl.width = 250;
          box.x = sc(300);
          box.y = r - 5;
        }
        box.width = 20;
        box.height = 30;
        box.caption = f.initial.logical ? "1" : "";
        // Without a back colour and drawn transparent, the check box shows the form's background
        // instead of the light input colour.
        box.back.reset();
        box.transparent = true;
        break;
      case FieldKind::Date: {
        box.mode = gui::TextMode::Date;
        // The date box and picker move right by 20 x (W - 1) beyond their scaled positions; at W =
        // 1.28 that adds 6 pixels.
        box.width = sc(160) + int(std::lround(20 * (W - 1)));
        box.caption = text::formatDate(f.initial.date);
        const std::string picker = name + "D";
        // The label is added before the picker; clearing its name keeps it from being added a
        // second time after the switch.
        w.add(lbl);
        lbl.name.clear();
        w.add({.name = picker, .kind = gui::Kind::DatePicker, .x = sc(290) + int(std::lround(20 * (W - 1))),
               .y = r, .width = 20, .height = kBoxHeight,
               .on = {.change = [name, picker] {
                 gui::Control* p = gui::findControl(kForm, picker);
                 gui::Control* t = gui::findControl(kForm, name);
                 if (!p || !t) return;
                 t->setValue(p->value());
                 t->setFocus();
                 t->setCaret(0);
               }}});
        break;
      }
      case FieldKind::Number:
        if (!f.items.empty()) {
          box.kind = gui::Kind::ComboBox;
          box.items = f.items;
          // Only a list with a long first item moves under its label.
          if (longList(f)) below(kBoxHeight), rows = 30;
        } else {
          box.mode = gui::TextMode::Number;
          box.mask = f.mask;
          box.maxLength = 0;
          box.caption = text::formatNumber(f.initial.number);
          // Entering the box selects the whole number, so typing replaces it.
          box.selectOnFocus = true;
        }
        break;
      case FieldKind::Text:
        box.caption = f.initial.text;
        if (f.action) {
          // The box gives up 22 pixels to the "..." button at its right end, so the row keeps its
          // full width.
          box.width = sc(180) - 22;
          const std::string button = name + "B";
          w.add(lbl);
          lbl.name.clear();
          auto action = f.action;
          w.add({.name = button, .kind = gui::Kind::Button, .x = sc(130) + sc(180) - 22, .y = r, .width = 22,
                 .height = kBoxHeight, .caption = "...", .on = {.click = [name, action] {
                   if (gui::Control* t = gui::findControl(kForm, name)) t->setValue(action());
                 }}});
        } else if (f.mask.find('*') != std::string::npos) {
          box.mode = gui::TextMode::Password;
        } else if (!f.mask.empty()) {
          box.mode = gui::TextMode::Masked;
          box.mask = f.mask;
          box.maxLength = 0;
        } else if (f.size > 200) {
          below(90);
          box.kind = gui::Kind::EditBox;
          box.maxLength = f.size;
          // Together with the 20 taken by below(), the large box's row advances r by 114.
          rows = 64 + 30;
        } else if (f.size > 100) {
          // A 101-200 text box is placed under its label like below(), but 40 high, and its label
          // keeps a height of 30.
          r += 20;
          box.kind = gui::Kind::EditBox;
          box.x = wideColumn;
          box.y = r;
          box.width = sc(m.wideWidth);
          box.height = 40;
          box.maxLength = 0;
          rows = 20 + 30;
        } else if (f.size > 50) {
          below(kBoxHeight);
        }
        break;
      case FieldKind::Memo:
        // The label above the box, so the box does not hide it.
        below(90);
        box.width = sc(m.memoWidth);
        box.kind = gui::Kind::EditBox;
        box.caption = f.initial.text;
        box.maxLength = 0;
        // With below()'s 20, the memo row also advances r by 114, the same as a large text box.
        rows = 94;
        break;
    }
    // Multi-line boxes keep Enter for line ends; the check box, lists and one-line boxes press the
    // first button on Enter.
    if (box.kind != gui::Kind::EditBox && box.kind != gui::Kind::Label) box.on.keyPress = pressDefaultOnEnter;
    if (!lbl.name.empty()) w.add(lbl);
    w.add(box);
    // List and check box states are set through the added control's number: the item from 1, or 1
    // and 0.
    if (f.kind == FieldKind::Number && !f.items.empty())
      if (gui::Control* c = w.control(name)) c->setNumber(int(f.initial.number));
    if (f.kind == FieldKind::Logical)
      if (gui::Control* c = w.control(name)) c->setNumber(f.initial.logical ? 1 : 0);
    r += rows;
  }

  const std::vector<std::string> defaults{std::string("Сохранить"_w), std::string("Отмена"_w)};
  // Captions are used only when at least two are given; extra ones are ignored, and fewer fall
  // back to the defaults.
  const std::vector<std::string>& caps = captions.size() >= 2 ? captions : defaults;
  // The dark separator sits 10 below the last row and leaves 20 pixels at each side.
  w.add({.name = "LblLine1", .kind = gui::Kind::Label, .x = 20, .y = r + 10, .width = width - 40, .height = 1,
         .back = guiColour(m.dark)});
  std::optional<gui::Color> buttonBack;
  if (m.lightButtons) buttonBack = light;

  // The values are shared with the click handler, which fills them; they are returned only when
  // run() gives 1.
  auto values = std::make_shared<std::vector<InputValue>>();
  w.add({.name = "BUTTON_1", .kind = gui::Kind::OwnerButton, .x = width - 230, .y = r + 25, .width = 100,
         .height = 20, .caption = caps[0], .back = buttonBack, .on = {.click = [self, &fields, values] {
           std::vector<InputValue> read;
           // Every field is read before any check runs, so each check sees the whole form, later
           // fields included.
           for (size_t i = 0; i < fields.size(); ++i) read.push_back(readValue(fields[i], i));
           *values = read;
           for (size_t i = 0; i < fields.size(); ++i) {
             // The first failing check in field order wins: its message is shown, its control gets
             // the focus, the form stays open, and later checks do not run.
             if (!fields[i].check || fields[i].check(read)) continue;
             if (!fields[i].message.empty()) showMessage("Ошибка ввода "_w, fields[i].message);
             // The message box ran its own event loop, so the form is activated again before the
             // focus is set.
             self->activate();
             self->setFocus(controlName(i));
             return;
           }
           // Result 1 marks the form as saved; BUTTON_2 and every other way of closing give 0.
           self->close(1);
         }}});
  w.add({.name = "BUTTON_2", .kind = gui::Kind::OwnerButton, .x = width - 120, .y = r + 25, .width = 100,
         .height = 20, .caption = caps[1], .back = buttonBack, .on = {.click = [self] { self->close(0); }}});

  // The buttons stand 25 below the last row and are 20 high, leaving 15 pixels beneath them.
  const int height = r + 60;
  w.resize(width, height);
  // The one-pixel white and grey frame goes only around forms with their own strip. Height - 1 and
  // width - 1 with thickness 1 reach the last row and column.
  if (strip) addLabelFrame(w, "lblW", 0, 0, height - 1, width - 1, 1, {kWhite, kGrey});
  w.setFocus("Label_1");
  w.center();
  // Any result but 1 means cancelled or closed, so values a failed check had read are not
  // returned.
  if (w.run() != 1) return std::nullopt;
  return *values;
}

// INPUTREC: shows the record input form and gives the values entered.
std::optional<std::vector<InputValue>> INPUTREC(std::string_view title, const std::vector<InputField>& fields,
                                                int style, const std::vector<std::string>& captions) {
  return askRecord(title, fields, style, captions);
}

}  // namespace velmora::frame
