#include <QCoreApplication>
#include <algorithm>
#include <climits>

#include "platform/gui/impl.h"

namespace velmora::gui {
namespace {

bool& manualFlag() {
  static bool m = false;
  return m;
}

// Every running timer, in the order started. A timer's handler may run a
// nested loop (a message box) in which other timers start and stop, so
// firing collects the due timers first and checks that each still runs.
std::vector<ControlImpl*>& running() {
  static std::vector<ControlImpl*> r;
  return r;
}

void fire(ControlImpl* c) {
  runHandler(c->desc.on.timer);
}

}  // namespace

void setManualTimers(bool manual) {
  manualFlag() = manual;
  for (ControlImpl* c : std::vector<ControlImpl*>(running())) timerStart(*c);
}

bool manualTimers() { return manualFlag(); }

void timerStart(ControlImpl& c) {
  c.timerOn = true;
  c.elapsed = 0;
  auto& r = running();
  if (std::find(r.begin(), r.end(), &c) == r.end()) r.push_back(&c);
  if (manualFlag()) {
    if (c.qtimer) c.qtimer->stop();
    return;
  }
  if (!c.qtimer) {
    c.qtimer = new QTimer(c.win->widget);
    ControlImpl* p = &c;
    QObject::connect(c.qtimer, &QTimer::timeout, c.guard ? c.guard.get() : c.qtimer.data(), [p] { fire(p); });
  }
  c.qtimer->start(std::max(1, c.desc.interval));
}

void timerStop(ControlImpl& c) {
  c.timerOn = false;
  if (c.qtimer) c.qtimer->stop();
  auto& r = running();
  r.erase(std::remove(r.begin(), r.end(), &c), r.end());
}

// Moves the clock of manual timers on by `ms`, firing each timer as often as
// its interval fits, in time order (ties in the order started).
void advanceAllTimers(int ms) {
  int left = ms;
  while (left > 0) {
    int step = INT_MAX;
    for (ControlImpl* c : running()) step = std::min(step, std::max(1, c->desc.interval) - c->elapsed);
    if (step == INT_MAX || step > left) {
      for (ControlImpl* c : running()) c->elapsed += left;
      return;
    }
    std::vector<ControlImpl*> due;
    for (ControlImpl* c : running()) {
      c->elapsed += step;
      if (c->elapsed >= std::max(1, c->desc.interval)) due.push_back(c);
    }
    left -= step;
    for (ControlImpl* c : due) {
      auto& r = running();
      if (std::find(r.begin(), r.end(), c) == r.end()) continue;  // stopped by an earlier handler
      c->elapsed = 0;
      fire(c);
    }
  }
}

}  // namespace velmora::gui
