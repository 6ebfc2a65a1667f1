#include "platform/dbf/writers_out.h"

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "platform/dbf/storage.h"

namespace velmora::dbf {

namespace {

struct Range {
  int64_t start, length;
};
// Where the writers lock (storage.h).
constexpr Range kWritersRanges[] = {{kOpenByte, 1}, {kHeaderByte, 1}, {kRecordBase, kRecordSpan}};

}  // namespace

WritersHeldOut::WritersHeldOut(int fd, std::chrono::milliseconds wait) {
  // Locks of the engine belong to the open file description, which a
  // duplicate shares with the caller's descriptor: the hold lets go of them
  // itself when it ends.
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return;
  file_ = adoptFile(own);
  const auto end = std::chrono::steady_clock::now() + wait;
  for (;;) {
    std::size_t taken = 0;
    for (const Range& r : kWritersRanges) {
      if (!file_->lock(r.start, r.length, /*exclusive=*/false)) break;
      ++taken;
    }
    if (taken == std::size(kWritersRanges)) {
      held_ = true;
      return;
    }
    for (std::size_t i = 0; i < taken; ++i) file_->unlock(kWritersRanges[i].start, kWritersRanges[i].length);
    if (std::chrono::steady_clock::now() >= end) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

WritersHeldOut::~WritersHeldOut() {
  if (held_)
    for (const Range& r : kWritersRanges) file_->unlock(r.start, r.length);
}

}  // namespace velmora::dbf
