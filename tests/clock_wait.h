// Waiting in tests by the clock: a condition checked until it holds or a
// deadline passes. The deadlines are far above what a loaded two-core
// machine needs, and a wait whose condition holds goes on at once, so a
// slow machine makes a test slower, never wrong.
#pragma once
#include <chrono>
#include <thread>

namespace velmora::testutil {

using WaitClock = std::chrono::steady_clock;

// The bound of a wait for something that is bound to come.
inline constexpr std::chrono::seconds kWaitBound{60};

// Runs `work` between checks of `done` until `done` holds or `bound` has
// passed; whether it held. It is checked once more after the deadline, so a
// condition met during the last work counts; a bound of zero checks once.
template <class Done, class Work>
bool workUntil(Done&& done, Work&& work, WaitClock::duration bound = kWaitBound) {
  const WaitClock::time_point end = WaitClock::now() + bound;
  for (;;) {
    const bool past = WaitClock::now() >= end;
    if (done()) return true;
    if (past) return false;
    work();
  }
}

// Checks `done` every `pause` until it holds or `bound` has passed.
template <class Done>
bool pollUntil(Done&& done, WaitClock::duration bound = kWaitBound,
               std::chrono::milliseconds pause = std::chrono::milliseconds(20)) {
  return workUntil(done, [pause] { std::this_thread::sleep_for(pause); }, bound);
}

}  // namespace velmora::testutil
