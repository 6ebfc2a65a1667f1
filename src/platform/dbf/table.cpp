/*
 * TableImpl is one work area over a table's Storage: a cursor (cur_ record, pos_ position, eof_
 * and bof_), a cache of consecutive records read ahead, an optional numeric key order held in
 * order_, and an appended record held in pending_ until it is written. Record reads go through
 * load() or getAt(), which call settle() first, so the engine's one pending record reaches storage
 * before anyone reads it. Appends take the header byte lock, write the record and end mark, then
 * the count. pack rewrites the table without its deleted records, or only cuts a deleted tail when
 * it may not write beside the table.
 */
#include "platform/dbf/table_impl.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/sys/atomic_writer.h"
#include "platform/text/cp1251.h"

namespace velmora::dbf {

namespace {

// Forward reads fetch as many whole records as fit in this many bytes, at least one: 100-byte
// records give 655 per read.
constexpr std::size_t kChunkBytes = 64 * 1024;

// Compares field names byte by byte through text::upperChar, so case never matters; names of
// different lengths never match.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (text::upperChar(a[i]) != text::upperChar(b[i])) return false;
  return true;
}

}  // namespace

// slot_ keeps the address of the engine's PendingSlot, which must outlive this work area.
TableImpl::TableImpl(std::string alias, std::string path, std::string diskPath,
                     format::Layout layout, std::unique_ptr<Storage> storage, bool exclusive,
                     bool readOnly, PendingSlot& pending)
    : alias_(std::move(alias)),
      path_(std::move(path)),
      diskPath_(std::move(diskPath)),
      layout_(std::move(layout)),
      storage_(std::move(storage)),
      exclusive_(exclusive),
      readOnly_(readOnly),
      slot_(&pending) {}

// Linear scan; the first case-insensitive match wins, and -1 tells callers the field is unknown.
int TableImpl::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < layout_.fields.size(); ++i)
    if (sameName(layout_.fields[i].name, name)) return static_cast<int>(i);
  return -1;
}

// Writes out whichever work area of this engine holds the pending record, this one or another, so
// storage reads see it.
void TableImpl::settle() const {
  if (TableImpl* t = slot_->table) t->flushPending();
}

bool TableImpl::flushPending() {
  if (pendingRec_ == 0) return true;
  const uint32_t rec = pendingRec_;
  // Cleared before the write: once pendingRec_ is 0 a later call returns at once, so a failing
  // write is not tried again.
  pendingRec_ = 0;
  if (slot_->table == this) slot_->table = nullptr;
  return wrote(storage_->write(offsetOf(rec), pending_));
}

bool TableImpl::commit() {
  flushPending();
  // A sync that succeeds still reports false when an earlier write failure was recorded in
  // writeFailed_.
  const bool ok = storage_->sync() && !writeFailed_;
  // Cleared either way, so the next commit answers only for the writes after this one.
  writeFailed_ = false;
  return ok;
}

// ---- records and positions -------------------------------------------------

uint32_t TableImpl::count() const {
  // The count is read from the header on every call rather than kept, so appends by other stations
  // show up; an unreadable header gives 0.
  std::string head(8, '\0');
  if (!storage_->read(0, head)) return 0;
  return format::usableCount(format::headerCount(head), storage_->size(), layout_);
}

uint64_t TableImpl::offsetOf(uint32_t recno) const {
  // Record numbers start at 1: a 97-byte header and 50-byte records put record 3 at 97 + 2 * 50 =
  // 197.
  return layout_.headerLength + uint64_t{recno - 1} * layout_.recordLength;
}

uint32_t TableImpl::positions() const {
  // Without an order there is one position per record, deleted ones included.
  return orderField_ >= 0 ? static_cast<uint32_t>(order_.size()) : count();
}

uint32_t TableImpl::recnoAt(uint32_t pos) const {
  // Positions start at 0; in key order pos must be below order_.size().
  return orderField_ >= 0 ? order_[pos].second : pos + 1;
}

std::optional<uint32_t> TableImpl::positionOf(uint32_t recno) const {
  // A record with no entry in the order gives nullopt.
  if (orderField_ < 0) return recno - 1;
  for (std::size_t i = 0; i < order_.size(); ++i)
    if (order_[i].second == recno) return static_cast<uint32_t>(i);
  return std::nullopt;
}

