// Where a table's bytes live: a file shared with other stations, or a
// buffer private to one engine ("mem:" tables). Both hold the same
// dBASE III bytes, so one table code serves both.
//
// Locks are byte ranges far beyond any data, so they never stop another
// station from reading:
//   kOpenByte            read lock while open shared, write lock while exclusive
//   kHeaderByte          write lock while an append reads the count and writes
//                        the new record and the count
//   kRecordBase + n      write lock on record n; the whole table is the
//                        range of every record byte, so the two conflict
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sys/status.h"

namespace velmora::dbf {

inline constexpr int64_t kLockBase = int64_t{1} << 62;
inline constexpr int64_t kOpenByte = kLockBase;
inline constexpr int64_t kHeaderByte = kLockBase + 1;
inline constexpr int64_t kRecordBase = kLockBase + 16;
inline constexpr int64_t kRecordSpan = int64_t{1} << 32;

class Storage {
 public:
  virtual ~Storage() = default;
  virtual bool read(uint64_t at, void* into, std::size_t n) = 0;  // false on a short read
  virtual bool write(uint64_t at, const void* from, std::size_t n) = 0;
  virtual uint64_t size() = 0;
  virtual bool truncate(uint64_t n) = 0;
  virtual bool sync() = 0;
  // Room for the bytes to grow to `bytes` without being moved again (memory
  // tables); a file takes no notice.
  virtual void reserve(uint64_t bytes) { (void)bytes; }
  // One attempt; `exclusive` asks for a write lock, else a read lock.
  virtual bool lock(int64_t start, int64_t length, bool exclusive) = 0;
  virtual void unlock(int64_t start, int64_t length) = 0;
  // Whether `path` still names these bytes (a pack renames a new file over it).
  virtual bool isAt(const std::string& path) = 0;
  bool read(uint64_t at, std::string& into) { return read(at, into.data(), into.size()); }
  bool write(uint64_t at, const std::string& from) { return write(at, from.data(), from.size()); }
};

// Opens the table file `path` (a disk name) for a work area: only a regular
// file, reached from its held folder without following a link, and for
// writing only one of a single name (sys::HeldFolder). nullptr with errno
// set, and the status (a refusal names the entry) when asked.
std::unique_ptr<Storage> openFile(const std::string& path, bool writable, sys::Status* status = nullptr);
// Takes over an open descriptor.
std::unique_ptr<Storage> adoptFile(int fd);

// Work areas over an in-memory table's bytes, which its engine keeps.
std::unique_ptr<Storage> openMem(std::shared_ptr<std::string> bytes);

}  // namespace velmora::dbf
