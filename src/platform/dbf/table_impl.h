// The one Table implementation, over a Storage (file or memory).
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/dbf/format.h"
#include "platform/dbf/storage.h"

namespace velmora::dbf {

class TableImpl;

// The work area of one engine whose appended record has gathered field
// writes not yet on disk (one at a time per engine). The engine owns it and
// outlives its work areas; every work area of the engine reaches it, so a
// read through any of them writes the record out first, while the work
// areas of another engine in the same process never touch it.
struct PendingSlot {
  TableImpl* table = nullptr;
};

class TableImpl final : public Table {
 public:
  // `diskPath` is the file's UTF-8 name ("" for memory tables); pack
  // rewrites it. `pending` is the owning engine's slot.
  TableImpl(std::string alias, std::string path, std::string diskPath, format::Layout layout,
            std::unique_ptr<Storage> storage, bool exclusive, bool readOnly, PendingSlot& pending);
  ~TableImpl() override { flushPending(); }

  const std::string& alias() const override { return alias_; }
  const std::string& path() const override { return path_; }
  const std::vector<FieldDef>& fields() const override { return layout_.fields; }
  int fieldIndex(std::string_view name) const override;
  bool exclusive() const override { return exclusive_; }
  bool readOnly() const override { return readOnly_; }

  bool lockTable() override;
  bool lockRecord(uint32_t recno) override;
  bool lockCurrent() override { return !eof_ && lockRecord(cur_); }
  void unlock() override;
  void unlockTable() override;
  bool tableLocked() const override { return tableLocked_; }

  bool append() override;
  bool appendRecord(const std::function<bool(Table&)>& fill) override;
  void reserve(uint32_t records) override;
  bool deleteCurrent() override { return writeFlag(format::kDeleted); }
  bool recall() override { return writeFlag(format::kLive); }
  bool isDeleted() const override;
  bool pack() override;
  bool commit() override;
  bool writeFailed() const override { return writeFailed_; }

  void top() override;
  void bottom() override;
  bool go(uint32_t recno) override;
  void skip(int n = 1) override;
  bool eof() const override { return eof_; }
  bool bof() const override { return bof_; }
  uint32_t recno() const override { return cur_; }
  uint32_t recordCount() const override { return count(); }
  uint32_t visibleCount() override;

  std::string get(std::string_view field) const override { return getAt(fieldIndex(field)); }
  std::string getTrim(std::string_view field) const override;
  double getNumber(std::string_view field) const override;
  text::Date getDate(std::string_view field) const override;
  bool getLogical(std::string_view field) const override;
  std::string getAt(int index) const override;

  bool set(std::string_view field, std::string_view value) override;
  bool setNumber(std::string_view field, double value) override;
  bool setDate(std::string_view field, const text::Date& value) override;
  bool setLogical(std::string_view field, bool value) override;

  bool locate(const std::function<bool(const Table&)>& condition) override;
  bool continueLocate() override;
  bool found() const override { return found_; }
  bool fieldMatches(std::string_view field, std::string_view value) const override;
  bool fieldEquals(std::string_view field, std::string_view value) const override;

  void evaluate(const std::function<void(Table&)>& action,
                const std::function<bool(const Table&)>& condition = {}) override;
  void setOrder(std::string_view numericField) override;

  const std::string& diskPath() const { return diskPath_; }

 private:
  using Condition = std::function<bool(const Table&)>;

  uint32_t count() const;
  uint64_t offsetOf(uint32_t recno) const;
  // Positions run 0..positions()-1 in record order or in key order.
  uint32_t positions() const;
  uint32_t recnoAt(uint32_t pos) const;
  std::optional<uint32_t> positionOf(uint32_t recno) const;
  // The record's bytes (flag first), read for the running operation; chunks
  // of records are read at once going forward in record order. Valid until
  // the operation ends: nothing is kept from one operation to the next.
  const char* load(uint32_t recno, bool forward) const;
  char* chunkRecord(uint32_t recno) const;
  void endOperation() const { chunkCount_ = 0; }
  // First visible position from `pos` going by `step` that satisfies
  // `condition` (any when empty); nullopt when none.
  std::optional<uint32_t> seek(int64_t pos, int step, const Condition& condition);
  void placeAt(uint32_t pos);
  void placeEof();
  bool writeField(int index, const std::string& bytes);
  bool writeFlag(char flag);
  void freeRecordLocksExcept(uint32_t keep);
  std::string formatFor(const FieldDef& f, std::string_view value) const;
  bool takeHeaderLock();
  // The records counted when appending, read under the header lock;
  // nullopt when the header can't be read.
  std::optional<uint32_t> countForAppend();
  // Writes `bytes` (record and end mark) as record `rec`, then the new
  // count; on a failure cuts the file back to the records counted before
  // and their end mark.
  bool writeAppended(uint32_t rec, const std::string& bytes);
  // pack where no new file may be made beside the table: cuts the deleted
  // rows after the last visible one; true when none is left before it.
  bool cutDeletedTail();
  void buildOrder(int field);
  void placeInOrder(uint32_t recno, double key);
  // Field writes to the record this work area has just appended (and holds
  // locked) are gathered in `pending_` and written at once at the next move,
  // commit, unlock or append, or when any work area of the same engine reads
  // a table: no station may take the record as complete before it is
  // unlocked, and every read through this engine sees the values.
  bool isPending() const { return pendingRec_ != 0 && !eof_ && cur_ == pendingRec_; }
  // A failed write is remembered in `writeFailed_` until the next commit.
  bool flushPending();
  bool wrote(bool ok) {
    if (!ok) writeFailed_ = true;
    return ok;
  }
  // Writes out the gathered record of any work area of this engine.
  void settle() const;

  std::string alias_, path_, diskPath_;
  format::Layout layout_;
  std::unique_ptr<Storage> storage_;
  bool exclusive_, readOnly_;

  uint32_t cur_ = 1;
  uint32_t pos_ = 0;
  bool eof_ = true, bof_ = true, found_ = false;
  Condition locateCondition_;

  bool tableLocked_ = false;
  std::set<uint32_t> lockedRecords_;

  int orderField_ = -1;
  std::vector<std::pair<double, uint32_t>> order_;  // (key, recno), ascending

  PendingSlot* slot_;
  uint32_t pendingRec_ = 0;
  std::string pending_;  // the whole record, delete flag first
  bool writeFailed_ = false;
  // The record count this work area last wrote: when the header still
  // holds it, the records it counts are known to be on disk.
  uint32_t countWritten_ = 0;

  mutable std::string chunk_;
  mutable uint32_t chunkFirst_ = 0, chunkCount_ = 0;
};

}  // namespace velmora::dbf
