// Station users who do one step again and again while the test does its part
// (root laying the folder out): each in a child process with the user's ids,
// until the test stops them all. How many steps each did is kept, so a test
// can tell that the race really ran.
#pragma once
#include <sys/mman.h>

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "station_user.h"

namespace velmora::testutil {

class RacingUsers {
 public:
  RacingUsers() {
    void* shared = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    shared_ = shared == MAP_FAILED ? nullptr : new (shared) Shared();
  }
  ~RacingUsers() {
    stop();
    if (shared_) ::munmap(shared_, sizeof(Shared));
  }
  RacingUsers(const RacingUsers&) = delete;
  RacingUsers& operator=(const RacingUsers&) = delete;

  bool ok() const { return shared_ != nullptr; }

  // Starts `user` doing `step` until stop(); `prepare` runs once first, as
  // the user ("" when it went well). At most kMost users.
  void start(const StationUser& user, std::function<std::string()> prepare, std::function<void()> step) {
    const std::size_t slot = threads_.size();
    if (!shared_ || slot >= kMost) return;
    finished_[slot] = false;
    threads_.emplace_back([this, slot, user, prepare = std::move(prepare), step = std::move(step)] {
      reports_[slot] = runAsUser(user, [&] {
        if (std::string failed = prepare(); !failed.empty()) return failed;
        while (!shared_->stop.load()) {
          step();
          shared_->steps[slot].fetch_add(1);
        }
        return std::string();
      });
      finished_[slot] = true;
    });
    // The first step is taken before the test goes on.
    while (shared_->steps[slot].load() == 0 && !finished_[slot]) std::this_thread::yield();
  }

  // Stops every user; what went wrong in any ("" when nothing did).
  std::string stop() {
    if (shared_) shared_->stop.store(true);
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    std::string all;
    for (std::string& r : reports_) all += std::exchange(r, std::string());
    return all;
  }

  long steps(std::size_t user) const { return shared_ ? shared_->steps[user].load() : 0; }

 private:
  static constexpr std::size_t kMost = 4;
  struct Shared {
    std::atomic<bool> stop{false};
    std::atomic<long> steps[kMost]{};
  };
  Shared* shared_ = nullptr;
  std::vector<std::thread> threads_;
  std::array<std::string, kMost> reports_;
  std::array<std::atomic<bool>, kMost> finished_{};
};

}  // namespace velmora::testutil
