// Identifiers of test runs and persons: a prefix, the year's last digit,
// the day of the year (3 digits) and the tenths of a second since midnight
// (6 digits), from the station's clock. Each edition passes its own prefixes.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/strings.h"

namespace velmora::common {

struct IdClock {
  std::function<text::Date()> date;
  std::function<std::chrono::milliseconds()> sinceMidnight;
  std::function<void(std::chrono::milliseconds)> sleep;
};
// The station's own clock.
IdClock stationClock();

// An identifier from the clock: the prefix, the year's last digit, the day
// of the year (3 digits) and the tenths of a second since midnight (6
// digits). Reads the date first and the time after it.
std::string timeIdentifier(std::string_view prefix, const IdClock& clock = stationClock());
// CREATEID: makes an identifier from the prefix and the station's clock.
inline std::string CREATEID(std::string_view prefix, const IdClock& clock = stationClock()) {
  return timeIdentifier(prefix, clock);
}

// Draws identifiers until `isTaken` refuses none, waiting for the next tenth
// of a second between draws (two draws within one tenth are equal). Gives up
// with nullopt after 100000 draws; never returns a taken identifier.
std::optional<std::string> freeTimeIdentifier(std::string_view prefix,
                                              const std::function<bool(const std::string&)>& isTaken,
                                              const IdClock& clock = stationClock());
// CREATEIDUNIQUE: makes an identifier no one has taken yet.
inline std::optional<std::string> CREATEIDUNIQUE(std::string_view prefix,
                                                 const std::function<bool(const std::string&)>& isTaken,
                                                 const IdClock& clock = stationClock()) {
  return freeTimeIdentifier(prefix, isTaken, clock);
}

}  // namespace velmora::common
