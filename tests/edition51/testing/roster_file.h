// Writes a roster table "grst.dbf" for the testing tests: the group and name
// fields the window reads, a field it ignores, and rows marked deleted.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dbf/dbf.h"

namespace velmora::edition51::testing {

struct RosterRow {
  std::string group, name;
  bool deleted = false;
};

inline void writeRoster(const std::string& path, const std::vector<RosterRow>& rows) {
  dbf::Engine e;
  ASSERT_TRUE(e.create(path, {{"GR_", 'C', 12}, {"ST_", 'C', 30}, {"NOTE", 'C', 10}}, /*replace=*/true)) << e.lastError();
  dbf::Table* t = e.open(path, "GRST", false);
  ASSERT_TRUE(t) << e.lastError();
  for (const RosterRow& r : rows) {
    ASSERT_TRUE(t->appendRecord([&](dbf::Table& row) { return row.set("GR_", r.group) && row.set("ST_", r.name); }));
    if (r.deleted) t->deleteCurrent();
  }
  ASSERT_TRUE(t->commit());
  e.closeAll();
}

}  // namespace velmora::edition51::testing
