// The sound module: the media backend's player behind the SoundPlayer
// interface. It is loaded on the first sound played and holds only the
// backend's glue.
#include "platform/gui/sound_backend.h"

#include <gst/gst.h>

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace velmora::gui {
namespace {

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

class MediaPlayer final : public SoundPlayer {
 public:
  explicit MediaPlayer(void (*report)(const QString&)) {
    player_.setAudioOutput(&output_);
    // A file the backend cannot decode, or an audio device that fails, ends
    // that sound only; the player is stopped after the signal (the backend
    // may leave it in the playing state otherwise).
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                     [this, report](QMediaPlayer::Error, const QString& text) {
                       report(text.isEmpty() ? QStringLiteral("the media backend failed") : text);
                       QMetaObject::invokeMethod(&player_, &QMediaPlayer::stop, Qt::QueuedConnection);
                     });
  }

  bool play(const QString& file) override {
    player_.stop();
    player_.setSource(QUrl::fromLocalFile(file));
    if (player_.error() != QMediaPlayer::NoError) return false;
    player_.play();
    return player_.error() == QMediaPlayer::NoError;
  }
  void stop() override { player_.stop(); }
  bool playing() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
  int position() const override { return static_cast<int>(player_.position()); }
  int duration() const override { return static_cast<int>(player_.duration()); }

 private:
  QAudioOutput output_;
  QMediaPlayer player_;
};

}  // namespace
}  // namespace velmora::gui

extern "C" __attribute__((visibility("default"))) velmora::gui::SoundPlayer* velmoraMakeSoundPlayer(
    void (*report)(const QString&)) {
  if (const QString missing = velmora::gui::missingBackendElement(); !missing.isEmpty()) {
    report(missing);
    return nullptr;
  }
  return new velmora::gui::MediaPlayer(report);
}
