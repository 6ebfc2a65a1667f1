/*
 * Reads and sets a control's properties by name, as strings. property maps each name to the
 * control's typed getter or to a field of its description, and renders flags as "1"/"0", numbers
 * as decimal text and colours as "r,g,b". setProperty parses the string once as a number and
 * passes it to the typed setter, taking the untouched coordinate, size or font fields from the
 * description. colorText and parseColor write and read the colour format.
 */
#include "platform/gui/control_properties.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <vector>

#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"
#include "platform/text/strings.h"

namespace velmora::gui {

std::string colorText(Color c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The text must have exactly three comma-separated parts, each numeric after trimming and within
// 0-255: " 12, 40 ,7" gives {12,40,7}, while "12,40" and "12,300,7" give nothing.
std::optional<Color> parseColor(const std::string& s) {
  auto parts = text::splitPlain(s, ",");
  if (parts.size() != 3) return std::nullopt;
  int v[3];
  for (int i = 0; i < 3; ++i) {
    std::string t = text::trimAll(parts[i]);
    if (!text::isNumber(t)) return std::nullopt;
    v[i] = int(text::toNumber(t));
    if (v[i] < 0 || v[i] > 255) return std::nullopt;
  }
  return Color{v[0], v[1], v[2]};
}

std::string property(const Control& c, const std::string& name) {
  // Names match in any case, so "FontSize" reads the same as "fontsize".
  const std::string p = text::lower(name);
  const ControlImpl& impl = *c.impl();
  const ControlDesc& d = impl.desc;
  QWidget* w = impl.widget;
  if (p == "value") return c.value();
  if (p == "text") return c.text();
  if (p == "caption") return c.caption();
  if (p == "enabled") return c.enabled() ? "1" : "0";
  if (p == "visible") return c.visible() ? "1" : "0";
  if (p == "x") return std::to_string(c.x());
  if (p == "y") return std::to_string(c.y());
  if (p == "width") return std::to_string(c.width());
  if (p == "height") return std::to_string(c.height());
  if (p == "fontname") return w ? cp(w->font().family()) : "";
  if (p == "fontsize") return w ? text::formatNumber(c.fontSize(), 0, 0) : "";
  // Without a widget, the font reads as not bold, while its name and size read empty.
  if (p == "fontbold") return w && w->font().bold() ? "1" : "0";
  if (p == "forecolor") return d.fore ? colorText(*d.fore) : "";
  if (p == "backcolor") return d.back ? colorText(*d.back) : "";
  if (p == "items") {
    std::string r;
    // Items are joined by CR LF with no trailing separator, so {"a","b"} reads "a\r\nb".
    for (auto& i : c.items()) r += (r.empty() ? "" : "\r\n") + i;
    return r;
  }
  if (p == "itemcount" || p == "rowcount") return std::to_string(c.rowCount());
  if (p == "itemwidths") {
    // A status bar's parts as wide as they are shown.
    std::string r;
    // Only a status bar has parts; any other kind, or a control with no widget, reads an empty
    // list.
    if (w && d.kind == Kind::StatusBar)
      for (QLabel* part : w->findChildren<QLabel*>())
        r += (r.empty() ? "" : ",") + std::to_string(part->width());
    return r;
  }
  if (p == "cargo") return d.cargo;
  if (p == "picture") return d.picture;
  if (p == "readonly") return d.readOnly ? "1" : "0";
  if (p == "interval") return std::to_string(d.interval);
  if (p == "caret")
    if (auto* e = qobject_cast<QLineEdit*>(w)) return std::to_string(e->cursorPosition());
  // Focus is compared by control name against the window's focused control.
  if (p == "focused") return c.window().focusedControl() == d.name ? "1" : "0";
  return "";
}

bool setProperty(Control& c, const std::string& name, const std::string& v) {
  const std::string p = text::lower(name);
  ControlImpl& impl = *c.impl();
  ControlDesc& d = impl.desc;
  // The number is parsed for every name: numeric properties use it, and text properties use v as
  // given.
  const int n = int(text::toNumber(v));
  if (p == "value" || p == "text") c.setValue(v);
  else if (p == "caption") c.setCaption(v);
  else if (p == "enabled") c.setEnabled(n != 0);
  else if (p == "visible") c.setVisible(n != 0);
  else if (p == "x") c.move(n, d.y);
  else if (p == "y") c.move(d.x, n);
  else if (p == "width") c.resize(n, d.height);
  else if (p == "height") c.resize(d.width, n);
  else if (p == "fontname") { Font f = d.font; f.name = v; c.setFont(f); }
  else if (p == "fontsize") { Font f = d.font; f.size = text::toNumber(v); c.setFont(f); }
  else if (p == "fontbold") { Font f = d.font; f.bold = n != 0; c.setFont(f); }
  else if (p == "forecolor") { auto col = parseColor(v); if (!col) return false; c.setColors(col, d.back); }
  else if (p == "backcolor") { auto col = parseColor(v); if (!col) return false; c.setColors(d.fore, col); }
  else if (p == "items") c.setItems(v.empty() ? std::vector<std::string>{} : text::splitPlain(v, "\r\n"));
  else if (p == "cargo") d.cargo = v;
  else if (p == "caret") {
    // Only a line edit takes a caret; any other widget refuses it.
    if (!qobject_cast<QLineEdit*>(impl.widget.data())) return false;
    c.setCaret(n);
  }
  else if (p == "picture") c.setPicture(v);
  else if (p == "interval") { d.interval = n; if (impl.timerOn) timerStart(impl); }
  else if (p == "readonly") {
    // The flag is kept in the description and also passed to whichever of the two text widgets the
    // control is.
    d.readOnly = n != 0;
    if (auto* e = qobject_cast<QLineEdit*>(impl.widget.data())) e->setReadOnly(n != 0);
    if (auto* e = qobject_cast<QPlainTextEdit*>(impl.widget.data())) e->setReadOnly(n != 0);
  } else return false;
  return true;
}

}  // namespace velmora::gui
