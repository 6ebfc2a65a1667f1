// A table file held still: no station changes it while the hold lasts, so
// its bytes can be read whole (a copy that keeps every row).
#pragma once
#include <chrono>
#include <memory>

namespace velmora::dbf {

class Storage;

class WritersHeldOut {
 public:
  // Takes read locks where the stations' writers take write locks: the
  // open byte (a pack or another exclusive open), the header byte (an
  // append) and every record byte (a record's or the whole table's lock).
  // Readers go on. `fd` is the table's file, open at least for reading; it
  // stays the caller's. Tried until `wait` has passed while a station holds
  // one of them.
  WritersHeldOut(int fd, std::chrono::milliseconds wait);
  ~WritersHeldOut();
  WritersHeldOut(const WritersHeldOut&) = delete;
  WritersHeldOut& operator=(const WritersHeldOut&) = delete;

  // Whether every lock is held.
  bool held() const { return held_; }

 private:
  std::unique_ptr<Storage> file_;
  bool held_ = false;
};

}  // namespace velmora::dbf