char* TableImpl::chunkRecord(uint32_t recno) const {
  // Tests the distance from chunkFirst_ rather than an end number, so the range check cannot
  // overflow; the pointer lasts until the next load resizes chunk_.
  if (chunkCount_ == 0 || recno < chunkFirst_ || recno - chunkFirst_ >= chunkCount_) return nullptr;
  return chunk_.data() + std::size_t{recno - chunkFirst_} * layout_.recordLength;
}

// Returns the record's bytes, flag first, from the cache or from storage; nullptr when it cannot
// be read, which also empties the cache.
const char* TableImpl::load(uint32_t recno, bool forward) const {
  settle();
  if (char* p = chunkRecord(recno)) return p;
  uint32_t n = 1;
  if (forward) {
    uint32_t total = count();
    // A forward read past the count fails without touching the cache; a single-record read is not
    // checked against the count and fails only when storage is short.
    if (recno > total) return nullptr;
    n = std::max<uint32_t>(1, static_cast<uint32_t>(kChunkBytes / layout_.recordLength));
    // Stops the chunk at the last record: 655 per chunk, 1000 records and recno 990 read min(655,
    // 11) = 11.
    n = std::min(n, total - recno + 1);
  }
  chunk_.resize(std::size_t{n} * layout_.recordLength);
  if (!storage_->read(offsetOf(recno), chunk_)) {
    chunkCount_ = 0;
    return nullptr;
  }
  chunkFirst_ = recno;
  chunkCount_ = n;
  return chunk_.data();
}

std::optional<uint32_t> TableImpl::seek(int64_t pos, int step, const Condition& condition) {
  const int64_t total = positions();
  // Reading ahead pays only when walking natural order forwards; in key order the next record may
  // lie anywhere, so each is read alone.
  const bool ahead = step > 0 && orderField_ < 0;
  for (int64_t p = pos; p >= 0 && p < total; p += step) {
    uint32_t rec = recnoAt(static_cast<uint32_t>(p));
    const char* r = load(rec, ahead);
    if (!r) break;
    // Deleted records are never a result, with or without a condition.
    if (r[0] == format::kDeleted) continue;
    if (!condition) return static_cast<uint32_t>(p);
    // The condition reads fields through the cursor, so the cursor is moved to each candidate;
    // callers place it again whatever the outcome.
    placeAt(static_cast<uint32_t>(p));
    if (condition(*this)) return static_cast<uint32_t>(p);
  }
  return std::nullopt;
}

void TableImpl::placeAt(uint32_t pos) {
  pos_ = pos;
  cur_ = recnoAt(pos);
  eof_ = bof_ = false;
}

void TableImpl::placeEof() {
  eof_ = true;
  // The cursor stands one past the last position and last record; bof_ is left as it was.
  pos_ = positions();
  cur_ = count() + 1;
}

// ---- moves -----------------------------------------------------------------

void TableImpl::top() {
  settle();
  // Searches forward from the first position; with no live record the cursor is at end and at
  // beginning together.
  if (auto p = seek(0, 1, {})) {
    placeAt(*p);
  } else {
    placeEof();
    bof_ = true;
  }
  endOperation();
}

void TableImpl::bottom() {
  settle();
  // Widened before subtracting, so an empty table starts at -1 and the search loop never runs.
  if (auto p = seek(int64_t{positions()} - 1, -1, {})) {
    placeAt(*p);
  } else {
    placeEof();
    bof_ = true;
  }
  endOperation();
}

bool TableImpl::go(uint32_t recno) {
  settle();
  // Any existing record is accepted, deleted or not; 0 and numbers past the count put the cursor
  // at end and return false.
  bool ok = recno >= 1 && recno <= count();
  if (ok) {
    cur_ = recno;
    // A record missing from the key order is given the end position while staying the current
    // record.
    pos_ = positionOf(recno).value_or(positions());
    eof_ = bof_ = false;
  } else {
    placeEof();
  }
  endOperation();
  return ok;
}

