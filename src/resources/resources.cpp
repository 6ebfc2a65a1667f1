#include "resources/resources.h"

#include <QtCore/qglobal.h>

// Resource registration lives in the global namespace.
static void registerFrameResources() { Q_INIT_RESOURCE(frame); }

namespace velmora::resources {

void init() {
  static bool done = false;
  if (done) return;
  done = true;
  registerFrameResources();
}

}  // namespace velmora::resources
