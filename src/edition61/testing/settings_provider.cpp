/*
 * Reads the settings again from the engine's SETT table at each call, or gives default-built
 * Settings when that alias is not open.
 */
#include "edition61/testing/settings_provider.h"

#include "edition61/frame/settings_record.h"

namespace velmora::edition61 {

frame::Settings SettRecordSettings::current() const {
  dbf::Table* sett = engine_.select("SETT");
  return sett ? readSettings(*sett) : frame::Settings{};
}

}  // namespace velmora::edition61
