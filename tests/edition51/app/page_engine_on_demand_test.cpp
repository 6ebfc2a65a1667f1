// Velmora5 shows its launcher without the page engine, the media libraries
// and the image format plugins loaded (its pictures are read by their
// endings); the engine and the media libraries are loaded when a page view is
// made and a sound played, and work then.
#include <gtest/gtest.h>
#include <link.h>

#include <QCoreApplication>
#include <functional>
#include <optional>
#include <string>

#include "edition51/ui/fixture.h"
#include "platform/gui/sound.h"
#include "platform/gui/window.h"
#include "platform/text/literal.h"
#include "platform/web/browser.h"

using namespace velmora::text::literals;

namespace {

// Whether a library whose file name starts with `name` is loaded in this process.
bool loaded(const std::string& name) {
  struct Search {
    std::string name;
    bool found = false;
  } search{"/" + name};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name && std::string(info->dlpi_name).find(s->name) != std::string::npos) s->found = true;
        return 0;
      },
      &search);
  return search.found;
}

TEST(PageEngineOnDemand, LoadedWithTheFirstViewAndTheFirstSound) {
  velmora::edition51::testing::ClassicFolder folder;
  velmora::gui::Window& launcher = buildClassicLauncher(folder.app);
  launcher.show();
  QCoreApplication::processEvents();
  velmora::web::Browser* view = nullptr;
  struct Step {
    const char* what;
    std::function<void()> act;
    bool engine;  // the page engine loaded after the step
    bool media;   // the media libraries loaded after the step
    std::optional<bool> imagePlugins;  // any image format plugin loaded (unset: not asked)
  };
  const Step steps[] = {
      {"launcher shown", [] {}, false, false, false},
      {"page view shown",
       [&] {
         view = new velmora::web::Browser();
         view->navigate("about:<body>Страница</body>"_w);
         ASSERT_TRUE(view->waitForPage());
         EXPECT_EQ(view->bodyInnerText().value_or("?"), "Страница"_w);
       },
       true, false, std::nullopt},
      {"sound played",
       [] {
         EXPECT_TRUE(velmora::gui::playSound(VELMORA_SOURCE_DIR "/tests/data/sound/tone.wav"));
         velmora::gui::stopSound();
       },
       true, true, std::nullopt}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(loaded("libQt6WebEngineCore"), s.engine);
    EXPECT_EQ(loaded("libQt6Multimedia"), s.media);
    if (s.imagePlugins) EXPECT_EQ(loaded("imageformats/"), *s.imagePlugins);
  }
  delete view;
  launcher.release();
}

}  // namespace
