// The answer zone window WinZona: a see-through red rectangle that the
// author drags and sizes over the plan window WinPlan, with a context menu
// that ends the choice. The plan window is the caller's: it shows the plan
// picture at its own top left corner, has a timer TmrClose (stopped at
// first) that closes it once WinZona is gone, and calls MOVESIZEZONA when it
// moves while WinZona is open. Both editions' editors use these two.
#pragma once
#include <string>

#include "core/editor/answer_zone.h"
#include "platform/sys/picture_size.h"

namespace velmora::editor {

// What the author chose in the zone window's menu: nothing, the plan only,
// or the plan and the zone as the answer (the values are the items' numbers).
enum class ZoneOutcome { Nothing = 0, PlanOnly = 1, PlanAndZone = 2 };

// The author's choice and the zone, as the zone window leaves them.
struct ZoneChoice {
  ZoneOutcome outcome = ZoneOutcome::Nothing;  // NRETZONA
  Zone zone;  // AZONARCHW: all 0 until the zone is first moved or sized
};

// The texts of the context menu; the first is also the zone message's first line.
struct ZoneMenuTexts {
  std::string showZone, planAndChoice, planOnly, noChange;
};
ZoneMenuTexts defaultZoneMenuTexts();

// Opens WinZona over the middle of WinPlan, starts WinPlan's TmrClose and
// returns when WinZona has closed.
void openZoneWindow(ZoneChoice& choice, const ZoneMenuTexts& texts = defaultZoneMenuTexts());
// SETWINZONA: opens the zone window over the plan and waits until it closes.
void SETWINZONA(ZoneChoice& choice, const ZoneMenuTexts& texts = defaultZoneMenuTexts());

// Keeps WinZona within its limits over WinPlan and records the zone.
void keepZoneInPlan(ZoneChoice& choice);
// MOVESIZEZONA: keeps the zone window over the plan and records the zone.
void MOVESIZEZONA(ZoneChoice& choice);

// WinPlan: the plan picture `file` of `size` in a window as large as the
// picture, centred, framed in black; it opens WinZona over itself, waits
// under it and closes by its timer once WinZona is gone, leaving the
// author's choice in `choice`.
void showPlanWindow(const std::string& file, const sys::PictureSize& size, ZoneChoice& choice,
                    const ZoneMenuTexts& texts = defaultZoneMenuTexts());

}  // namespace velmora::editor
