// Appending 100,000 rows of a shared table through the table engine, both
// ways: append() and field writes (header lock, record lock, blank record,
// count, then the record's values) and appendRecord() (header lock, the
// whole record and the count), and append() with one locate over all the
// rows; each against the floor of a bare shared append of the same rows
// doing the same: a table made and opened alike, the same locks, the
// count read, the same values formatted into the record, the same records
// and counts with the date written (and for the locate, the records read
// in 64 KB chunks as the engine's scan reads them, each compared).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_form.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/storage.h"

namespace {

namespace fs = std::filesystem;
using namespace velmora;

constexpr int kRows = 100000;
constexpr std::size_t kRecLen = 1 + 8 + 30 + 6;
constexpr off_t kHeaderLen = 32 + 3 * 32 + 1;
const std::vector<dbf::FieldDef> kFields = {{"ID", 'N', 8}, {"NAME", 'C', 30}, {"BALL", 'N', 6, 2}};

// The bare floor's file: a table of the same fields made the same way,
// held open shared as a work area holds it (the read lock on its open
// byte), records appended after its header.
struct BareTable {
  int fd = -1;
  std::string record = std::string(kRecLen + 1, ' ');
  std::string blank = std::string(kRecLen + 1, ' ');
  unsigned char date[3]{};

  explicit BareTable(const std::string& path) {
    dbf::Engine maker;
    if (!maker.create(path, kFields)) std::abort();
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || !lock(dbf::kOpenByte, F_RDLCK)) std::abort();
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    date[0] = static_cast<unsigned char>(tm.tm_year);
    date[1] = static_cast<unsigned char>(tm.tm_mon + 1);
    date[2] = static_cast<unsigned char>(tm.tm_mday);
  }
  ~BareTable() { ::close(fd); }

  bool lock(int64_t at, short type) {
    struct flock fl {};
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    fl.l_type = type;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
  }

  // Under the header lock: the records counted.
  uint32_t readCount() {
    unsigned char head[8];
    (void)!::pread(fd, head, 8, 0);
    return head[4] | head[5] << 8 | head[6] << 16 | uint32_t(head[7]) << 24;
  }
  void writeCount(uint32_t count) {
    unsigned char countAndDate[7] = {date[0], date[1], date[2], static_cast<unsigned char>(count),
                                     static_cast<unsigned char>(count >> 8), static_cast<unsigned char>(count >> 16),
                                     static_cast<unsigned char>(count >> 24)};
    (void)!::pwrite(fd, countAndDate, 7, 1);
  }
  off_t offsetOf(uint32_t index) const { return kHeaderLen + off_t{index} * off_t{kRecLen}; }

  // The row's values formatted into `record`, the end mark after it.
  void format(int i) {
    char* r = record.data();
    r[0] = ' ';
    std::snprintf(r + 1, 9, "%8d", i);
    const int n = std::snprintf(r + 9, 31, "person number %d", i);
    std::fill(r + 9 + n, r + 39, ' ');
    char ball[8];
    std::snprintf(ball, sizeof ball, "%6.2f", i % 100 / 10.0);
    std::copy(ball, ball + 6, r + 39);
    r[kRecLen] = 0x1A;
  }

  // One row appended as a station shares it: locked, counted, formatted.
  void append(int i) {
    if (!lock(dbf::kHeaderByte, F_WRLCK)) std::abort();
    uint32_t count = readCount();
    format(i);
    (void)!::pwrite(fd, record.data(), kRecLen + 1, offsetOf(count));
    writeCount(count + 1);
    lock(dbf::kHeaderByte, F_UNLCK);
  }

  // One row appended blank and then filled, as a station does with an
  // append and field writes: under the header lock the count read, the
  // new record's lock taken, the blank record and the count written; then
  // the values formatted and the record written, and its lock freed.
  void appendBlankThenFill(int i) {
    if (!lock(dbf::kHeaderByte, F_WRLCK)) std::abort();
    uint32_t count = readCount();
    if (!lock(dbf::kRecordBase + count + 1, F_WRLCK)) std::abort();
    blank[kRecLen] = 0x1A;
    (void)!::pwrite(fd, blank.data(), kRecLen + 1, offsetOf(count));
    writeCount(count + 1);
    lock(dbf::kHeaderByte, F_UNLCK);
    format(i);
    (void)!::pwrite(fd, record.data(), kRecLen, offsetOf(count));
    lock(dbf::kRecordBase + count + 1, F_UNLCK);
  }

