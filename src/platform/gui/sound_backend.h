// What the sound functions (sound.h) need of the media backend, as the sound
// module gives it. The module (velmora_sound_player) alone links the media
// libraries and is loaded on the first sound played.
#pragma once
#include <QString>

namespace velmora::gui {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Starts playing the local file; false when the backend refuses it.
  virtual bool play(const QString& file) = 0;
  virtual void stop() = 0;
  virtual bool playing() const = 0;
  virtual int position() const = 0;  // ms
  virtual int duration() const = 0;  // ms
};

// The module's entry point: a player, or null when the backend cannot make
// one here (the reason goes to `report`, which also hears of failures while
// playing).
using MakeSoundPlayer = SoundPlayer* (*)(void (*report)(const QString& why));
inline constexpr const char* kSoundModule = "velmora_sound_player.so";
inline constexpr const char* kMakeSoundPlayer = "velmoraMakeSoundPlayer";

}  // namespace velmora::gui
