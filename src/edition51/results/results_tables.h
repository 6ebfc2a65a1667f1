// The classic edition's results tables beside the program, shared by every
// station: "std.dvr" (STD), one row per test run, and "tst.dvr" (TST), one
// row per question answered in a run. The person's name and the answers
// given are scrambled with the installation's three-character results key.
// The program makes the tables itself when they are missing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "edition51/frame/settings_line.h"
#include "core/common/identifier.h"
#include "core/frame/core_texts.h"
#include "platform/dbf/dbf.h"
#include "core/results/results_session.h"
#include "core/results/test_run.h"

namespace velmora::edition51 {

inline constexpr std::string_view kRunTableFile = "std.dvr";
inline constexpr std::string_view kAnswerTableFile = "tst.dvr";

const std::vector<dbf::FieldDef>& runTableFields();     // std.dvr, 29 fields
const std::vector<dbf::FieldDef>& answerTableFields();  // tst.dvr, 13 fields

// Exclusive or of byte i of the text with byte i mod 3 of the key; its own
// inverse. Names and answers are stored this way.
std::string scrambleResult(std::string_view text, std::string_view key);

// The identifier of a run: the prefix ("_ " when none is given), the year's
// last digit, the day of the year and the tenths of a second since midnight.
std::string runIdentifier(std::string_view prefix, const common::IdClock& clock = common::stationClock());
// CREATEID: draws the identifier of a run.
std::string CREATEID(std::string_view prefix, const common::IdClock& clock = common::stationClock());

// Makes each missing table in `folder` and opens both shared as STD and TST
// (a table open already stays so). Of stations making a missing table at
// once one makes it and the others open it; a table that exists is never
// made anew. "" when both are open, else the stop box's text: a file that
// is not a readable table (cut to nothing, another file's bytes) is told in
// `texts` as damaged, naming it ("Таблица не открыта: <file>", CR LF, "Файл
// поврежден"); any other failure, another station holding it above all, as
// "STD-database is locked" or "TST-database is locked", with on a line of
// its own the words of `texts` for what stands at the table's name in place
// of a table (frame::withRefusal).
std::string openClassicResultsTables(dbf::Engine& engine, const std::string& folder,
                                     const frame::CoreTexts& texts = frame::coreTexts61());
// USESTD: makes the missing results tables and opens both.
std::string USESTD(dbf::Engine& engine, const std::string& folder,
                   const frame::CoreTexts& texts = frame::coreTexts61());

// How a write ended.
enum class Write {
  Written,
  Skipped,  // recording is off, the table is not open, or the run has no row
  Busy,     // the table or row stayed locked by other stations
  Failed,   // the row could not be written to the file
};

// Writes the run row at the start of a run with the settings copies of
// `settings`. The identifier is drawn outside the lock and checked again
// under the whole-table lock, where the whole row is appended. The session
// keeps the identifier and record number; after anything but Written the
// run has no row. A run is recorded in both tables or in neither: without
// both open it gets no row (Skipped).
Write writeClassicRunRow(results::ResultsSession& session, const results::TestRun& run, const SettingsLine& settings,
                         std::string_view key, const common::IdClock& clock = common::stationClock());
// APPSTD: writes the run row at the start of a run.
Write APPSTD(results::ResultsSession& session, const results::TestRun& run, const SettingsLine& settings,
             std::string_view key, const common::IdClock& clock = common::stationClock());

// Writes or overwrites the answer row of `question` of the session's run,
// found and written under the whole-table lock. The question's text is
// stored as given (the page text as the protocols convert it; empty for a
// test made by another program). Nothing is written when the run has no row.
Write writeClassicAnswerRow(results::ResultsSession& session, const results::QuestionRow& question,
                            std::string_view key);
// APPTST: writes the answer row of a question of the run.
Write APPTST(results::ResultsSession& session, const results::QuestionRow& question, std::string_view key);

// The end of the run: end code (0 stopped, 1 time limit, 2 all answered),
// end time, counts, points and grade into the run row under its record lock.
Write writeClassicRunEnd(results::ResultsSession& session, const results::TestRun& run, int endCode, int points,
                         std::string_view grade);
// ENDSTD: writes the end of the run into its row.
Write ENDSTD(results::ResultsSession& session, const results::TestRun& run, int endCode, int points,
             std::string_view grade);

}  // namespace velmora::edition51
