// The answer zone of a position question: the limits that keep the zone
// inside its plan picture, the zone as the answer key holds it, and the key
// rewrite that makes a question a position question. Both editions' zone
// windows use these rules.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/frame/core_texts.h"

namespace velmora::editor {

// A window's place and outer size in screen pixels.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The zone as the author laid it: offsets of its top left corner from the
// plan's top left corner and its size ({row, column, height, width}).
struct Zone {
  int row = 0, column = 0, height = 0, width = 0;
  bool operator==(const Zone&) const = default;
};

inline constexpr int kZoneMinWidth = 30, kZoneMaxWidth = 300;
inline constexpr int kZoneMinHeight = 25, kZoneMaxHeight = 250;
inline constexpr int kZoneMargin = 5;
inline constexpr int kZoneStartSize = 40;

// The zone window's place after the limits: its size bounded, then kept 5
// pixels inside the plan's top and left edges, then inside its bottom and
// right edges (those win on a plan too small for the zone).
ScreenRect limitZone(ScreenRect zone, const ScreenRect& plan);
// The zone of a limited zone window over the plan.
Zone zoneOf(const ScreenRect& zone, const ScreenRect& plan);

// Column, row, width and height separated by single blanks.
std::string zoneText(const Zone& z);

// The question with its answer key made " P " + zone text + ":" + points +
// ":" + section, points and section taken from the key it had.
std::string withZoneKey(std::string_view question, const Zone& z);

// Size limits of a plan picture: the message that refuses it, or none.
inline constexpr int kPlanMinSide = 50;
inline constexpr int kPlanScreenMargin = 30;
// The messages' first lines are the edition's texts.
std::optional<std::string> planSizeRefusal(int width, int height, int screenWidth, int screenHeight,
                                           const frame::CoreTexts& texts);

// The zone message of the zone window's first menu item.
std::string zoneMessage(std::string_view firstLine, const Zone& z);

}  // namespace velmora::editor
