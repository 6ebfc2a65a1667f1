// The WRK tables testing mode works with while its window is open, opened
// as each is used: the roster is only read; the day's attempts are
// counted, so a user who may not write them takes no test; the settings
// record is written only to switch recording off for every station when
// the results folder is gone, which a user who may only read it (a pupil)
// leaves to the others.
#pragma once
#include <string>

#include "platform/dbf/dbf.h"
#include "platform/sys/status.h"

namespace velmora::edition61 {

// Opens SETT (TPTL), GRP, STD and TSTDAY of `workFolder` (program text
// ending in "/") in `engine`; the first failure, told by its file and why,
// with the tables opened before it left open.
sys::Status openTestingTables(dbf::Engine& engine, const std::string& workFolder);

}  // namespace velmora::edition61
