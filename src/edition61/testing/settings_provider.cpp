#include "testing/edition61/settings_provider.h"

#include "frame/edition61/settings_record.h"

namespace velmora::testing {

frame::Settings SettRecordSettings::current() const {
  dbf::Table* sett = engine_.select("SETT");
  return sett ? frame::readSettings(*sett) : frame::Settings{};
}

}  // namespace velmora::testing
