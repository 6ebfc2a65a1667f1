// Any bytes as a table file: opening fails cleanly or every row reads.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dbf/dbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One file made once with mkstemps, its last 4 characters ".dbf" kept as the suffix; each run
  // overwrites it with the input bytes.
  static std::string path = [] {
    char name[] = "/tmp/fuzz_dbf_header_XXXXXX.dbf";
    int fd = ::mkstemps(name, 4);
    if (fd < 0) std::abort();
    ::close(fd);
    return std::string(name);
  }();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  velmora::dbf::Engine engine;
  velmora::dbf::Table* t = engine.open(path, "F", true, true);
  if (!t) return 0;
  std::size_t total = 0;
  // Each row's fields are read by index, and then by name as a number and as a date; total adds up
  // the lengths of the values read by index.
  for (t->top(); !t->eof(); t->skip()) {
    for (std::size_t i = 0; i < t->fields().size(); ++i) total += t->getAt(static_cast<int>(i)).size();
    for (const auto& field : t->fields()) {
      (void)t->getNumber(field.name);
      (void)t->getDate(field.name);
    }
  }
  t->setOrder(t->fields()[0].name);
  (void)t->visibleCount();
  t->bottom();
  t->skip(-1);
  // Returns 0 unless total equals the largest size_t, so the result depends on the sum.
  return total == static_cast<std::size_t>(-1);
}
