// The results tables of the results folder, shared by every station:
// "test1.dbf" (TEST1), one row per test run, and "test2.dbf" (TEST2), one row
// per question answered in a run.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/identifier.h"
#include "core/frame/core_texts.h"
#include "platform/dbf/dbf.h"
#include "core/results/results_session.h"
#include "core/results/test_run.h"

namespace velmora::edition61 {

namespace fs = std::filesystem;

const std::vector<dbf::FieldDef>& runTableFields();     // test1.dbf
const std::vector<dbf::FieldDef>& answerTableFields();  // test2.dbf

// Makes each of both tables that `folder` (as the disk spells it) has not,
// empty; a table that is there is kept with its rows (the program never does
// this itself: they come with it; the layout of a program folder and tests
// use it).
bool createResultsTables(dbf::Engine& engine, const fs::path& folder);

// Opens both tables shared as TEST1 and TEST2 (names found without regard
// to case) in `folder` (as the disk spells it). A failure names the table
// that can't be opened and why (edition61/frame/table_open.h).
sys::Status openResultsTables(dbf::Engine& engine, const fs::path& folder);

// Writes the run row at the start of a run (recording on: WRK_REG above 1).
// The identifier is drawn from `clock` until no run row holds it; a draw
// that must wait for the next tenth of a second waits outside the table
// lock, and the lock is held only to check the identifier and append the
// whole row. False when recording is off or the table stayed locked for
// about a second (the user is told through the session's stop box) or the row
// could not be written. The session keeps the identifier and record number.
bool writeRunRow(results::ResultsSession& session, const results::TestRun& run, bool recording,
                 const common::IdClock& clock = common::stationClock());
// APPTEST1: writes the run's row into the results table.
bool APPTEST1(results::ResultsSession& session, const results::TestRun& run, bool recording,
              const common::IdClock& clock = common::stationClock());

// Writes or overwrites the answer row of `question` for the session's run.
// Nothing is written when the run has no row. False when not written.
bool writeAnswerRow(results::ResultsSession& session, const results::QuestionRow& question, bool recording);
// APPTEST2: writes the answer's row into the answers table.
bool APPTEST2(results::ResultsSession& session, const results::QuestionRow& question, bool recording);

// End of a run: writes TEST_END, TIME_END, OT_N, OT_F, OT_T, BALL_ and
// REZULT_ into the run row under its record lock (waited for about two
// seconds), flushed after the lock is freed. False when nothing was
// written or the row could not be written.
bool writeRunEnd(results::ResultsSession& session, const results::TestRun& run, int endKind, int points,
                 std::string_view grade, bool recording);
// ENDTEST1: writes the run's end into its row.
bool ENDTEST1(results::ResultsSession& session, const results::TestRun& run, int endKind, int points,
              std::string_view grade, bool recording);

}  // namespace velmora::edition61
