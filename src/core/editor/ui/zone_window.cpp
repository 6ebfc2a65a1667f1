#include "core/editor/ui/zone_window.h"

#include "core/frame/program_identity.h"
#include "core/frame/ui/dialogs.h"
#include "core/frame/ui/window_services.h"
#include "platform/gui/window.h"
#include "platform/text/literal.h"

namespace velmora::editor {

using namespace velmora::text::literals;

namespace {

constexpr common::Colour kBlack{0, 0, 0};
constexpr int kOpacity = 100;  // of 255
constexpr int kEdge = 4;       // the frame band that sizes the zone

ScreenRect placeOf(const gui::Window& w) { return {w.x(), w.y(), w.width(), w.height()}; }

// The body of the zone inside its sizing band: it drags the zone and holds
// the menu.
void fitBody(gui::Window& zone) {
  if (gui::Control* body = zone.control("lblZona")) {
    body->move(kEdge, kEdge);
    body->resize(std::max(1, zone.width() - 2 * kEdge), std::max(1, zone.height() - 2 * kEdge));
  }
}

}  // namespace

ZoneMenuTexts defaultZoneMenuTexts() {
  return {std::string("Зона првильного ответа"_w), std::string("Включить в вопрос план и выбор"_w),
          std::string("Включить в вопрос только план"_w), std::string("Завершить без изменений"_w)};
}

void keepZoneInPlan(ZoneChoice& choice) {
  gui::Window* plan = gui::findWindow("WinPlan");
  gui::Window* zone = gui::findWindow("WinZona");
  if (!plan || !zone) return;
  const ScreenRect planRect = placeOf(*plan), now = placeOf(*zone);
  const ScreenRect limited = limitZone(now, planRect);
  // Setting the place or size calls this again, which then finds nothing to change.
  if (limited.width != now.width || limited.height != now.height) zone->resize(limited.width, limited.height);
  if (limited.x != now.x || limited.y != now.y) zone->move(limited.x, limited.y);
  choice.zone = zoneOf(limited, planRect);
}

// MOVESIZEZONA: keeps the zone window over the plan and records the zone.
void MOVESIZEZONA(ZoneChoice& choice) { keepZoneInPlan(choice); }

void openZoneWindow(ZoneChoice& choice, const ZoneMenuTexts& texts) {
  ZoneChoice* c = &choice;
  gui::Window& w = gui::defineWindow({
      .name = "WinZona",
      .kind = gui::WindowKind::Modal,
      .width = kZoneStartSize,
      .height = kZoneStartSize,
      .caption = false,
      .resizable = true,
      .back = gui::Color{255, 0, 0},
      .onSize =
          [c] {
            if (gui::Window* z = gui::findWindow("WinZona")) fitBody(*z);
            keepZoneInPlan(*c);
          },
      .onMove = [c] { keepZoneInPlan(*c); },
      .inside = "WinPlan",
  });
  gui::Window* self = &w;
  frame::setWindowOpacity(w, kOpacity);
  w.add({.name = "lblZona", .kind = gui::Kind::Label, .transparent = true,
         .on = {.mouseDown = [self] { frame::dragWindow(self); }}});
  fitBody(w);
  auto choose = [self, c](ZoneOutcome outcome) {
    return [self, c, outcome] {
      keepZoneInPlan(*c);
      c->outcome = outcome;
      self->close();
    };
  };
  std::string firstLine = texts.showZone;
  w.control("lblZona")->setContextMenu({
      {.name = "ZonaShow", .caption = texts.showZone,
       .action = [c, firstLine] { frame::showMessage(frame::CNAMEAPP, zoneMessage(firstLine, c->zone)); }},
      {.name = "Zona2", .caption = texts.planAndChoice, .action = choose(ZoneOutcome::PlanAndZone)},
      {.name = "Zona1", .caption = texts.planOnly, .action = choose(ZoneOutcome::PlanOnly)},
      {.name = "Zona0", .caption = texts.noChange, .action = choose(ZoneOutcome::Nothing)},
  });
  if (gui::Control* timer = gui::findControl("WinPlan", "TmrClose")) timer->start();
  w.center();
  w.run();
}

// SETWINZONA: opens the zone window over the plan and waits until it closes.
void SETWINZONA(ZoneChoice& choice, const ZoneMenuTexts& texts) { openZoneWindow(choice, texts); }

void showPlanWindow(const std::string& file, const sys::PictureSize& size, ZoneChoice& choice,
                    const ZoneMenuTexts& texts) {
  ZoneChoice* c = &choice;
  gui::Window& w = gui::defineWindow({
      .name = "WinPlan",
      .kind = gui::WindowKind::Modal,
      .width = size.width,
      .height = size.height,
      .caption = false,
      .onMove =
          [c] {
            if (gui::findWindow("WinZona")) keepZoneInPlan(*c);
          },
  });
  gui::Window* self = &w;
  // While the zone window is open it is modal over the plan: a click on the
  // picture closes the plan only after it.
  auto closePlan = [self] {
    if (!gui::findWindow("WinZona")) self->close();
  };
  w.add({.name = "imgPlan", .kind = gui::Kind::Image, .width = size.width, .height = size.height,
         .picture = file, .on = {.click = closePlan}});
  frame::addLabelFrame(w, "lblPlan", 0, 0, size.height - 1, size.width - 1, 1, {kBlack, kBlack});
  w.add({.name = "TmrClose", .kind = gui::Kind::Timer, .interval = 1000, .enabled = false,
         .on = {.timer = closePlan}});
  w.center();
  // The zone window opens once the plan is on the screen (a window is put
  // on the screen only after its show handlers have run), then the plan
  // waits for its timer.
  w.show();
  gui::processEvents();
  openZoneWindow(choice, texts);
  if (gui::findWindow("WinPlan") == self) w.run();
}

}  // namespace velmora::editor
