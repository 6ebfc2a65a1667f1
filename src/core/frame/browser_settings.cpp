#include "core/frame/browser_settings.h"

#include <string>

#include "platform/sys/registry.h"

namespace velmora::frame {

void enableBrowserPicturesAndAnimations() {
  static const std::string key = "Software\\Microsoft\\Internet Explorer\\Main";
  if (!sys::registryKeyExists(key)) return;
  for (const char* name : {"Display Inline Images", "Play_Animations"}) {
    auto v = sys::registryRead(key, name);
    // A setting that cannot be stored leaves the pages as they are shown now.
    if (!v || v->compare(0, 3, "yes") != 0) (void)sys::registryWrite(key, name, "yes");
  }
}

// WRITEREGISTRYIE: turns on pictures and animations of the browser settings key.
void WRITEREGISTRYIE() { enableBrowserPicturesAndAnimations(); }

}  // namespace velmora::frame
