// A text range of the page an HTML view shows.
#pragma once

namespace velmora::web {

// A text range of the shown page (over the selection or an element's text).
// It belongs to the page it was made on; on a later page every call with it
// fails.
struct TextRange {
  int id = -1;
  unsigned long long page = 0;
  bool valid() const { return id >= 0; }
};

}  // namespace velmora::web
