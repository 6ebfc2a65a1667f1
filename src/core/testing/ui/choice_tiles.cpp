/*
 * Drives the nine choice positions and the nine answer tiles of the testing window. Ticks live in
 * a marks string, one '0' or '1' per position at index k-1, and pictures and labels are found by
 * name plus the position's digit. Toggling runs the event loop mid-way, so the window pointer and
 * marks are read again after it. Each tile gets a click handler that finds its control by name and
 * advances the caption.
 */
#include "core/testing/ui/choice_tiles.h"

#include "platform/text/strings.h"

namespace velmora::testing {

namespace {

// Only single digits 1..9 are passed, so each name ends in exactly one digit.
std::string digit(int k) { return std::to_string(k); }

}  // namespace

void showChoicePositions(gui::Window& win, int labels) {
  for (int k = 1; k <= 9; ++k) {
    // With labels -1 everything is hidden. With labels 4, all nine pictures show, but only labels
    // 1..4 do.
    win.control("BOt" + digit(k))->setVisible(labels >= 0);
    win.control("LOt" + digit(k))->setVisible(k <= labels);
  }
}

void toggleChoicePosition(gui::Window* const& win, std::string& marks, const std::string& name, gui::Color ticked,
                          gui::Color plain) {
  // The position is the name's last character, so "LOt7" gives 7. A name ending in a non-digit
  // falls outside 1..9 and returns.
  const int k = name.empty() ? 0 : name.back() - '0';
  if (!win || k < 1 || k > 9) return;
  const gui::Control* clicked = win->control(name);
  if (!clicked || !clicked->visible()) return;
  const std::size_t at = static_cast<std::size_t>(k - 1);
  if (at >= marks.size()) return;
  marks[at] = marks[at] == '1' ? '0' : '1';
  win->control("BOt" + digit(k))->setPicture(marks[at] == '1' ? "OT_1" : "OT_0");
  // Handlers run here may clear the window holder or shrink marks, and `win` is a reference to
  // that holder.
  gui::processEvents();
  // The loop may have ended the run (its answer area reset) or left the
  // window: the mark is read again.
  if (!win || at >= marks.size()) return;
  win->control("LOt" + digit(k))->setColors(marks[at] == '1' ? ticked : plain, std::nullopt);
}

void clearTickedPositions(gui::Window& win, const std::string& ticks, gui::Color plain) {
  // The loop stops at the shorter of nine positions and the ticks string.
  for (int k = 1; k <= 9 && static_cast<std::size_t>(k) <= ticks.size(); ++k) {
    if (ticks[static_cast<std::size_t>(k - 1)] != '1') continue;
    win.control("BOt" + digit(k))->setPicture("OT_0");
    gui::processEvents();
    win.control("LOt" + digit(k))->setColors(plain, std::nullopt);
  }
}

void showAnswerTiles(gui::Window& win, questions::AnswerKind kind, const std::string& aTrue, const TileLook& look) {
  const std::string key = text::trimAll(aTrue);
  const int n = static_cast<int>(key.size());
  const int max = questions::largestKeyDigit(key);
  const bool order = kind == questions::AnswerKind::Order;
  gui::Window* w = &win;
  for (int k = 1; k <= 9; ++k) {
    const std::string name = "lblAn" + digit(k);
    // Tiles beyond the key's length get no caption and are disabled. Order tiles start at their
    // own number, and matching tiles start at the first target's caption.
    const std::string caption = k > n ? "" : order ? digit(k) : questions::matchingCaption(k, 1);
    gui::Control& tile = win.add(
        {.name = name, .kind = gui::Kind::Label, .x = look.left(k), .y = look.y,
         .width = look.width, .height = look.height, .caption = caption, .fore = look.fore, .back = look.back,
         .align = gui::Align::Center,
         .font = {order ? "Arial" : "Symbol", order ? look.orderSize : look.matchingSize, true}, .enabled = k <= n,
         .sunken = look.sunken});
    tile.setCursor(gui::Cursor::Hand);
    // A tile lives in its window, so the window outlives its clicks.
    if (order)
      tile.events().click = [w, name, n] {
        gui::Control& c = *w->control(name);
        c.setCaption(digit(questions::nextOrderNumber(static_cast<int>(text::toNumber(c.caption())), n)));
      };
    else
      tile.events().click = [w, name, max] { cycleMatchingTile(*w, name, max); };
  }
}

// Looks the tile up by name, advances its caption to the next target up to `max`, then lets
// pending events run.
void cycleMatchingTile(gui::Window& win, const std::string& tile, int max) {
  gui::Control& c = *win.control(tile);
  c.setCaption(questions::nextMatchingCaption(c.caption(), max));
  gui::processEvents();
}

}  // namespace velmora::testing