  // The records read in 64 KB chunks, as the engine's scans read them,
  // each record compared with a name nobody has.
  long scan() {
    constexpr std::size_t kPerChunk = 64 * 1024 / kRecLen;
    std::string chunk(kPerChunk * kRecLen, ' ');
    long matches = 0;
    for (std::size_t first = 0; first < std::size_t{kRows}; first += kPerChunk) {
      const std::size_t n = std::min(kPerChunk, kRows - first);
      if (::pread(fd, chunk.data(), n * kRecLen, offsetOf(static_cast<uint32_t>(first))) !=
          static_cast<ssize_t>(n * kRecLen))
        std::abort();
      for (std::size_t i = 0; i < n; ++i) matches += chunk.compare(i * kRecLen + 9, 6, "nobody") == 0;
    }
    return matches;
  }
};

struct Folder {
  fs::path dir;
  int made = 0;
  Folder() {
    std::string tmpl = (fs::temp_directory_path() / "bench-dbf-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
  }
  ~Folder() { fs::remove_all(dir); }
  std::string next(const char* ext) { return (dir / ("t" + std::to_string(++made) + ext)).string(); }
};

// A fresh shared table of the bench's three fields.
dbf::Table* freshTable(dbf::Engine& engine, Folder& folder) {
  const std::string file = folder.next(".dbf");
  if (!engine.create(file, kFields)) std::abort();
  dbf::Table* t = engine.open(file);
  if (!t) std::abort();
  return t;
}

void appendWithFields(dbf::Table& t) {
  for (int i = 0; i < kRows; ++i) {
    if (!t.append()) std::abort();
    t.setNumber("ID", i);
    t.set("NAME", "person number " + std::to_string(i));
    t.setNumber("BALL", i % 100 / 10.0);
    t.unlock();
  }
}

}  // namespace

int main() {
  Folder folder;
  dbf::Engine engine;
  const auto bareAppends = [&] {
    BareTable bare(folder.next(".dbf"));
    for (int i = 0; i < kRows; ++i) bare.append(i);
  };
  const std::string floorDoes = "100,000 bare shared appends: header lock, count read, the same values formatted, "
                                "record and count written, unlock";
  const auto bareBlankAppends = [&](BareTable& bare) {
    for (int i = 0; i < kRows; ++i) bare.appendBlankThenFill(i);
  };
  const std::string blankFloorDoes =
      "100,000 bare shared appends blank then filled: header lock, count read, record lock, blank record and "
      "count written, header unlock, the same values formatted, record written, record unlock";

  bench::compare("dbf-appendRecord", 1.2, floorDoes, 5, [&] {
    dbf::Table* w = freshTable(engine, folder);
    for (int i = 0; i < kRows; ++i) {
      const bool ok = w->appendRecord([&](dbf::Table& r) {
        return r.setNumber("ID", i) && r.set("NAME", "person number " + std::to_string(i)) &&
               r.setNumber("BALL", i % 100 / 10.0);
      });
      if (!ok) std::abort();
    }
    if (w->recordCount() != kRows) std::abort();
    engine.closeAll();
  }, bareAppends);

  bench::compare("dbf-append-fields", 1.5, blankFloorDoes, 3, [&] {
    dbf::Table* t = freshTable(engine, folder);
    appendWithFields(*t);
    engine.closeAll();
  }, [&] {
    BareTable bare(folder.next(".dbf"));
    bareBlankAppends(bare);
  });

  long matches = 0;
  bench::compare("dbf-together", 3, blankFloorDoes + ", then the records read in 64 KB chunks as the engine reads them, each compared", 3, [&] {
    dbf::Table* t = freshTable(engine, folder);
    appendWithFields(*t);
    if (t->locate([](const dbf::Table& r) { return r.fieldEquals("NAME", "nobody"); })) std::abort();
    engine.closeAll();
  }, [&] {
    BareTable bare(folder.next(".dbf"));
    bareBlankAppends(bare);
    matches += bare.scan();
  });
  return matches == 0 ? 0 : 1;
}
