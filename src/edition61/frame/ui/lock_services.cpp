/*
 * Starts from stationLockServices and replaces only its stop callback with one that shows stopBox,
 * passing the title before the text.
 */
#include "edition61/frame/ui/lock_services.h"

#include "core/frame/ui/dialogs.h"

namespace velmora::frame {

LockTableServices stopBoxLockServices() {
  LockTableServices services = stationLockServices();
  services.stop = [](std::string_view text, std::string_view title) { stopBox(title, text); };
  return services;
}

}  // namespace velmora::frame
