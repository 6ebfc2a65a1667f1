/*
 * Builds time-based identifiers from an injectable clock that reads the date, reads the time since
 * midnight and sleeps. Draws are retried a tenth of a second apart until the caller's check finds
 * one free. The station clock reads local time.
 */
#include "core/common/identifier.h"

#include <ctime>
#include <thread>

namespace velmora::common {

IdClock stationClock() {
  return {
      [] { return text::today(); },
      [] {
        using namespace std::chrono;
        auto now = system_clock::now();
        std::time_t t = system_clock::to_time_t(now);
        std::tm tm{};
        localtime_r(&t, &tm);
        auto ms = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
        // Before the epoch the cast truncates toward zero, so the remainder can be negative;
        // adding a second brings it into 0..999.
        if (ms.count() < 0) ms += milliseconds(1000);
        return milliseconds((tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) * 1000LL) + ms;
      },
      [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); },
  };
}

std::string timeIdentifier(std::string_view prefix, const IdClock& clock) {
  const text::Date date = clock.date();
  // E.g. 13:05:07.250 is 47107250 ms, which gives 471072 tenths, padded to six digits.
  const long long tenths = clock.sinceMidnight().count() / 100;
  const std::string year = std::to_string(date.year);
  return std::string(prefix) + year.back() + text::zeroPad(text::dayOfYear(date), 3) +
         text::zeroPad(tenths, 6);
}

std::optional<std::string> freeTimeIdentifier(std::string_view prefix,
                                              const std::function<bool(const std::string&)>& isTaken,
                                              const IdClock& clock) {
  for (int draw = 0; draw < 100000; ++draw) {
    if (draw > 0) {
      // the next draw can differ only in the next tenth of a second
      auto ms = clock.sinceMidnight().count();
      // At 250 ms into a second this sleeps 50 ms; on a whole tenth it sleeps a full 100.
      clock.sleep(std::chrono::milliseconds(100 - ms % 100));
    }
    std::string id = timeIdentifier(prefix, clock);
    if (!isTaken(id)) return id;
  }
  return std::nullopt;
}

}  // namespace velmora::common
