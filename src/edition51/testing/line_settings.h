// The settings in force for a run of the classic edition, taken from its
// settings line (read at start-up): the testing group gives the question
// order, marking, choice, time limit, attempts, automatic move, hints,
// statistics and sections; the protocol group the two protocols, their
// templates and read-only; the start group whether results are recorded.
#pragma once
#include "edition51/frame/settings_line.h"
#include "core/frame/settings.h"
#include "core/testing/settings_provider.h"

namespace velmora::edition51 {

// The settings line as the shared testing core reads its settings.
frame::Settings settingsFromLine(const SettingsLine& line);

// Reads the line it is given at each use, so a line read anew reaches the
// next question.
class LineSettings : public testing::SettingsProvider {
 public:
  explicit LineSettings(const SettingsLine& line) : line_(line) {}
  frame::Settings current() const override { return settingsFromLine(line_); }

 private:
  const SettingsLine& line_;
};

}  // namespace velmora::edition51
