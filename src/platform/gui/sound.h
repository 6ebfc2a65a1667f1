// A small sound player (WAV, MP3 and MIDI through the system's media backend).
#pragma once
#include <string>

namespace velmora::gui {

// Starts playing the file; false when it cannot be played here (no file, or
// no working media backend). A sound that fails while playing just stops: the
// first failure is reported once on stderr, and the program goes on silent.
bool playSound(const std::string& path);
void stopSound();
bool soundPlaying();
// Where the playing (or last played) file is and how long it is, in ms.
int soundPosition();
int soundDuration();

}  // namespace velmora::gui