void TableImpl::skip(int n) {
  settle();
  for (; n > 0 && !eof_; --n) {
    // Each forward step leaves the beginning; reaching the end stops the loop with the rest of n
    // unused.
    bof_ = false;
    if (auto p = seek(int64_t{pos_} + 1, 1, {})) {
      placeAt(*p);
    } else {
      placeEof();
    }
  }
  for (; n < 0; ++n) {
    // Stepping back from the end starts at the last position, so SKIP -1 at end lands on the last
    // live record.
    int64_t from = eof_ ? int64_t{positions()} - 1 : int64_t{pos_} - 1;
    if (auto p = seek(from, -1, {})) {
      placeAt(*p);
    } else {
      // No live record at or before the last position means none at all; otherwise the cursor
      // stays on its record with only bof_ set.
      if (eof_) top();  // nothing visible at all
      bof_ = true;
      break;
    }
  }
  endOperation();
}

uint32_t TableImpl::visibleCount() {
  uint32_t total = count(), n = 0;
  // Counts live records with a full forward scan, stopping at the first record that cannot be
  // read; the cursor is not moved.
  for (uint32_t r = 1; r <= total; ++r) {
    const char* rec = load(r, true);
    if (!rec) break;
    if (rec[0] != format::kDeleted) ++n;
  }
  endOperation();
  return n;
}

bool TableImpl::isDeleted() const {
  if (eof_) return false;
  // Checked before settle(), which would write out this work area's own pending record.
  if (isPending()) return pending_[0] == format::kDeleted;
  settle();
  char flag = format::kLive;
  if (const char* r = chunkRecord(cur_)) return r[0] == format::kDeleted;
  // A failed read leaves the flag live, so the record reports not deleted.
  storage_->read(offsetOf(cur_), &flag, 1);
  return flag == format::kDeleted;
}

// ---- locate and evaluate ---------------------------------------------------

bool TableImpl::locate(const Condition& condition) {
  // Kept for continueLocate, which searches from the record after the current one with the same
  // condition.
  locateCondition_ = condition;
  auto p = seek(0, 1, condition);
  found_ = p.has_value();
  if (found_) placeAt(*p); else placeEof();
  endOperation();
  return found_;
}

bool TableImpl::continueLocate() {
  // Without an earlier locate, or at end, nothing moves and false comes back.
  if (!locateCondition_ || eof_) {
    found_ = false;
    return false;
  }
  auto p = seek(int64_t{pos_} + 1, 1, locateCondition_);
  found_ = p.has_value();
  if (found_) placeAt(*p); else placeEof();
  endOperation();
  return found_;
}

bool TableImpl::fieldMatches(std::string_view field, std::string_view value) const {
  return text::prefixEquals(get(field), value);
}

bool TableImpl::fieldEquals(std::string_view field, std::string_view value) const {
  // Only trailing spaces are dropped, so a right-aligned number such as "   12" in a width-5 field
  // never equals "12".
  return text::trimRight(get(field)) == value;
}

void TableImpl::evaluate(const std::function<void(Table&)>& action, const Condition& condition) {
  // In key order the action may move records within the order: walk a
  // copy of it.
  std::vector<uint32_t> recs;
  if (orderField_ >= 0)
    for (const auto& e : order_) recs.push_back(e.second);
  const uint32_t total = orderField_ >= 0 ? static_cast<uint32_t>(recs.size()) : count();
  for (uint32_t p = 0; p < total; ++p) {
    uint32_t rec = orderField_ >= 0 ? recs[p] : p + 1;
    const char* r = load(rec, orderField_ < 0);
    if (!r) break;
    if (r[0] == format::kDeleted) continue;
    cur_ = rec;
    // The record's live position is looked up again because an earlier action may have shifted it;
    // in natural order it is simply p.
    pos_ = orderField_ >= 0 ? positionOf(rec).value_or(0) : p;
    eof_ = bof_ = false;
    if (condition && !condition(*this)) continue;
    action(*this);
  }
  // The walk always ends with the cursor at end, whatever the action did with it.
  placeEof();
  endOperation();
}

// ---- fields ----------------------------------------------------------------

