// Another station working on the same folder: a second process that opens a
// table shared and holds a whole-table lock or one record lock until the
// object goes away.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/dbf/dbf.h"

class OtherStation {
 public:
  // recno 0: the whole table; else that record.
  OtherStation(const std::string& file, uint32_t recno = 0) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      velmora::dbf::Engine other;
      velmora::dbf::Table* t = other.open(file, "HELD", true);
      const bool locked = t && (recno == 0 ? t->lockTable() : t->lockRecord(recno));
      const char ok = locked ? 'y' : 'n';
      [[maybe_unused]] auto w = write(ready[1], &ok, 1);
      char c;
      [[maybe_unused]] auto r = read(release_[0], &c, 1);
      _exit(0);
    }
    char ok = 0;
    holding_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
    close(ready[0]);
    close(ready[1]);
  }
  ~OtherStation() {
    [[maybe_unused]] auto w = write(release_[1], "x", 1);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    close(release_[0]);
    close(release_[1]);
  }
  OtherStation(const OtherStation&) = delete;
  OtherStation& operator=(const OtherStation&) = delete;
  bool holding() const { return holding_; }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool holding_ = false;
};
