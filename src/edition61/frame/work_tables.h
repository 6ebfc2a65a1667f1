// The shared tables of the WRK folder that come with a program folder: the
// settings record TPTL, the roster GRP and STD, and the per-day attempts
// TSTDAY. Their structures are kept here, once.
#pragma once
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/sys/status.h"
#include "platform/text/strings.h"

namespace velmora::edition61 {

const std::vector<dbf::FieldDef>& groupFields();       // GRP: ID_, NAME_
const std::vector<dbf::FieldDef>& personFields();      // STD: ID_STD, ID_G, STD_, DATE_BEG, DOP_
const std::vector<dbf::FieldDef>& dayAttemptFields();  // TSTDAY: FIO_, TEST_NAME, COMP_, DATE_, TEST_REP

// The start-up trim of the per-day attempts table: when the table can be
// opened exclusively, every row not dated `today` (empty dates included) is
// deleted and the table packed. Returns false when it was skipped (another
// station has it open, or it is missing) or could not be packed.
bool trimDayAttempts(dbf::Engine& engine, const std::string& pathWork, const text::Date& today);

// Lays out a program folder: the TESTS, DOCUM/STD, DOCUM/TST, PROJECT and
// WRK folders, the settings table with its shipped record, and empty GRP,
// STD and TSTDAY tables. Existing tables are left as they are. When a folder
// or table can't be made the status says which, with the system's errno for
// a folder and the table engine's code for a table. `folder` is the name the disk gives it (UTF-8).
sys::Status layOutProgramFolder(const std::string& folder);

}  // namespace velmora::edition61