std::string TableImpl::getAt(int index) const {
  // Unknown indexes give an empty string; field bytes start one byte into the record, after the
  // delete flag.
  if (index < 0 || static_cast<std::size_t>(index) >= layout_.fields.size()) return "";
  const std::size_t width = static_cast<std::size_t>(layout_.fields[index].width);
  const uint32_t at = 1 + layout_.offsets[index];
  // At end a field reads as blanks of its width, and a failed read does the same.
  if (eof_) return std::string(width, ' ');
  if (isPending()) return pending_.substr(at, width);
  settle();
  if (const char* r = chunkRecord(cur_)) return std::string(r + at, width);
  std::string v(width, ' ');
  if (!storage_->read(offsetOf(cur_) + at, v)) return std::string(width, ' ');
  return v;
}

std::string TableImpl::getTrim(std::string_view field) const { return text::trimRight(get(field)); }

double TableImpl::getNumber(std::string_view field) const { return text::toNumber(get(field)); }

text::Date TableImpl::getDate(std::string_view field) const { return text::fromDbfDate(get(field)); }

bool TableImpl::getLogical(std::string_view field) const {
  std::string v = get(field);
  // Only T, t, Y or y count as true; blanks, '?' and everything else are false.
  return !v.empty() && (v[0] == 'T' || v[0] == 't' || v[0] == 'Y' || v[0] == 'y');
}

std::string TableImpl::formatFor(const FieldDef& f, std::string_view value) const {
  const std::size_t width = static_cast<std::size_t>(f.width);
  switch (f.kind) {
    case 'N': {
      std::string v = text::trimAll(value);
      // A number too wide for its field is stored as all asterisks: "1234" in width 3 becomes
      // "***".
      if (v.size() > width) return std::string(width, '*');
      return text::padLeft(v, width);
    }
    case 'L': {
      // Lower-case letters are raised, Y and N become T and F, a blank stays blank and any other
      // letter is stored as '?'.
      char c = value.empty() ? ' ' : text::upperChar(value[0]);
      if (c == 'Y') c = 'T';
      if (c == 'N') c = 'F';
      if (c != 'T' && c != 'F' && c != ' ') c = '?';
      return std::string(1, c);
    }
    default:
      // Character and every other kind are cut to the field's width and padded on the right.
      return text::padRight(value.substr(0, std::min(value.size(), width)), width);
  }
}

bool TableImpl::writeField(int index, const std::string& bytes) {
  // Refused on a read-only table, at end or for an unknown field.
  if (readOnly_ || eof_ || index < 0) return false;
  const uint32_t at = 1 + layout_.offsets[index];
  // The bytes come from formatFor, so they fill exactly the field's width in the pending record.
  if (isPending()) pending_.replace(at, bytes.size(), bytes);
  else if (!wrote(storage_->write(offsetOf(cur_) + at, bytes))) return false;
  // The cached copy is changed too, so later reads from the same chunk see the new value.
  if (char* r = chunkRecord(cur_)) std::copy(bytes.begin(), bytes.end(), r + at);
  // Writing the key field moves the record within the order by the numeric value of the stored
  // bytes.
  if (index == orderField_) placeInOrder(cur_, text::toNumber(bytes));
  return true;
}

bool TableImpl::set(std::string_view field, std::string_view value) {
  int i = fieldIndex(field);
  return i >= 0 && writeField(i, formatFor(layout_.fields[i], value));
}

bool TableImpl::setNumber(std::string_view field, double value) {
  int i = fieldIndex(field);
  if (i < 0) return false;
  const FieldDef& f = layout_.fields[i];
  // Only numeric fields keep decimals; any other kind is rounded to a whole number.
  const int decimals = f.kind == 'N' ? f.decimals : 0;
  // halves away from zero, as the stored tables have always been written
  const double scale = std::pow(10.0, decimals);
  // std::round halves away from zero: 1.25 with one decimal gives round(12.5) = 13, so 1.3; -1.25
  // gives -1.3.
  std::string v = text::formatNumber(std::round(value * scale) / scale, 0, decimals);
  return writeField(i, formatFor(f, v));
}

bool TableImpl::setDate(std::string_view field, const text::Date& value) {
  return set(field, text::toDbfDate(value));
}

bool TableImpl::setLogical(std::string_view field, bool value) {
  return set(field, value ? "T" : "F");
}

bool TableImpl::writeFlag(char flag) {
  if (readOnly_ || eof_) return false;
  // The flag is byte 0 of the record, handled like a field write but with no effect on the order.
  if (isPending()) pending_[0] = flag;
  else if (!wrote(storage_->write(offsetOf(cur_), &flag, 1))) return false;
  if (char* r = chunkRecord(cur_)) r[0] = flag;
  return true;
}

