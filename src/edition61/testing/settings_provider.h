// Edition 6.1's settings provider for testing: the settings record.
#pragma once
#include "platform/dbf/dbf.h"
#include "core/testing/settings_provider.h"

namespace velmora::edition61 {

// Edition 6.1: the SETT record of the engine's open settings table, read
// field by field at each call; the defaults of the value type when the
// table is not open.
class SettRecordSettings : public testing::SettingsProvider {
 public:
  explicit SettRecordSettings(dbf::Engine& engine) : engine_(engine) {}
  frame::Settings current() const override;

 private:
  dbf::Engine& engine_;
};

}  // namespace velmora::edition61
