// What a testing session keeps of its results rows, whichever edition's
// tables hold them, and what both editions write the same way: the
// section text of a run row and the message of a run row left open.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/frame/core_texts.h"
#include "core/frame/table_lock.h"
#include "platform/dbf/dbf.h"
#include "core/testfiles/section.h"

namespace velmora::results {

// What the testing session keeps of its results rows. The run row is known
// by its identifier and record number, each answer row by its record number.
struct ResultsSession {
  dbf::Engine* engine = nullptr;  // TEST1 and TEST2 open in it; STD and GRP when present
  std::string runId;              // empty: the run has no row
  uint32_t runRecord = 0;
  std::map<int, uint32_t> answerRecords;  // question number -> TEST2 record
  // The edition's texts for the messages about these rows (must outlive the session).
  const frame::CoreTexts* texts = &frame::coreTexts61();
  // How its writers wait for the tables and whom they tell when they stay locked.
  frame::LockTableServices locks = frame::stationLockServices();
};

// The section text of a run row: number ":" name ":" total ":" pick ":"
// minutes per chosen section, joined by "*".
std::string sectionField(const std::vector<testfiles::Section>& sections);

// What the person is shown when ENDTEST1 could not complete the run's row:
// it names the run, so the administrator can find the row left open (a run
// without its row is named by nothing).
std::string endNotWrittenMessage(const ResultsSession& session);

}  // namespace velmora::results
