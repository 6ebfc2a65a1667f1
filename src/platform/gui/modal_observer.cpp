#include "platform/gui/modal_observer.h"

#include <utility>

namespace velmora::gui {
namespace {

// The one observer standing in for the person at the screen, if any. Set
// only by a test's driver, from outside any event loop.
ModalObserver*& observerSlot() {
  static ModalObserver* o = nullptr;
  return o;
}

}  // namespace

ModalObserver* setModalObserver(ModalObserver* observer) {
  return std::exchange(observerSlot(), observer);
}

ModalObserver* modalObserver() { return observerSlot(); }

}  // namespace velmora::gui
