#include "platform/gui/sound.h"

#include <QFile>

#include "platform/gui/sound_backend.h"
#include "platform/gui/window.h"
#include "platform/sys/modules.h"
#include "platform/sys/paths.h"

namespace velmora::gui {
namespace {

// One line on stderr for the first sound that cannot be played; the rest stay
// quiet, so a run through many sound questions does not flood the log.
void reportOnce(const QString& why) {
  static bool said = false;
  if (said) return;
  said = true;
  qWarning("sound: %s; sounds are not played", qPrintable(why));
}

// The player, made on first use from the sound module; null when the module
// cannot be loaded or the backend cannot make one. It lives to the end of
// the process.
SoundPlayer* player(bool make) {
  static SoundPlayer* p = nullptr;
  static bool tried = false;
  if (p || tried || !make) return p;
  tried = true;
  const sys::ModuleEntry module = sys::loadModuleEntry(kSoundModule, kMakeSoundPlayer);
  if (!module.address) {
    reportOnce(QString::fromStdString(module.error));
    return nullptr;
  }
  ensureApplication();
  p = reinterpret_cast<MakeSoundPlayer>(module.address)(reportOnce);
  return p;
}

}  // namespace

bool playSound(const std::string& path) {
  QString file = QString::fromStdString(sys::diskName(path));
  if (!QFile::exists(file)) return false;
  SoundPlayer* p = player(true);
  return p && p->play(file);
}

void stopSound() {
  if (SoundPlayer* p = player(false)) p->stop();
}

bool soundPlaying() {
  SoundPlayer* p = player(false);
  return p && p->playing();
}

int soundPosition() {
  SoundPlayer* p = player(false);
  return p ? p->position() : 0;
}

int soundDuration() {
  SoundPlayer* p = player(false);
  return p ? p->duration() : 0;
}

}  // namespace velmora::gui