// ---- locks and append ------------------------------------------------------

bool TableImpl::lockTable() {
  // One attempt at a write lock on every record byte; it fails while another station holds any
  // record or the table.
  if (readOnly_) return false;
  settle();
  if (!storage_->lock(kRecordBase, kRecordSpan, true)) return false;
  tableLocked_ = true;
  return true;
}

bool TableImpl::lockRecord(uint32_t recno) {
  if (readOnly_ || recno < 1 || recno > count()) return false;
  settle();
  // under the whole-table lock the record's byte is held already
  if (!tableLocked_ && !storage_->lock(kRecordBase + recno, 1, true)) return false;
  lockedRecords_.insert(recno);
  return true;
}

void TableImpl::unlock() {
  settle();
  // One call frees the whole range, taking the table lock and every record lock with it.
  storage_->unlock(kRecordBase, kRecordSpan);
  tableLocked_ = false;
  lockedRecords_.clear();
}

void TableImpl::unlockTable() {
  settle();
  if (!tableLocked_) return;
  // Free the gaps between the records still held, never their own bytes,
  // so no other station can slip in between.
  int64_t from = kRecordBase;
  // Relies on lockedRecords_ giving records in ascending order: {3, 7} frees base..base+2,
  // base+4..base+6 and base+8 onward.
  for (uint32_t r : lockedRecords_) {
    int64_t at = kRecordBase + r;
    if (at > from) storage_->unlock(from, at - from);
    from = at + 1;
  }
  storage_->unlock(from, kRecordBase + kRecordSpan - from);
  tableLocked_ = false;
}

void TableImpl::freeRecordLocksExcept(uint32_t keep) {
  // Under the table lock the records have no locks of their own to free; the set still keeps only
  // `keep`.
  if (!tableLocked_)
    for (uint32_t r : lockedRecords_)
      if (r != keep) storage_->unlock(kRecordBase + r, 1);
  lockedRecords_ = {keep};
}

