/*
 * Builds a sound player bar from five controls with the fixed prefix Play1: a dark background
 * label, play and stop buttons wired to the platform sound calls, a right-aligned position label,
 * and a 250 ms timer. On each tick the timer looks up the position label by name and rewrites it
 * from the sound's current position and length.
 */
#include "core/frame/ui/sound_bar.h"

#include "platform/gui/sound.h"

namespace velmora::frame {

namespace {

// "m:ss" of a time in milliseconds.
std::string minutes(int ms) {
  // Negative times show as 0:00. For example, 65432 ms is 65 s, so 65 % 60 = 5 is padded to "05"
  // and the result is "1:05".
  const int seconds = ms < 0 ? 0 : ms / 1000;
  const std::string s = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" + s : s);
}

}  // namespace

void addSoundBar(gui::Window& w, const std::string& file, int x, int y) {
  const int height = 30;
  w.add({.name = "Play1", .kind = gui::Kind::Label, .x = x, .y = y, .width = 310, .height = height,
         .back = gui::Color{60, 60, 60}});
  w.add({.name = "Play1Play", .kind = gui::Kind::Button, .x = x + 3, .y = y + 3, .width = 24, .height = 24,
         .picture = "PLAYSND", .on = {.click = [file] { gui::playSound(file); }}});
  w.add({.name = "Play1Stop", .kind = gui::Kind::Button, .x = x + 30, .y = y + 3, .width = 24, .height = 24,
         .picture = "STOPSND", .on = {.click = [] { gui::stopSound(); }}});
  w.add({.name = "Play1Pos", .kind = gui::Kind::Label, .x = x + 60, .y = y + 5, .width = 245, .height = 20,
         .caption = "0:00", .fore = gui::Color{255, 255, 255}, .transparent = true, .align = gui::Align::Right,
         .font = {"Arial", 9}});
  gui::Window* self = &w;
  w.add({.name = "Play1Timer", .kind = gui::Kind::Timer, .interval = 250,
         .on = {.timer = [self] {
           // If the label cannot be found, the tick does nothing. Otherwise the caption reads
           // position / length, e.g. "0:07 / 2:30".
           if (gui::Control* pos = self->control("Play1Pos"))
             pos->setCaption(minutes(gui::soundPosition()) + " / " + minutes(gui::soundDuration()));
         }}});
}


}  // namespace velmora::frame
