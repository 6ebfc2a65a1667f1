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

// What a wait for a lock needs from the rest of the program, passed in by
// its caller. `stop` tells the user a table stayed locked (empty: nobody is
// told); `pause` waits between tries without processing events.
struct LockTableServices {
  std::function<void(std::string_view text, std::string_view title)> stop;
  std::function<void(std::chrono::milliseconds)> pause;
};
// The station's own: pause sleeps, stop tells nobody.
LockTableServices stationLockServices();

// What the user is told when a table stays locked by another station.
std::string_view tableBusyText();

// The one way a station waits for a lock others hold only for a moment of
// writing: tries `tryLock` up to `tries` times, each failed try followed by
// a pause of `poll` through the services, so a station gets its turn among
// many that lock and free the table one after another. True at the first
// try that succeeds.
inline constexpr std::chrono::milliseconds kLockPoll{3};
bool waitForLock(const std::function<bool()>& tryLock, int tries,
                 const LockTableServices& services = stationLockServices(),
                 std::chrono::milliseconds poll = kLockPoll);
// Waiting for a whole-table lock: as waitForLock; when no try succeeded the
// user is told through the services' stop box ("Stop", tableBusyText()).
bool waitForTableLock(const std::function<bool()>& tryLock, int tries, const LockTableServices& services,
                      std::chrono::milliseconds poll = kLockPoll);
bool waitForTableLock(dbf::Table& table, int tries, const LockTableServices& services);

// Tries a whole-table lock on each listed alias in order; at the first that
// can't be had, frees the locks taken so far in this attempt (locks held
// before the call stay), waits 100 ms and tries again, `attempts` times.
// True when every table is locked. After the last attempt (which also ends
// with its wait) the stop box tells the user and the result is false; no
// lock taken here remains.
bool lockTables(dbf::Engine& engine, const std::vector<std::string>& aliases,
                const LockTableServices& services, int attempts = 5);
// LOCKTABLE: locks every listed table, retrying, or tells the user.
bool LOCKTABLE(dbf::Engine& engine, const std::vector<std::string>& aliases, int attempts = 5,
               const LockTableServices& services = stationLockServices());

}  // namespace velmora::frame
