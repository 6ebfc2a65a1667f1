/*
 * Takes all-or-none whole-table locks with retries. lockAll makes one pass, and lockTables repeats
 * it with 100 ms pauses before calling the stop box. waitForLock polls a caller's try at kLockPoll
 * intervals. Pause and stop come from the shared lockTableServices.
 */
#include "frame/core/table_lock.h"

#include <thread>

#include "platform/text/literal.h"

namespace velmora::frame {

using namespace velmora::text::literals;

LockTableServices& lockTableServices() {
  // By default, stop is empty and pause sleeps the calling thread.
  static LockTableServices services{
      {}, [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }};
  return services;
}

namespace {

bool lockAll(dbf::Engine& engine, const std::vector<std::string>& aliases) {
  std::vector<dbf::Table*> taken;
  for (const auto& alias : aliases) {
    dbf::Table* t = engine.select(alias);
    // Tables already locked are skipped and never put in taken, so a failed pass never frees them.
    if (t && t->tableLocked()) continue;  // held before this call: not ours to free
    if (t && t->lockTable()) {
      taken.push_back(t);
      continue;
    }
    // Only this pass's locks are freed, so each retry starts again from the first alias.
    for (dbf::Table* mine : taken) mine->unlockTable();
    return false;
  }
  return true;
}

}  // namespace

// With attempts of zero or less, no lock is tried and the result is false after the stop box.
bool lockTables(dbf::Engine& engine, const std::vector<std::string>& aliases, int attempts) {
  auto& services = lockTableServices();
  for (int i = 0; i < attempts; ++i) {
    if (lockAll(engine, aliases)) return true;
    if (services.pause) services.pause(std::chrono::milliseconds(100));
  }
  if (services.stop) services.stop("Операция заблокирована другим пользователем. Повторите!"_w, "Stop");
  return false;
}

// LOCKTABLE: locks every listed table, retrying, or tells the user.
bool LOCKTABLE(dbf::Engine& engine, const std::vector<std::string>& aliases, int attempts) {
  return lockTables(engine, aliases, attempts);
}

bool waitForLock(const std::function<bool()>& tryLock, int tries) {
  auto& pause = lockTableServices().pause;
  for (int i = 0; i < tries; ++i) {
    if (tryLock()) return true;
    // There is no pause after the last try: 3 tries pause twice.
    if (pause && i + 1 < tries) pause(kLockPoll);
  }
  return false;
}

}  // namespace velmora::frame
