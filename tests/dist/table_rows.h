// The rows of a table of a laid-out folder, as a reader sees them.
#pragma once
#include <filesystem>

#include "platform/dbf/dbf.h"
#include "platform/sys/paths.h"

namespace velmora::testing {

// The visible rows of `table`; -1 when it does not open.
inline int rowsOf(const std::filesystem::path& table) {
  dbf::Engine e;
  dbf::Table* t = e.open(sys::Path(table).text(), "", true, true);
  if (!t) return -1;
  int n = 0;
  for (t->top(); !t->eof(); t->skip()) ++n;
  return n;
}

}  // namespace velmora::testing
