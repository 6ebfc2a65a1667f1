#include "core/frame/browser_settings.h"

#include <string>

#include "platform/sys/registry.h"

namespace velmora::frame {

void enableBrowserPicturesAndAnimations() {
  static const std::string key = "Software\\Microsoft\\Internet Explorer\\Main";
  if (!sys::registryKeyExists(key)) return;
  for (const char* name : {"Display Inline Images", "Play_Animations"}) {
    auto v = sys::registryRead(key, name);
    if (!v || v->compare(0, 3, "yes") != 0) sys::registryWrite(key, name, "yes");
  }
}

// WRITEREGISTRYIE: turns on pictures and animations of the browser settings key.
void WRITEREGISTRYIE() { enableBrowserPicturesAndAnimations(); }

}  // namespace velmora::frame
