// Another station working on the same folder: a second process that opens a
// table shared and holds a whole-table lock or one record lock until the
// object goes away.
#pragma once
#include <cstdint>
#include <string>

#include "platform/dbf/dbf.h"
#include "platform/dbf/station.h"

class OtherStation {
 public:
  // recno 0: the whole table; else that record.
  OtherStation(const std::string& file, uint32_t recno = 0)
      : station_([file, recno](const std::function<void()>& ready) {
          velmora::dbf::Engine other;
          velmora::dbf::Table* t = other.open(file, "HELD", true);
          if (!t || !(recno == 0 ? t->lockTable() : t->lockRecord(recno))) return 1;
          ready();
          return 0;
        }) {
    holding_ = station_.waitReady();
  }
  bool holding() const { return holding_; }

 private:
  velmora::testing_support::Station station_;
  bool holding_ = false;
};
