#include "platform/gui/sound.h"

#include "platform/gui/window.h"
#include "platform/sys/paths.h"

#ifdef VELMORA_HAVE_MULTIMEDIA
#include <gst/gst.h>

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QUrl>
#endif

namespace velmora::gui {

#ifdef VELMORA_HAVE_MULTIMEDIA
namespace {

// One line on stderr for the first sound that cannot be played; the rest stay
// quiet, so a run through many sound questions does not flood the log.
void reportOnce(const QString& why) {
  static bool said = false;
  if (said) return;
  said = true;
  qWarning("sound: %s; sounds are not played", qPrintable(why));
}

// The media backend builds its player from these GStreamer elements and does
// not survive one of them missing, so no player is made unless all are there.
// Another backend chosen through QT_MEDIA_BACKEND checks its own needs.
QString missingBackendElement() {
  const QString backend = qEnvironmentVariable("QT_MEDIA_BACKEND");
  if (!backend.isEmpty() && backend != QLatin1String("gstreamer")) return {};
  GError* err = nullptr;
  if (!gst_init_check(nullptr, nullptr, &err)) {
    QString why = QString::fromUtf8(err ? err->message : "GStreamer does not start");
    if (err) g_error_free(err);
    return why;
  }
  for (const char* name : {"queue", "input-selector", "uridecodebin", "decodebin", "audioconvert",
                           "audioresample", "volume", "autoaudiosink"}) {
    GstElementFactory* f = gst_element_factory_find(name);
    if (!f) return QStringLiteral("the GStreamer element %1 is not installed").arg(QLatin1String(name));
    gst_object_unref(f);
  }
  return {};
}

// The player, made on first use; null when the backend cannot make one.
QMediaPlayer* player(bool make) {
  static QMediaPlayer* p = nullptr;
  static bool tried = false;
  if (p || tried || !make) return p;
  tried = true;
  if (const QString missing = missingBackendElement(); !missing.isEmpty()) {
    reportOnce(missing);
    return nullptr;
  }
  ensureApplication();
  p = new QMediaPlayer;
  p->setAudioOutput(new QAudioOutput(p));
  // A file the backend cannot decode, or an audio device that fails, ends
  // that sound only; the player is stopped after the signal (the backend may
  // leave it in the playing state otherwise).
  QObject::connect(p, &QMediaPlayer::errorOccurred, p, [](QMediaPlayer::Error, const QString& text) {
    reportOnce(text.isEmpty() ? QStringLiteral("the media backend failed") : text);
    QMetaObject::invokeMethod(p, &QMediaPlayer::stop, Qt::QueuedConnection);
  });
  return p;
}

}  // namespace

bool playSound(const std::string& path) {
  QString file = QString::fromStdString(sys::diskName(path));
  if (!QFile::exists(file)) return false;
  QMediaPlayer* p = player(true);
  if (!p) return false;
  p->stop();
  p->setSource(QUrl::fromLocalFile(file));
  if (p->error() != QMediaPlayer::NoError) return false;
  p->play();
  return p->error() == QMediaPlayer::NoError;
}

void stopSound() {
  if (QMediaPlayer* p = player(false)) p->stop();
}

bool soundPlaying() {
  QMediaPlayer* p = player(false);
  return p && p->playbackState() == QMediaPlayer::PlayingState;
}

int soundPosition() {
  QMediaPlayer* p = player(false);
  return p ? static_cast<int>(p->position()) : 0;
}

int soundDuration() {
  QMediaPlayer* p = player(false);
  return p ? static_cast<int>(p->duration()) : 0;
}
#else
bool playSound(const std::string&) { return false; }
void stopSound() {}
bool soundPlaying() { return false; }
int soundPosition() { return 0; }
int soundDuration() { return 0; }
#endif

}  // namespace velmora::gui
