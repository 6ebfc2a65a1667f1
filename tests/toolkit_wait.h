// Waiting by the clock in a window test: the toolkit handles its events
// (paints, timers, the page engine's answers, the window system's messages)
// between the checks of the condition.
#pragma once
#include <QCoreApplication>
#include <QThread>

#include "clock_wait.h"

namespace velmora::testutil {

// One turn of such a wait: the pending events handled, then a short pause
// so a wait does not keep a core busy.
inline void toolkitTurn(std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QThread::msleep(static_cast<unsigned long>(pause.count()));
}

// Lets the toolkit work until `done` holds or `bound` has passed, a pause
// of `pause` in each turn; whether it held.
template <class Done>
bool toolkitUntil(Done&& done, WaitClock::duration bound = kWaitBound,
                  std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
  return workUntil(done, [pause] { toolkitTurn(pause); }, bound);
}

}  // namespace velmora::testutil
