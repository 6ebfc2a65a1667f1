// A small sound player (WAV, MP3 where the system's decoders have it).
#pragma once
#include <string>

namespace velmora::gui {

// Starts playing the file; false when it cannot be played here.
bool playSound(const std::string& path);
void stopSound();
bool soundPlaying();
// Where the playing (or last played) file is and how long it is, in ms.
int soundPosition();
int soundDuration();

}  // namespace velmora::gui
