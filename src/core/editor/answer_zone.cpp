/*
 * Keeps the zone window inside the plan window, turns the kept window into the zone that the
 * answer key holds, and writes that zone into a question's key. It also refuses plan pictures of
 * the wrong size and builds the zone message. limitZone runs before zoneOf, so the offsets it
 * records belong to a window that already sits inside the plan.
 */
#include "core/editor/answer_zone.h"

#include <algorithm>

#include "platform/text/strings.h"
#include "core/testfiles/project_text.h"

namespace velmora::editor {

// Example: a plan at x = 100 and 30 wide, with a zone clamped to 30 wide. The left rule moves x to
// 105, giving a right edge of 135 against the plan's 130. The right rule then sets x to 130 - 5 -
// 30 = 95.
ScreenRect limitZone(ScreenRect zone, const ScreenRect& plan) {
  zone.height = std::clamp(zone.height, kZoneMinHeight, kZoneMaxHeight);
  zone.width = std::clamp(zone.width, kZoneMinWidth, kZoneMaxWidth);
  if (zone.y < plan.y + kZoneMargin) zone.y = plan.y + kZoneMargin;
  if (zone.x < plan.x + kZoneMargin) zone.x = plan.x + kZoneMargin;
  // Applied last, so on a plan too small for the zone these win.
  if (plan.y + plan.height - (zone.y + zone.height) < kZoneMargin)
    zone.y = plan.y + plan.height - kZoneMargin - zone.height;
  if (plan.x + plan.width - (zone.x + zone.width) < kZoneMargin)
    zone.x = plan.x + plan.width - kZoneMargin - zone.width;
  return zone;
}

Zone zoneOf(const ScreenRect& zone, const ScreenRect& plan) {
  // Row is the vertical offset and column the horizontal one, given in the Zone's field order:
  // row, column, height, width.
  return {zone.y - plan.y, zone.x - plan.x, zone.height, zone.width};
}

// Column comes before row here, which is not the Zone's field order, so the text reads x, y,
// width, height.
std::string zoneText(const Zone& z) {
  return std::to_string(z.column) + " " + std::to_string(z.row) + " " + std::to_string(z.width) + " " +
         std::to_string(z.height);
}

std::string withZoneKey(std::string_view question, const Zone& z) {
  // An empty key, as from a question without the detail tag, leaves the question unchanged.
  std::string key = testfiles::textBetweenTags(testfiles::TAG_DETAIL, question, testfiles::kKeepMarkup);
  if (key.empty()) return std::string(question);
  // The first field is dropped. A missing points or section field becomes empty. Example: key
  // "K:3:2" with column 10, row 20, width 40 and height 30 becomes " P 10 20 40 30:3:2". Every
  // place the key's text appears in the question is replaced.
  std::vector<std::string> fields = text::splitPlain(key, ":");
  std::string points = fields.size() > 1 ? fields[1] : "";
  std::string section = fields.size() > 2 ? fields[2] : "";
  return text::replaceAll(question, key, " P " + zoneText(z) + ":" + points + ":" + section);
}

std::optional<std::string> planSizeRefusal(int width, int height, int screenWidth, int screenHeight,
                                           const frame::CoreTexts& texts) {
  std::string size = "\r\nw = " + std::to_string(width) + " h = " + std::to_string(height);
  // Width leaves kPlanScreenMargin pixels of the screen free; height may use the whole screen.
  // Example: on an 800-wide screen, a 780-wide plan is too big (780 > 770). Too big is checked
  // before too small.
  if (width > screenWidth - kPlanScreenMargin || height > screenHeight)
    return texts.text(frame::CoreText::PlanTooBig) + size;
  if (width < kPlanMinSide || height < kPlanMinSide) return texts.text(frame::CoreText::PlanTooSmall) + size;
  return std::nullopt;
}

// x is the zone's column and y its row.
std::string zoneMessage(std::string_view firstLine, const Zone& z) {
  return std::string(firstLine) + "\r\nx = " + std::to_string(z.column) + "    y = " + std::to_string(z.row) +
         "    w = " + std::to_string(z.width) + "    h = " + std::to_string(z.height);
}

}  // namespace velmora::editor
