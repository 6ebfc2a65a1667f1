// The dBASE III table engine shared by every station on one program folder.
//
// Files are standard dBASE III tables (version byte 0x03, header, field
// descriptors, 0x0D, records each led by a delete flag ' ' or '*', 0x1A at
// the end) that other dBASE readers open. Text is windows-1251. Character
// fields wider than 255 keep the high byte of the width in the descriptor's
// decimal-count byte.
//
// Work areas: an Engine holds open tables by alias, each with its own current
// record; every read goes to the file (nothing is cached across
// stations), every write goes through at once. Locks are byte-range locks on
// the file (open-file-description locks), one scheme for every station:
// shared/exclusive open, whole-table lock, record locks, and the header lock
// an append takes. Deleted rows are invisible to every move and search.
//
// Names beginning "mem:" are tables held in memory, private to the engine
// that made them.
// File names are windows-1251 text like every text of the program; the
// engine turns them into the file system's UTF-8 and finds a table without
// regard to the case of its name.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/status.h"
#include "platform/text/strings.h"

namespace velmora::dbf {

struct FieldDef {
  std::string name;   // up to 10 characters, upper case
  char kind = 'C';    // 'C', 'N', 'D', 'L'
  int width = 1;      // C: 1..1000, N: 1..20, D: 8, L: 1
  int decimals = 0;   // N only
};

class Table;

// Why Engine::create or Engine::open failed: the code of Engine::status().
enum class DbfCode : int {
  BadFields = -201,   // the field list can't make a table
  NotCreated = -202,  // the file could not be written, or exists and was to be kept
  AliasInUse = -203,  // a work area of that alias is open already
  NotFound = -204,    // no such file or in-memory table
  NotOpened = -205,   // the file exists but can't be opened or read
  InUse = -206,       // another holder keeps it exclusively, or it is open and exclusive was asked
  Damaged = -207,     // its header is not a table's
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Creates a table. ".dbf" is added to a name without extension. "mem:"
  // names create in-memory tables (made again in place). False with
  // lastError() set when it can't be made. A file of that name is kept, rows
  // and all, and the call is false with errno EEXIST, unless `replace` asks
  // for an empty table in its place: the table appears whole under its name
  // or not at all, so stations making a missing table at once end with one
  // table, the first one made.
  bool create(const std::string& file, const std::vector<FieldDef>& fields, bool replace = false);

  // Opens in a new work area; alias defaults to the base name in upper case.
  // Without `shared` the open is exclusive. Returns nullptr (and sets the
  // failure flag) when another holder conflicts, the file is missing or its
  // header is damaged; lastError() says which.
  Table* open(const std::string& file, const std::string& alias = "", bool shared = true,
              bool readOnly = false);
  // The outcome of the last create or open: success, or a DbfCode with the
  // text saying what failed and the errno of a system call that failed.
  const sys::Status& status() const { return status_; }
  bool failed() const { return !status_.ok(); }
  const std::string& lastError() const { return status_.text; }

  Table* select(const std::string& alias);  // nullptr when no such alias
  void close(const std::string& alias);
  void closeAll();
  // Removes an in-memory table (closing it first) or deletes a table file.
  void drop(const std::string& file);
  // Frees every lock of every work area.
  void unlockAll();
  std::vector<Table*> openTables();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  sys::Status status_;
  friend class Table;
};

class Table {
 public:
  virtual ~Table() = default;

  virtual const std::string& alias() const = 0;
  virtual const std::string& path() const = 0;
  virtual const std::vector<FieldDef>& fields() const = 0;
  virtual int fieldIndex(std::string_view name) const = 0;  // -1 when absent (case-insensitive)
  virtual bool exclusive() const = 0;
  // Opened for reading only (asked so, or the file may not be written by
  // this user): every change and every lock for one is refused.
  virtual bool readOnly() const = 0;

  // Locks: one attempt each, true or false at once.
  virtual bool lockTable() = 0;
  virtual bool lockRecord(uint32_t recno) = 0;  // 1-based
  virtual bool lockCurrent() = 0;
  virtual void unlock() = 0;            // frees this work area's locks
  // Frees the whole-table lock alone: record locks this area took before
  // stay held.
  virtual void unlockTable() = 0;
  virtual bool tableLocked() const = 0;

