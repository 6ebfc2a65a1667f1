/*
 * Waits for locks by polling. waitForLock retries a try function with pauses. waitForTableLock
 * adds the busy message when every try fails. lockTables feeds it an all-or-none try over several
 * tables. The caller's services decide how the pauses and messages happen.
 */
#include "core/frame/table_lock.h"

#include <thread>

#include "platform/text/literal.h"

namespace velmora::frame {

using namespace velmora::text::literals;

LockTableServices stationLockServices() {
  return {{}, [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }};
}

std::string_view tableBusyText() { return "Операция заблокирована другим пользователем. Повторите!"_w; }

bool waitForLock(const std::function<bool()>& tryLock, int tries, const LockTableServices& services,
                 std::chrono::milliseconds poll) {
  for (int i = 0; i < tries; ++i) {
    if (tryLock()) return true;
    // A pause follows every failed try, the last one included. Without a pause function the tries
    // run back to back.
    if (services.pause) services.pause(poll);
  }
  return false;
}

bool waitForTableLock(const std::function<bool()>& tryLock, int tries, const LockTableServices& services,
                      std::chrono::milliseconds poll) {
  if (waitForLock(tryLock, tries, services, poll)) return true;
  // When tries is 0 or less, nothing is tried, and the user is still told the table is busy.
  if (services.stop) services.stop(tableBusyText(), "Stop");
  return false;
}

bool waitForTableLock(dbf::Table& table, int tries, const LockTableServices& services) {
  return waitForTableLock([&] { return table.lockTable(); }, tries, services);
}

namespace {

bool lockAll(dbf::Engine& engine, const std::vector<std::string>& aliases) {
  std::vector<dbf::Table*> taken;
  for (const auto& alias : aliases) {
    dbf::Table* t = engine.select(alias);
    if (t && t->tableLocked()) continue;  // held before this call: not ours to free
    if (t && t->lockTable()) {
      taken.push_back(t);
      continue;
    }
    // Freeing only this attempt's locks means a failed attempt leaves the tables as it found them,
    // so other stations can take them during the 100 ms wait.
    for (dbf::Table* mine : taken) mine->unlockTable();
    return false;
  }
  return true;
}

}  // namespace

bool lockTables(dbf::Engine& engine, const std::vector<std::string>& aliases,
                const LockTableServices& services, int attempts) {
  // Each retry starts lockAll over from the first alias, relocking the tables it freed last time.
  return waitForTableLock([&] { return lockAll(engine, aliases); }, attempts, services,
                          std::chrono::milliseconds(100));
}

// LOCKTABLE: locks every listed table, retrying, or tells the user.
bool LOCKTABLE(dbf::Engine& engine, const std::vector<std::string>& aliases, int attempts,
               const LockTableServices& services) {
  return lockTables(engine, aliases, services, attempts);
}

}  // namespace velmora::frame
