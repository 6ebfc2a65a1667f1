#include "platform/gui/sound.h"

#include "platform/gui/window.h"
#include "platform/sys/paths.h"

#ifdef VELMORA_HAVE_MULTIMEDIA
#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QUrl>
#endif

namespace velmora::gui {

#ifdef VELMORA_HAVE_MULTIMEDIA
namespace {
QMediaPlayer* player() {
  static QMediaPlayer* p = nullptr;
  if (!p) {
    ensureApplication();
    p = new QMediaPlayer;
    p->setAudioOutput(new QAudioOutput(p));
  }
  return p;
}
}  // namespace

bool playSound(const std::string& path) {
  QString file = QString::fromStdString(sys::diskName(path));
  if (!QFile::exists(file)) return false;
  QMediaPlayer* p = player();
  p->stop();
  p->setSource(QUrl::fromLocalFile(file));
  if (p->error() != QMediaPlayer::NoError) return false;
  p->play();
  return true;
}

void stopSound() { player()->stop(); }
bool soundPlaying() { return player()->playbackState() == QMediaPlayer::PlayingState; }
int soundPosition() { return static_cast<int>(player()->position()); }
int soundDuration() { return static_cast<int>(player()->duration()); }
#else
bool playSound(const std::string&) { return false; }
void stopSound() {}
bool soundPlaying() { return false; }
int soundPosition() { return 0; }
int soundDuration() { return 0; }
#endif

}  // namespace velmora::gui
