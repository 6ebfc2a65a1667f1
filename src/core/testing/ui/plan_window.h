// The plan window WinPlan of both editions' testing windows, as wide as its
// picture: the plan picture of the open question in its own size, scrolled
// when it is taller than the window may be, and for a plan question (kind P) the marker the
// person sets on it with a click. Each edition gives what differs: the
// screen margins, the marker, the cursor, the hint and the Ok button.
#pragma once
#include <string>

#include "platform/gui/window.h"
#include "core/questions/judge.h"

namespace velmora::testing {

struct PlanWindowLook {
  int widthMargin = 0;   // a picture wider than the screen less this is refused
  int fitMargin = 0;     // a picture at most the screen height less this is shown whole,
  int cappedMargin = 0;  // a taller one in a window of the screen height less this
  gui::Color back;       // the window's background
  // The marker lblZona (its name, place and parent are set here), and where
  // its top-left corner stands from a clicked point: `left` pixels left and
  // `above` pixels above it. Opened again, the window shows the corner at
  // the point itself.
  gui::ControlDesc marker;
  int markerLeft = 0, markerAbove = 0;
  int clickShift = 0;    // taken from both coordinates of a click on the picture
  gui::Cursor cursor = gui::Cursor::Arrow;  // over the picture ...
  bool cursorOnlyForPlan = false;           // ... or only for a plan question
  std::string hint;      // lbl1 under the picture of a plan question, left of Ok, fitted to its room
  int okWidth = 0, okFromRight = 0;         // ButOk's width and its left edge from the right edge
};

struct PlanPicture {
  std::string file;
  int width = 0, height = 0;
};

// Stores the point (x, y) of the picture as the marker and moves lblZona of
// an open plan window to it.
void placePlanMarker(questions::PlanMarker& marker, int x, int y, const PlanWindowLook& look);

// Shows the window modally until Ok closes it; a click on a plan question's
// picture places `marker` (which must outlive the window). False, and no
// window, when the picture is wider than the screen allows.
bool runPlanWindow(const PlanPicture& picture, bool planQuestion, questions::PlanMarker& marker, int screenWidth,
                   int screenHeight, const PlanWindowLook& look);

}  // namespace velmora::testing
