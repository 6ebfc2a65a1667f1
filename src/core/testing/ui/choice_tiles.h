// The choice positions (pictures BOt1..BOt9 with their number labels
// LOt1..LOt9) and the order and matching tiles (lblAn1..lblAn9) of the
// testing window, the same in both editions; each edition gives its sizes,
// colours and faces.
#pragma once
#include <functional>
#include <string>

#include "platform/gui/window.h"
#include "core/questions/answer_keys.h"

namespace velmora::testing {

// Shows the nine pictures when `labels` is 0 or more, and label k when k <= `labels`.
void showChoicePositions(gui::Window& win, int labels);

// Ticks or unticks the position of the picture or label `name` ("BOt" or
// "LOt" and the position's digit) in `marks` ('1' ticked) and shows it: the
// picture "OT_1" or "OT_0", the label in `ticked` or `plain`. A name without
// a position's digit, a position that is not shown, or one beyond `marks`
// changes nothing. The window's event loop runs between the picture and the
// label, which may close the window or end the run: `win` (the holder's
// window, nullptr once gone) and `marks` are read again after it.
void toggleChoicePosition(gui::Window* const& win, std::string& marks, const std::string& name, gui::Color ticked,
                          gui::Color plain);

// Unticks the pictures of the positions ticked in `ticks`, their labels in `plain`.
void clearTickedPositions(gui::Window& win, const std::string& ticks, gui::Color plain);

// The tiles of an edition: tile k (from 1) with its left edge at left(k),
// all at `y`; the order tiles in "Arial" of `orderSize`, the matching tiles
// in "Symbol" of `matchingSize`, both bold.
struct TileLook {
  std::function<int(int k)> left;
  int y = 0, width = 0, height = 0;
  gui::Color fore, back;
  double orderSize = 0, matchingSize = 0;
  bool sunken = false;
};

// The nine tiles of an order or matching question, the first n active (n
// the key's length): an order tile cycles through 1..n, a matching tile
// through the targets up to the key's largest digit.
void showAnswerTiles(gui::Window& win, questions::AnswerKind kind, const std::string& aTrue, const TileLook& look);

// Moves a matching tile on to its next target.
void cycleMatchingTile(gui::Window& win, const std::string& tile, int max);

}  // namespace velmora::testing
