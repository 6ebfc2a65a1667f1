// A station's use of the program folder it lies in: the page engine shows a
// page and the sound player plays the example's sound, both loaded as the
// programs load them. It prints what it saw, one line each:
//   failure <fault number> <module file>   (for each module refused)
//   page <the page's text, or "none">
//   sound <1 when it plays, else 0>
#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "platform/gui/application.h"
#include "platform/gui/sound.h"
#include "platform/sys/modules.h"
#include "platform/web/browser.h"

int main(int argc, char** argv) {
  // As the programs do: the page engine asks for this before the
  // application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  velmora::gui::Application app(argc, argv);
  velmora::sys::setModuleFailureHandler([](const velmora::sys::ModuleEntry& e) {
    std::printf("failure %d %s\n", static_cast<int>(e.fault), e.file.c_str());
  });
  const std::filesystem::path folder = std::filesystem::canonical("/proc/self/exe").parent_path();
  velmora::web::Browser browser(nullptr);
  browser.resize(400, 300);
  browser.show();
  browser.navigateHtml("<p>station page</p>");
  std::string text = "none";
  if (browser.waitForPage(60000))
    if (auto t = browser.bodyInnerText()) text = *t;
  std::printf("page %s\n", text.c_str());
  const bool played = velmora::gui::playSound((folder / "sound.wav").string());
  std::printf("sound %d\n", played ? 1 : 0);
  velmora::gui::stopSound();
  std::fflush(stdout);
  return 0;
}