  // Appends a blank record at the end under the header lock (the record
  // count is read again under it), makes it current and record-locked
  // (other record locks of this area are freed). False when the lock can't
  // be had or the write fails. Field writes to it are gathered and written
  // at this area's next move, commit, unlock, append or close, or at a read
  // through any work area of the same engine; another engine, like another
  // station, sees the record blank until then.
  virtual bool append() = 0;
  // Appends a record holding the values `fill` sets on it (set(),
  // setNumber() ... while it is current), writing the whole record, the end
  // mark and the new count in one step under the header lock: a station
  // stopped at any moment leaves either the whole record or none, and no
  // station ever reads it blank. The record becomes current; no record lock
  // is taken (other record locks of this area stay). False, with nothing
  // added and the file as long as before, when the header lock can't be
  // had, `fill` gives false or a write fails. Shared tables append this way.
  virtual bool appendRecord(const std::function<bool(Table&)>& fill) = 0;
  // Makes room for `records` records in all at once, so a memory table
  // filled row by row is not moved and grown again at every few appends;
  // a file table takes no notice. Nothing visible changes.
  virtual void reserve(uint32_t records) = 0;
  virtual bool deleteCurrent() = 0;     // marks the current record deleted
  virtual bool recall() = 0;            // clears the mark
  virtual bool isDeleted() const = 0;
  // Removes deleted rows; needs exclusive use. Crash-safe: the table is
  // rewritten to a temporary file and renamed over the table file. Where
  // the folder refuses this user a new file (a file he may write in a
  // folder he may not), the deleted rows after the last visible one are cut
  // off in place instead, the new count written first, so a stop at any
  // moment leaves the old table or the shorter one; deleted rows before a
  // visible one then stay, still marked. True when no deleted row is left.
  virtual bool pack() = 0;
  // Flushes written records to disk. False when a write of this work area
  // failed since the last commit (field writes to a just appended record
  // are written at the next move, commit, unlock or append, so their
  // failure shows only here) or the flush to disk failed.
  virtual bool commit() = 0;
  virtual bool writeFailed() const = 0;  // a write failed since the last commit

  // Moves; deleted rows are skipped. eof(): past the last visible row.
  virtual void top() = 0;
  virtual void bottom() = 0;
  virtual bool go(uint32_t recno) = 0;  // any existing record, deleted or not
  virtual void skip(int n = 1) = 0;
  virtual bool eof() const = 0;
  virtual bool bof() const = 0;
  virtual uint32_t recno() const = 0;       // current record number, 1-based
  virtual uint32_t recordCount() const = 0; // physical records, deleted ones included (read from the header)
  virtual uint32_t visibleCount() = 0;      // rows not marked deleted

  // Field values of the current record, by name (case-insensitive) or
  // 0-based position. get() gives the stored text as is (C fields padded).
  virtual std::string get(std::string_view field) const = 0;
  virtual std::string getTrim(std::string_view field) const = 0;  // trailing blanks cut
  virtual double getNumber(std::string_view field) const = 0;
  virtual text::Date getDate(std::string_view field) const = 0;
  virtual bool getLogical(std::string_view field) const = 0;
  virtual std::string getAt(int index) const = 0;

  // Writes go through at once. Text longer than the field is cut; numbers
  // are formatted right-aligned with the field's decimals (too wide: '*'s).
  virtual bool set(std::string_view field, std::string_view value) = 0;
  virtual bool setNumber(std::string_view field, double value) = 0;
  virtual bool setDate(std::string_view field, const text::Date& value) = 0;
  virtual bool setLogical(std::string_view field, bool value) = 0;

  // Locate: the first visible record from the top that satisfies the
  // condition becomes current; found() tells. continueLocate() goes on from
  // the next record.
  virtual bool locate(const std::function<bool(const Table&)>& condition) = 0;
  virtual bool continueLocate() = 0;
  virtual bool found() const = 0;
  // The prefix rule: the field's stored text begins with `value`.
  virtual bool fieldMatches(std::string_view field, std::string_view value) const = 0;
  // Exact: the field's stored text with trailing blanks cut equals `value`.
  virtual bool fieldEquals(std::string_view field, std::string_view value) const = 0;

  // Runs action on every visible record from the top that satisfies the
  // condition (all when none is given).
  virtual void evaluate(const std::function<void(Table&)>& action,
                        const std::function<bool(const Table&)>& condition = {}) = 0;

  // One temporary index on a numeric field: moves then follow ascending key
  // order (ties by record number). No index file is left behind. An empty
  // name returns to record order.
  virtual void setOrder(std::string_view numericField) = 0;
};

}  // namespace velmora::dbf
