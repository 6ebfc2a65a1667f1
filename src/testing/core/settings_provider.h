// Where testing takes the settings in force from. Each edition keeps them
// its own way; testing asks the provider at each use, so a change made at
// another station reaches a running test.
#pragma once
#include "frame/core/settings_record.h"
#include "platform/dbf/dbf.h"

namespace velmora::testing {

class SettingsProvider {
 public:
  virtual ~SettingsProvider() = default;
  // The settings as they stand now.
  virtual frame::Settings current() const = 0;
};

// Edition 6.1: the SETT record of the engine's open settings table, read
// field by field at each call; the defaults of the value type when the
// table is not open.
class SettRecordSettings : public SettingsProvider {
 public:
  explicit SettRecordSettings(dbf::Engine& engine) : engine_(engine) {}
  frame::Settings current() const override;

 private:
  dbf::Engine& engine_;
};

}  // namespace velmora::testing
