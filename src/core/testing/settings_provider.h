// Where testing takes the settings in force from. Each edition keeps them
// its own way; testing asks the provider at each use, so a change made at
// another station reaches a running test.
#pragma once
#include "core/frame/settings.h"

namespace velmora::testing {

class SettingsProvider {
 public:
  virtual ~SettingsProvider() = default;
  // The settings as they stand now.
  virtual frame::Settings current() const = 0;
};

}  // namespace velmora::testing
