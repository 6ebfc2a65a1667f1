// Appending 100,000 rows through the table engine, both ways: append() and
// field writes (header lock, record lock, blank record, count, then the
// record's values) and appendRecord() (header lock, the whole record and the
// count), and one locate over all of them, against the floor of the same
// record bytes written with one write() each and read back with one read()
// each, and of a bare lock-and-append loop.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dbf/dbf.h"

namespace {

constexpr int kRows = 100000;

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

template <class F>
double timed(F&& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return seconds(std::chrono::steady_clock::now() - start);
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "bench-dbf-XXXXXX").string();
  fs::path dir = ::mkdtemp(tmpl.data());

  using namespace velmora::dbf;
  Engine engine;
  std::string file = (dir / "rows.dbf").string();
  if (!engine.create(file, {{"ID", 'N', 8}, {"NAME", 'C', 30}, {"BALL", 'N', 6, 2}})) return 1;
  Table* t = engine.open(file);
  if (!t) return 1;

  std::string wholeFile = (dir / "whole.dbf").string();
  if (!engine.create(wholeFile, {{"ID", 'N', 8}, {"NAME", 'C', 30}, {"BALL", 'N', 6, 2}})) return 1;
  Table* w = engine.open(wholeFile);
  if (!w) return 1;

  // The bare protocol of a shared append (lock, read the count, write the
  // record and the count, unlock), with the whole record written at once.
  const std::size_t recLen = 1 + 8 + 30 + 6;
  std::string record(recLen, ' ');
  std::string bareFile = (dir / "bare.bin").string();
  int bareFd = ::open(bareFile.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  const auto bareAppend = [&] {
    struct flock fl {};
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t{1} << 62;
    fl.l_len = 1;
    fl.l_type = F_WRLCK;
    if (::fcntl(bareFd, F_OFD_SETLK, &fl) != 0) std::abort();
    uint32_t count = 0;
    (void)!::pread(bareFd, &count, 4, 0);
    (void)!::pwrite(bareFd, record.data(), recLen, 8 + off_t{count} * recLen);
    ++count;
    (void)!::pwrite(bareFd, &count, 4, 0);
    fl.l_type = F_UNLCK;
    ::fcntl(bareFd, F_OFD_SETLK, &fl);
  };

  // The three loops take turns in slices, so that a machine busy with other
  // work slows each of them alike.
  constexpr int kSlices = 20;
  double append = 0, appendWhole = 0, locked = 0;
  for (int slice = 0; slice < kSlices; ++slice) {
    const int from = slice * (kRows / kSlices), to = from + kRows / kSlices;
    append += timed([&] {
      for (int i = from; i < to; ++i) {
        if (!t->append()) std::abort();
        t->setNumber("ID", i);
        t->set("NAME", "person number " + std::to_string(i));
        t->setNumber("BALL", i % 100 / 10.0);
        t->unlock();
      }
    });
    appendWhole += timed([&] {
      for (int i = from; i < to; ++i) {
        const bool ok = w->appendRecord([&](Table& r) {
          return r.setNumber("ID", i) && r.set("NAME", "person number " + std::to_string(i)) &&
                 r.setNumber("BALL", i % 100 / 10.0);
        });
        if (!ok) std::abort();
      }
    });
    locked += timed([&] {
      for (int i = from; i < to; ++i) bareAppend();
    });
  }
  ::close(bareFd);
  if (w->recordCount() != kRows) return 1;

  bool found = true;
  double scan = timed([&] {
    found = t->locate([](const Table& r) { return r.fieldEquals("NAME", "nobody"); });
  });
  if (found || t->recordCount() != kRows) return 1;

  // The floor: the same record bytes, one write() and one read() a record.
  std::string floorFile = (dir / "plain.bin").string();
  int fd = ::open(floorFile.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  double write = timed([&] {
    for (int i = 0; i < kRows; ++i) {
      std::snprintf(record.data() + 1, 9, "%8d", i);
      if (::write(fd, record.data(), recLen) != static_cast<ssize_t>(recLen)) std::abort();
    }
  });
  ::lseek(fd, 0, SEEK_SET);
  long matches = 0;
  double read = timed([&] {
    for (int i = 0; i < kRows; ++i) {
      if (::read(fd, record.data(), recLen) != static_cast<ssize_t>(recLen)) std::abort();
      matches += record.compare(9, 6, "nobody") == 0;
    }
  });
  ::close(fd);
  fs::remove_all(dir);

  std::printf("append %d rows: engine %.3f s, bare write %.3f s, ratio %.2f\n", kRows, append, write,
              append / write);
  std::printf("append %d rows: bare lock-and-append %.3f s; append() and fields %.3f s, ratio %.2f; "
              "appendRecord() %.3f s, ratio %.2f (goal <= 1.5)\n",
              kRows, locked, append, append / locked, appendWhole, appendWhole / locked);
  std::printf("locate over %d rows: engine %.3f s, bare read %.3f s, ratio %.2f\n", kRows, scan, read,
              scan / read);
  std::printf("together: engine %.3f s, floor %.3f s, ratio %.2f (goal <= 3)%s\n", append + scan,
              write + read, (append + scan) / (write + read), matches ? "" : "");
  return 0;
}
