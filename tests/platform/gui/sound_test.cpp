#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gui/sound.h"
#include "toolkit_wait.h"

using namespace velmora::gui;

namespace {

const std::string kData = VELMORA_TEST_DATA "/sound/";

// What came out of decoding one file to raw samples.
struct Decoded {
  std::string error;  // empty when the stream reached its end
  long samples = 0;
  long loud = 0;  // samples away from silence
};

void countSamples(GstElement*, GstBuffer* buf, GstPad*, gpointer data) {
  auto* d = static_cast<Decoded*>(data);
  GstMapInfo m;
  if (!gst_buffer_map(buf, &m, GST_MAP_READ)) return;
  const auto* s = reinterpret_cast<const gint16*>(m.data);
  for (gsize i = 0; i < m.size / 2; ++i) {
    ++d->samples;
    if (s[i] > 64 || s[i] < -64) ++d->loud;
  }
  gst_buffer_unmap(buf, &m);
}

// Decodes the file through the elements the player plays it with, into a
// sink that needs no sound card.
Decoded decode(const std::string& file) {
  Decoded d;
  gchar* uri = gst_filename_to_uri(file.c_str(), nullptr);
  const std::string line = std::string("uridecodebin uri=") + uri +
                           " ! audioconvert ! audioresample ! volume"
                           " ! audio/x-raw,format=S16LE ! fakesink name=out signal-handoffs=true";
  g_free(uri);
  GError* err = nullptr;
  GstElement* pipe = gst_parse_launch(line.c_str(), &err);
  if (!pipe) {
    d.error = err ? err->message : "no pipeline";
    if (err) g_error_free(err);
    return d;
  }
  GstElement* out = gst_bin_get_by_name(GST_BIN(pipe), "out");
  g_signal_connect(out, "handoff", G_CALLBACK(countSamples), &d);
  gst_object_unref(out);
  gst_element_set_state(pipe, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipe);
  // The bound only ends a hung decoder; a healthy one ends on its own.
  GstMessage* m = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                             GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  if (!m) {
    d.error = "no end of stream";
  } else if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR) {
    GError* e = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(m, &e, &debug);
    d.error = std::string(e->message) + " (" + (debug ? debug : "") + ")";
    g_error_free(e);
    g_free(debug);
  }
  if (m) gst_message_unref(m);
  gst_object_unref(bus);
  gst_element_set_state(pipe, GST_STATE_NULL);
  gst_object_unref(pipe);
  return d;
}

class SoundKind : public testing::TestWithParam<const char*> {};

// Every kind of sound a test may carry decodes to audible samples: the
// decoders (and for MIDI the synthesiser and its instrument bank) are there.
TEST_P(SoundKind, DecodesToAudibleSamples) {
  gst_init(nullptr, nullptr);
  const Decoded d = decode(kData + GetParam());
  EXPECT_EQ(d.error, "");
  EXPECT_GT(d.samples, 1000);
  EXPECT_GT(d.loud, d.samples / 10) << "decoded to silence";
}

// The program's own player plays each kind to its end without a failure
// report; with no sound card the backend's automatic sink falls back to one
// that discards the samples.
TEST_P(SoundKind, PlaysToTheEnd) {
  testing::internal::CaptureStderr();
  const bool started = playSound(kData + GetParam());
  const bool playing = soundPlaying();
  // The bound only ends a hung player; a sound ends on its own.
  velmora::testutil::toolkitUntil([] { return !soundPlaying(); });
  const bool stillPlaying = soundPlaying();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(started);
  EXPECT_TRUE(playing);
  EXPECT_FALSE(stillPlaying);
  EXPECT_EQ(log.find("sound:"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Files, SoundKind, testing::Values("tone.wav", "tone.mp3", "chord.mid"),
                         [](const auto& info) {
                           return std::filesystem::path(info.param).extension().string().substr(1);
                         });

// With GStreamer's plugins out of sight the player refuses the sound with one
// message, and the program carries on. Runs in a fresh process so the
// plugins were never loaded there.
TEST(Sound, GoesOnWithoutMediaBackend) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string empty = testing::TempDir() + "no-plugins";
  std::filesystem::create_directories(empty);
  EXPECT_EXIT(
      {
        setenv("GST_PLUGIN_SYSTEM_PATH_1_0", empty.c_str(), 1);
        setenv("GST_PLUGIN_PATH_1_0", empty.c_str(), 1);
        setenv("GST_REGISTRY_1_0", (empty + "/registry.bin").c_str(), 1);
        unsetenv("QT_MEDIA_BACKEND");
        bool played = false;
        for (const char* f : {"tone.wav", "tone.mp3", "chord.mid"}) played |= playSound(kData + f);
        stopSound();
        std::exit(played || soundPlaying() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "sound: .*not installed; sounds are not played");
}

}  // namespace
