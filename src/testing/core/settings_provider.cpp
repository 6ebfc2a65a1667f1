/*
 * Reads the settings from the engine's SETT table at each call, or gives default settings when
 * that table is not open.
 */
#include "testing/core/settings_provider.h"

namespace velmora::testing {

frame::Settings SettRecordSettings::current() const {
  dbf::Table* sett = engine_.select("SETT");
  return sett ? frame::readSettings(*sett) : frame::Settings{};
}

}  // namespace velmora::testing
