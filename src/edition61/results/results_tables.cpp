#include "edition61/results/results_tables.h"

#include <chrono>
#include <cmath>
#include <set>

#include "core/common/identifier.h"
#include "core/frame/table_lock.h"
#include "edition61/frame/table_open.h"
#include "platform/dbf/missing_table.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"
#include "platform/sys/files.h"

namespace velmora::edition61 {

using results::QuestionRow;
using results::ResultsSession;
using results::RunSettings;
using results::sectionField;
using results::TestRun;

namespace {

// A results table is waited for about a second, as ten tries 100 ms apart
// would take, but tried every few milliseconds within that time: with ten
// single tries a station is shut out whenever others, writing one row after
// another, happen to hold the lock at each of the ten moments.
constexpr int kTableTries = 1000 / frame::kLockPoll.count();
// The end-of-run update waits for the run row's record lock about two
// seconds, tried every few milliseconds: the row is locked whole only for
// the moment another station appends or locks the table.
constexpr int kRecordTries = 600;
// A run identifier taken by another station between the draw and the lock
// is drawn again outside the lock, at most this many times.
constexpr int kIdRounds = 100;

using dbf::Table;

bool lockRunRecord(const ResultsSession& session, Table& table, uint32_t record) {
  return frame::waitForLock([&] { return table.lockRecord(record); }, kRecordTries, session.locks);
}

// The identifier of the first roster row whose name field begins with `name`.
std::string rosterId(dbf::Engine& engine, const char* alias, const char* nameField,
                     const char* idField, const std::string& name) {
  Table* t = engine.select(alias);
  if (!t || !t->locate([&](const Table& row) { return row.fieldMatches(nameField, name); }))
    return {};
  return t->getTrim(idField);
}

std::string firstChars(const std::string& s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }

bool isAnswerRow(const Table& t, const std::string& runId, int questionNumber) {
  return t.fieldEquals("ID_TST", runId) && t.getNumber("NOM_THEME") == questionNumber;
}

}  // namespace

const std::vector<dbf::FieldDef>& runTableFields() {
  static const std::vector<dbf::FieldDef> fields = {
      {"ID_STD", 'C', 12, 0},     {"ID_TST", 'C', 12, 0},    {"ID_GR", 'C', 4, 0},
      {"COMP_", 'C', 60, 0},      {"DATE_", 'D', 8, 0},      {"GRUP_", 'C', 60, 0},
      {"FIO_", 'C', 60, 0},       {"TEST_NAME", 'C', 120, 0}, {"SECTION_", 'C', 250, 0},
      {"TEST_FILE", 'C', 60, 0},  {"TEST_TIME", 'N', 5, 0},  {"QUE_ALL", 'N', 5, 0},
      {"QUE_SEL", 'N', 5, 0},     {"TIME_START", 'C', 5, 0}, {"NST_QMIX", 'N', 1, 0},
      {"NST_QIND", 'N', 1, 0},    {"NST_QSEL", 'N', 1, 0},   {"NST_TTIME", 'L', 1, 0},
      {"NST_QREP", 'N', 1, 0},    {"NST_QHINT", 'L', 1, 0},  {"NST_TREP", 'N', 2, 0},
      {"TEST_END", 'N', 1, 0},    {"TIME_END", 'C', 5, 0},   {"OT_N", 'N', 5, 0},
      {"OT_F", 'N', 5, 0},        {"OT_T", 'N', 5, 0},       {"BALL_", 'N', 7, 0},
      {"REZULT_", 'C', 120, 0},
  };
  return fields;
}

const std::vector<dbf::FieldDef>& answerTableFields() {
  static const std::vector<dbf::FieldDef> fields = {
      {"ID_TST", 'C', 12, 0},   {"NOM_TEST", 'N', 5, 0}, {"NOM_THEME", 'N', 5, 0},
      {"NOM_SECT", 'N', 5, 0},  {"OTVET_", 'N', 1, 0},   {"ATTEMS_", 'N', 2, 0},
      {"OT_FAKT", 'C', 150, 0}, {"TIME_SEC", 'N', 6, 0}, {"TXT_QUE", 'C', 800, 0},
      {"SECTION_", 'N', 3, 0},  {"BALL_", 'N', 5, 0},
  };
  return fields;
}

// The table engine takes names as program texts.
bool createResultsTables(dbf::Engine& engine, const fs::path& folder) {
  const std::string at = sys::Path(folder).text();
  return dbf::makeMissingTable(engine, at, "test1.dbf", runTableFields()) &&
         dbf::makeMissingTable(engine, at, "test2.dbf", answerTableFields());
}

sys::Status openResultsTables(dbf::Engine& engine, const fs::path& folder) {
  for (const auto& [file, alias] : {std::pair{"test1.dbf", "TEST1"}, std::pair{"test2.dbf", "TEST2"}})
    if (sys::Status opened = openTable(engine, sys::Path(sys::disk::findNoCaseOr(folder, file)).text(), alias);
        !opened)
      return opened;
  return sys::Status::success();
}

bool writeRunRow(ResultsSession& session, const TestRun& run, bool recording,
                 const common::IdClock& clock) {
  session.runId.clear();
  session.runRecord = 0;
  session.answerRecords.clear();
  if (!recording || !session.engine) return false;
  dbf::Engine& engine = *session.engine;
  Table* t1 = engine.select("TEST1");
  if (!t1) return false;

  const std::string idStd = rosterId(engine, "STD", "STD_", "ID_STD", run.person);
  const std::string idGr = rosterId(engine, "GRP", "NAME_", "ID_", run.group);
  const std::string prefix = firstChars(run.person, 2);

  // A draw that meets a taken identifier waits for the next tenth of a
  // second, so it is made outside the lock; under the lock the identifier
  // is only checked again (another station may have taken it meanwhile)
  // and the row appended.
  const auto takenIds = [&] {
    std::set<std::string> taken;
    t1->evaluate([&](Table& t) { taken.insert(t.getTrim("ID_TST")); },
                 [&](const Table& t) { return t.fieldMatches("ID_TST", prefix); });
    return taken;
  };
  std::string id;
  for (int round = 1;; ++round) {
    const std::set<std::string> taken = takenIds();
    id = common::freeTimeIdentifier(
             prefix, [&](const std::string& i) { return taken.count(i) > 0; }, clock)
             .value_or(common::timeIdentifier(prefix, clock));
    if (!frame::waitForTableLock(*t1, kTableTries, session.locks)) return false;
    const bool takenNow =
        t1->locate([&](const Table& t) { return t.fieldMatches("ID_TST", id); });
    if (!takenNow || round == kIdRounds) break;
    engine.unlockAll();
  }

  const RunSettings& s = run.settings;
  // the whole row with the new count in one write: no station sees it blank
  const bool ok = t1->appendRecord([&](Table& r) {
    return r.set("ID_STD", idStd) && r.set("ID_TST", id) && r.set("ID_GR", idGr) &&
           r.set("COMP_", run.computer) && r.setDate("DATE_", run.date) &&
           r.set("GRUP_", run.group) && r.set("FIO_", run.person) &&
           r.set("TEST_NAME", run.title) && r.set("SECTION_", sectionField(run.sections)) &&
           r.set("TEST_FILE", run.testFile) && r.setNumber("TEST_TIME", run.minutes) &&
           r.setNumber("QUE_ALL", 0) && r.setNumber("QUE_SEL", run.questionCount) &&
           r.set("TIME_START", firstChars(run.startTime, 5)) &&
           r.setNumber("NST_QMIX", s.questionOrder) && r.setNumber("NST_QIND", s.answeredMarking) &&
           r.setNumber("NST_QSEL", s.selection) && r.setLogical("NST_TTIME", s.timeLimit) &&
           r.setNumber("NST_QREP", s.attemptsAllowed) && r.setLogical("NST_QHINT", s.hints) &&
           r.setNumber("NST_TREP", s.startsPerDay);
  });
  const uint32_t record = t1->recno();
  engine.unlockAll();
  // flushed to disk after the lock is freed: the others read the row already
  if (!t1->commit() || !ok) return false;
  session.runId = id;
  session.runRecord = record;
  return true;
}

// APPTEST1: writes the run's row into the results table.
bool APPTEST1(ResultsSession& session, const TestRun& run, bool recording, const common::IdClock& clock) {
  return writeRunRow(session, run, recording, clock);
}

bool writeAnswerRow(ResultsSession& session, const QuestionRow& q, bool recording) {
  if (!recording || !session.engine || session.runRecord == 0 || session.runId.empty()) return false;
  dbf::Engine& engine = *session.engine;
  Table* t2 = engine.select("TEST2");
  if (!t2 || !frame::waitForTableLock(*t2, kTableTries, session.locks)) return false;

  // Only this session writes rows of its run, so a question without a kept
  // record has no row yet; a kept record is checked before it is reused.
  bool positioned = false;
  if (auto it = session.answerRecords.find(q.num); it != session.answerRecords.end()) {
    positioned = t2->go(it->second) && !t2->isDeleted() && isAnswerRow(*t2, session.runId, q.num);
    if (!positioned)
      positioned = t2->locate([&](const Table& t) { return isAnswerRow(t, session.runId, q.num); });
  }
  const auto fill = [&](Table& r) {
    return r.set("ID_TST", session.runId) && r.setNumber("NOM_TEST", q.shownNumber) &&
           r.setNumber("NOM_THEME", q.num) && r.setNumber("NOM_SECT", q.numInSection) &&
           r.setNumber("OTVET_", q.state) && r.setNumber("ATTEMS_", q.attempts) &&
           r.set("OT_FAKT", text::trimAll(q.given)) && r.setNumber("TIME_SEC", q.seconds) &&
           r.set("TXT_QUE", q.text) && r.setNumber("SECTION_", q.section) &&
           r.setNumber("BALL_", q.points);
  };
  const bool ok = positioned ? fill(*t2) : t2->appendRecord(fill);
  if (ok) session.answerRecords[q.num] = t2->recno();
  engine.unlockAll();
  const bool flushed = t2->commit();
  return ok && flushed;
}

// APPTEST2: writes the answer's row into the answers table.
bool APPTEST2(ResultsSession& session, const QuestionRow& q, bool recording) {
  return writeAnswerRow(session, q, recording);
}

bool writeRunEnd(ResultsSession& session, const TestRun& run, int endKind, int points,
                 std::string_view grade, bool recording) {
  if (!recording || !session.engine || session.runRecord == 0) return false;
  dbf::Engine& engine = *session.engine;
  Table* t1 = engine.select("TEST1");
  if (!t1 || !t1->go(session.runRecord) || !t1->fieldEquals("ID_TST", session.runId)) return false;
  if (!lockRunRecord(session, *t1, session.runRecord)) return false;
  t1->go(session.runRecord);
  const bool ok = t1->setNumber("TEST_END", endKind) &&
                  t1->set("TIME_END", firstChars(run.endTime, 5)) &&
                  t1->setNumber("OT_N", run.open) && t1->setNumber("OT_F", run.wrong) &&
                  t1->setNumber("OT_T", run.right) && t1->setNumber("BALL_", points) &&
                  t1->set("REZULT_", grade);
  engine.unlockAll();
  const bool flushed = t1->commit();
  return ok && flushed;
}

// ENDTEST1: writes the run's end into its row.
bool ENDTEST1(ResultsSession& session, const TestRun& run, int endKind, int points, std::string_view grade,
              bool recording) {
  return writeRunEnd(session, run, endKind, points, grade, recording);
}

}  // namespace velmora::edition61
