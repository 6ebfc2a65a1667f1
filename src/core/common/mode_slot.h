// The slot in an edition's program context that owns the state of the mode
// window open now (testing mode's window state). The context's header only
// names the state's type: the state is made, and its deleter taken, where
// the type is whole, so the shared frame includes no mode's headers.
//
// The state is kept after its window has closed, until the mode opens again
// or the context ends: the window's last handler may still be running over
// it when the window closes.
#pragma once
#include <memory>

namespace velmora::common {

template <class T>
class ModeSlot {
 public:
  ModeSlot() = default;
  ModeSlot(ModeSlot&&) noexcept = default;
  ModeSlot& operator=(ModeSlot&&) noexcept = default;

  T* get() const { return state_.get(); }
  // Takes `state` in place of the one held (which is deleted).
  T& hold(std::unique_ptr<T> state) {
    state_ = Owned(state.release(), [](T* p) { delete p; });
    return *state_;
  }
  void reset() { state_.reset(); }

 private:
  using Owned = std::unique_ptr<T, void (*)(T*)>;
  Owned state_{nullptr, nullptr};
};

}  // namespace velmora::common
