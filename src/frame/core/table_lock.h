// All-or-none whole-table locks on a list of open tables, with retries:
// how a station waits for the others before it writes results.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"

namespace velmora::frame {

// What LOCKTABLE needs from the rest of the program. The windows fill
// `stop` with the stop box; `pause` waits without processing events.
struct LockTableServices {
  std::function<void(std::string_view text, std::string_view title)> stop;
  std::function<void(std::chrono::milliseconds)> pause;
};
// The program-wide services (pause sleeps, stop does nothing until set).
LockTableServices& lockTableServices();

// Tries a whole-table lock on each listed alias in order; at the first that
// can't be had, frees the locks taken so far in this attempt (locks held
// before the call stay), waits 100 ms and tries again, `attempts` times.
// True when every table is locked. After the last attempt the stop box
// tells the user and the result is false; no lock taken here remains.
bool lockTables(dbf::Engine& engine, const std::vector<std::string>& aliases, int attempts = 5);
// LOCKTABLE: locks every listed table, retrying, or tells the user.
bool LOCKTABLE(dbf::Engine& engine, const std::vector<std::string>& aliases, int attempts = 5);

// Waits for a lock that others hold only for a moment of writing: tries
// `tryLock` up to `tries` times, pausing kLockPoll between tries through the
// services' pause, so a station gets its turn among many that lock and free
// the table one after another. True when a try succeeded.
inline constexpr std::chrono::milliseconds kLockPoll{3};
bool waitForLock(const std::function<bool()>& tryLock, int tries);

}  // namespace velmora::frame