bool TableImpl::takeHeaderLock() {
  // The header lock is held only for the few writes of one append, so a
  // station waits for it briefly instead of failing at the first try.
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + seconds(5);
  // Pauses double from 50 microseconds up to a 5 millisecond ceiling: 50, 100, 200, ..., 3200,
  // then 5000 until five seconds have passed.
  auto pause = microseconds(50);
  while (!storage_->lock(kHeaderByte, 1, true)) {
    if (steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    pause = std::min<microseconds>(pause * 2, milliseconds(5));
  }
  return true;
}

std::optional<uint32_t> TableImpl::countForAppend() {
  std::string head(8, '\0');
  // An unreadable header gives nullopt, and the append is refused.
  if (!storage_->read(0, head)) return std::nullopt;
  uint32_t n = format::headerCount(head);
  // The file's size is asked only when another station has appended since
  // this work area did.
  if (n != countWritten_) n = format::usableCount(n, storage_->size(), layout_);
  return n;
}

bool TableImpl::writeAppended(uint32_t rec, const std::string& bytes) {
  // The record and the end mark go first, the count last: a writer stopped
  // in between leaves the old count, and the next append writes over the
  // uncounted record.
  if (storage_->write(offsetOf(rec), bytes) &&
      storage_->write(format::kCountAndDateOffset, format::encodeCountAndDate(rec, text::today()))) {
    countWritten_ = rec;
    return true;
  }
  // A full disk or a size limit may have let part of the record in over the
  // end mark: other readers would count a row the header does not hold.
  // Cutting to one byte past the old records keeps the block the end mark
  // lies in, so putting the mark back needs no new space.
  const char end = static_cast<char>(format::kFileEnd);
  // The results of this repair are not checked: the append is reported failed either way.
  storage_->truncate(offsetOf(rec) + 1);
  storage_->write(offsetOf(rec), &end, 1);
  return false;
}

bool TableImpl::append() {
  if (readOnly_) return false;
  settle();
  if (!takeHeaderLock()) return false;
  const std::optional<uint32_t> n = countForAppend();
  const uint32_t rec = n.value_or(0) + 1;
  // A failed count read still gives rec 1, but ok is false and nothing is locked or written.
  bool ok = n && (tableLocked_ || storage_->lock(kRecordBase + rec, 1, true));
  if (ok) {
    // The new record is written blank at once and kept in memory as pending; field sets change
    // pending_ until settle() or commit() writes it over the blank.
    std::string bytes(layout_.recordLength, ' ');
    bytes.push_back(static_cast<char>(format::kFileEnd));
    ok = writeAppended(rec, bytes);
    // On failure the new record's lock is freed unless the whole table is held.
    if (!ok && !tableLocked_) storage_->unlock(kRecordBase + rec, 1);
    if (ok) {
      bytes.pop_back();
      pending_ = std::move(bytes);
    }
  }
  storage_->unlock(kHeaderByte, 1);
  if (!ok) return false;
  freeRecordLocksExcept(rec);
  endOperation();
  // A blank record goes into the order under key 0.
  placeInOrder(rec, 0.0);
  cur_ = rec;
  pos_ = positionOf(rec).value_or(0);
  eof_ = bof_ = false;
  pendingRec_ = rec;
  slot_->table = this;  // settle() above wrote out any other one of this engine
  return true;
}

void TableImpl::reserve(uint32_t records) {
  // the header, the records and the end mark
  storage_->reserve(offsetOf(records + 1) + 1);
}

bool TableImpl::appendRecord(const std::function<bool(Table&)>& fill) {
  if (readOnly_) return false;
  settle();
  // fill runs while the header lock is held, so appends by other stations wait for it, up to their
  // five seconds.
  if (!takeHeaderLock()) return false;
  const std::optional<uint32_t> n = countForAppend();
  const uint32_t rec = n.value_or(0) + 1;
  // No record lock is taken: the record does not exist for other stations until the count is
  // written.
  bool ok = n.has_value();
  if (ok) {
    // The values are gathered in memory as the fields of a pending record
    // (so they are formatted as every write is) and written with the count.
    endOperation();
    pending_.assign(layout_.recordLength, format::kLive);
    pendingRec_ = rec;
    cur_ = rec;
    eof_ = bof_ = false;
    ok = fill(*this);
    // No longer pending, so settle() can never write the gathered bytes; only writeAppended does,
    // and only when fill returned true.
    pendingRec_ = 0;
    if (ok) {
      std::string bytes = std::move(pending_);
      bytes.push_back(static_cast<char>(format::kFileEnd));
      ok = writeAppended(rec, bytes);
    }
  }
  storage_->unlock(kHeaderByte, 1);
  endOperation();
  if (!ok) {
    if (orderField_ >= 0) buildOrder(orderField_);  // drops a key `fill` placed
    placeEof();
    return false;
  }
  cur_ = rec;
  eof_ = bof_ = false;
  // The key is read back from the written record.
  if (orderField_ >= 0) placeInOrder(rec, text::toNumber(getAt(orderField_)));
  pos_ = positionOf(rec).value_or(0);
  return true;
}

// ---- pack ------------------------------------------------------------------

bool TableImpl::pack() {
  // Only a table opened exclusively and writable can be packed.
  if (!exclusive_ || readOnly_) return false;
  settle();
  const uint32_t total = count();
  std::string records;
  uint32_t kept = 0;
  // Live records are gathered in memory in record order, ending at the first record that cannot be
  // read.
  for (uint32_t r = 1; r <= total; ++r) {
    const char* rec = load(r, true);
    if (!rec) break;
    if (rec[0] == format::kDeleted) continue;
    records.append(rec, layout_.recordLength);
    ++kept;
  }
  endOperation();
  std::string bytes = format::encodeHeader(layout_, kept, text::today());
  bytes += records;
  bytes.push_back(static_cast<char>(format::kFileEnd));

  if (diskPath_.empty()) {
    // A memory table is rewritten in place.
    if (!storage_->truncate(0) || !storage_->write(0, bytes)) return false;
  } else {
    // Written beside the table and renamed over it: a crash leaves either
    // the old table or the new one. The new file is locked for exclusive
    // use, through a second descriptor of the same open file that stays
    // with this work area, before it takes the table's name.
    sys::AtomicWriter out(diskPath_);
    // Without permission to write beside the table, only the deleted records after the last live
    // one are cut.
    if (out.fd() < 0 && (out.status().error == EACCES || out.status().error == EPERM)) return cutDeletedTail();
    // The new Storage owns its own descriptor, independent of the one AtomicWriter holds.
    const int dup = out.fd() >= 0 ? ::fcntl(out.fd(), F_DUPFD_CLOEXEC, 0) : -1;
    if (dup < 0) return false;
    auto fresh = adoptFile(dup);
    if (!out.write(bytes) || !fresh->lock(kOpenByte, 1, true) || !out.commit()) return false;
    // Dropping the old Storage closes its descriptor, so the old table's locks go with it.
    storage_ = std::move(fresh);
  }
  // Locks and the written count belonged to the old file and are reset for the new one.
  countWritten_ = kept;
  tableLocked_ = false;
  lockedRecords_.clear();
  if (orderField_ >= 0) buildOrder(orderField_);
  top();
  return true;
}

// Drops deleted records only after the last live one, in place; false when deleted records remain
// between live ones.
bool TableImpl::cutDeletedTail() {
  const uint32_t total = count();
  uint32_t last = 0;
  bool deletedBefore = false;
  for (uint32_t r = 1; r <= total; ++r) {
    const char* rec = load(r, true);
    if (!rec) {
      endOperation();
      return false;
    }
    if (rec[0] == format::kDeleted) continue;
    // Live, deleted, live, deleted, deleted gives last 3, marks deletedBefore at r = 3, cuts the
    // count to 3 and returns false.
    deletedBefore = deletedBefore || last + 1 < r;
    last = r;
  }
  endOperation();
  if (last < total) {
    // The count decides which rows the table holds: once it is written the
    // rows after it are gone for every reader, whatever is left of them.
    const char end = static_cast<char>(format::kFileEnd);
    if (!storage_->write(format::kCountAndDateOffset, format::encodeCountAndDate(last, text::today())))
      return false;
    countWritten_ = last;
    // With every record deleted last is 0, so the end mark goes right after the header.
    if (!storage_->write(offsetOf(last + 1), &end, 1) || !storage_->truncate(offsetOf(last + 1) + 1) ||
        !storage_->sync())
      return false;
  }
  if (orderField_ >= 0) buildOrder(orderField_);
  top();
  return !deletedBefore;
}

// ---- temporary order -------------------------------------------------------

void TableImpl::buildOrder(int field) {
  orderField_ = field;
  order_.clear();
  const uint32_t total = count();
  // No check on field: it must be a valid index.
  const uint32_t at = 1 + layout_.offsets[field];
  const std::size_t width = static_cast<std::size_t>(layout_.fields[field].width);
  for (uint32_t r = 1; r <= total; ++r) {
    const char* rec = load(r, true);
    if (!rec) break;
    // Every record gets an entry, deleted ones too; the scan ends at the first record that cannot
    // be read.
    order_.emplace_back(text::toNumber(std::string_view(rec + at, width)), r);
  }
  endOperation();
  // Pairs sort by key, then by record number, so equal keys keep record order.
  std::sort(order_.begin(), order_.end());
}

void TableImpl::placeInOrder(uint32_t recno, double key) {
  if (orderField_ < 0) return;
  // Any old entry of the record is removed before it is put back.
  auto it = std::find_if(order_.begin(), order_.end(),
                         [&](const auto& e) { return e.second == recno; });
  if (it != order_.end()) order_.erase(it);
  std::pair<double, uint32_t> entry{key, recno};
  // upper_bound puts the entry after every equal key with a lower record number: keys 5/2 and 5/9
  // take 5/4 between them.
  order_.insert(std::upper_bound(order_.begin(), order_.end(), entry), entry);
  // The cursor's record may have shifted, so its position is looked up again.
  if (!eof_) pos_ = positionOf(cur_).value_or(pos_);
}

void TableImpl::setOrder(std::string_view numericField) {
  // An empty or unknown name drops the order and returns to record order; the field's kind is not
  // checked.
  int field = numericField.empty() ? -1 : fieldIndex(numericField);
  if (field < 0) {
    orderField_ = -1;
    order_.clear();
  } else {
    buildOrder(field);
  }
  // The cursor stays on its record and only its position changes.
  if (eof_) pos_ = positions();
  else pos_ = positionOf(cur_).value_or(positions());
}

}  // namespace velmora::dbf
