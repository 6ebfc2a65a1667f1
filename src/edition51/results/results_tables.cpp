#include "edition51/results/results_tables.h"

#include <algorithm>
#include <set>

#include "core/frame/refusals.h"
#include "core/frame/table_lock.h"
#include "platform/dbf/missing_table.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/strings.h"

namespace velmora::edition51 {

namespace {

using dbf::Table;

// A station waits for a results table up to about three seconds, trying
// every few milliseconds: sixteen stations appending and overwriting rows
// one after another each hold it for a moment only, so every writer gets
// its turn well within that time, and none spins while it waits.
constexpr int kTableTries = 1000;
// A run identifier taken by another station between the draw and the lock
// is drawn again outside the lock, at most this many times.
constexpr int kIdRounds = 100;

bool lockTable(const results::ResultsSession& session, Table& table) {
  return frame::waitForTableLock(table, kTableTries, session.locks);
}

bool lockRecord(const results::ResultsSession& session, Table& table, uint32_t record) {
  return frame::waitForLock([&] { return table.lockRecord(record); }, kTableTries, session.locks);
}

std::string firstChars(const std::string& s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }

// A number wider than its field is stored as the widest value the field
// holds, so a reader never meets a field it cannot read.
bool setNumber(Table& t, std::string_view field, long value) {
  const int i = t.fieldIndex(field);
  if (i < 0) return false;
  long widest = 1;
  for (int w = 0; w < t.fields()[static_cast<std::size_t>(i)].width; ++w) widest *= 10;
  return t.setNumber(field, std::clamp(value, -(widest / 10 - 1), widest - 1));
}

bool isAnswerRow(const Table& t, const std::string& runId, int questionNumber) {
  return t.fieldEquals("ID_STD", runId) && t.getNumber("NOM_THEME") == questionNumber;
}

Table* openTable(dbf::Engine& engine, const std::string& folder, std::string_view name, const char* alias) {
  // Made when missing; a station that loses the race to make it opens the
  // winner's table.
  if (!dbf::makeMissingTable(engine, folder, name, name == kRunTableFile ? runTableFields() : answerTableFields()))
    return nullptr;
  const auto path = sys::findNoCase(folder, name);
  return path ? engine.open(*path, alias, true) : nullptr;
}

// The stop box's text for a table `name` of `folder` that was not opened,
// from the engine's last outcome: a file whose header is no table's is
// damaged, told with its path; anything else is `locked`, followed by the
// words for a thing refused at the table's name (a link, a second name).
std::string notOpenedText(const dbf::Engine& engine, const std::string& folder, std::string_view name,
                          std::string_view locked, const frame::CoreTexts& texts) {
  if (!engine.status().is(dbf::DbfCode::Damaged)) return frame::withRefusal(std::string(locked), engine.status(), texts);
  const std::string file = sys::findNoCase(folder, name).value_or(sys::joinPath(folder, std::string(name)));
  return texts.text(frame::CoreText::TableNotOpened) + file + "\r\n" + texts.text(frame::CoreText::TableDamaged);
}

}  // namespace

const std::vector<dbf::FieldDef>& runTableFields() {
  static const std::vector<dbf::FieldDef> fields = {
      {"M_", 'N', 1, 0},          {"ID_STDGR", 'C', 12, 0},  {"COMP_", 'C', 50, 0},
      {"DATE_", 'D', 8, 0},       {"GRUP_", 'C', 20, 0},     {"ID_STD", 'C', 12, 0},
      {"FIO_", 'C', 40, 0},       {"TEST_NAME", 'C', 100, 0}, {"SECTION_", 'C', 512, 0},
      {"TEST_FILE", 'C', 20, 0},  {"TEST_END", 'N', 1, 0},   {"QUE_ALL", 'N', 3, 0},
      {"QUE_SEL", 'N', 3, 0},     {"TIME_START", 'C', 5, 0}, {"TIME_END", 'C', 5, 0},
      {"TEST_TIME", 'N', 3, 0},   {"OT_F", 'N', 3, 0},       {"OT_T", 'N', 3, 0},
      {"OT_N", 'N', 3, 0},        {"BALL_", 'N', 5, 0},      {"REZULT_", 'C', 40, 0},
      {"NST_MIX", 'N', 1, 0},     {"NST_IND", 'N', 1, 0},    {"NST_SEL", 'N', 1, 0},
      {"NST_TIM", 'N', 1, 0},     {"NST_REP", 'N', 1, 0},    {"NST_HINT", 'N', 1, 0},
      {"NST_PRT", 'N', 2, 0},     {"NST_PRTS", 'N', 1, 0},
  };
  return fields;
}

const std::vector<dbf::FieldDef>& answerTableFields() {
  static const std::vector<dbf::FieldDef> fields = {
      {"M_", 'N', 1, 0},       {"ID_STD", 'C', 12, 0},   {"NOM_TEST", 'N', 3, 0},
      {"NOM_THEME", 'N', 3, 0}, {"NOM_SECT", 'N', 3, 0},  {"SECTION_", 'N', 3, 0},
      {"RTF_QUE", 'C', 800, 0}, {"OTVET_", 'N', 1, 0},    {"ATTEMS_", 'N', 1, 0},
      {"OT_FAKT", 'C', 30, 0},  {"TIME_SEC", 'N', 3, 0},  {"BALL_", 'N', 3, 0},
      {"LEVEL_", 'N', 2, 0},
  };
  return fields;
}

std::string scrambleResult(std::string_view text, std::string_view key) {
  return scrambleSettings(text, key);
}

std::string runIdentifier(std::string_view prefix, const common::IdClock& clock) {
  return common::timeIdentifier(prefix.empty() ? std::string_view("_ ") : prefix, clock);
}

std::string openClassicResultsTables(dbf::Engine& engine, const std::string& folder, const frame::CoreTexts& texts) {
  if (!engine.select("STD") && !openTable(engine, folder, kRunTableFile, "STD"))
    return notOpenedText(engine, folder, kRunTableFile, "STD-database is locked", texts);
  if (!engine.select("TST") && !openTable(engine, folder, kAnswerTableFile, "TST"))
    return notOpenedText(engine, folder, kAnswerTableFile, "TST-database is locked", texts);
  return "";
}

Write writeClassicRunRow(results::ResultsSession& session, const results::TestRun& run, const SettingsLine& settings,
                         std::string_view key, const common::IdClock& clock) {
  session.runId.clear();
  session.runRecord = 0;
  session.answerRecords.clear();
  if (settings.recordResults != 1 || !session.engine) return Write::Skipped;
  dbf::Engine& engine = *session.engine;
  Table* runs = engine.select("STD");
  if (!runs || !engine.select("TST")) return Write::Skipped;

  const std::string person = text::trimAll(run.person);
  const std::string prefix = firstChars(person, 2);
  const std::string idPrefix = prefix.empty() ? "_ " : prefix;
  // A draw that meets a taken identifier waits for the next tenth of a
  // second, so it is made outside the lock; under the lock the identifier
  // is only checked again (another station may have taken it meanwhile)
  // and the row appended.
  const auto takenIds = [&] {
    std::set<std::string> taken;
    runs->evaluate([&](Table& t) { taken.insert(t.getTrim("ID_STD")); },
                  [&](const Table& t) { return t.fieldMatches("ID_STD", idPrefix); });
    return taken;
  };
  std::string id;
  for (int round = 1;; ++round) {
    const std::set<std::string> taken = takenIds();
    id = common::freeTimeIdentifier(
             idPrefix, [&](const std::string& i) { return taken.count(i) > 0; }, clock)
             .value_or(edition51::runIdentifier(prefix, clock));
    if (!lockTable(session, *runs)) return Write::Busy;
    const bool takenNow = runs->locate([&](const Table& t) { return t.fieldEquals("ID_STD", id); });
    if (!takenNow || round == kIdRounds) break;
    engine.unlockAll();
  }

  const auto& test = settings.testing;
  const auto& prot = settings.protocol;
  // the whole row with the new count in one write: no station sees it blank
  const bool ok = runs->appendRecord([&](Table& r) {
    return r.set("ID_STD", id) && r.set("COMP_", run.computer) && r.setDate("DATE_", run.date) &&
           r.set("GRUP_", run.group) && r.set("FIO_", scrambleResult(person, key)) &&
           r.set("TEST_NAME", run.title) && r.set("SECTION_", results::sectionField(run.sections)) &&
           r.set("TEST_FILE", run.testFile) && setNumber(r, "TEST_TIME", run.minutes) &&
           setNumber(r, "QUE_ALL", 0) && setNumber(r, "QUE_SEL", run.questionCount) &&
           r.set("TIME_START", firstChars(run.startTime, 5)) && setNumber(r, "NST_MIX", test[0]) &&
           setNumber(r, "NST_IND", test[1]) && setNumber(r, "NST_SEL", test[2]) &&
           setNumber(r, "NST_TIM", test[3]) && setNumber(r, "NST_REP", test[4]) &&
           setNumber(r, "NST_HINT", test[6]) && setNumber(r, "NST_PRT", prot[0]) &&
           setNumber(r, "NST_PRTS", prot[1]);
  });
  const uint32_t record = runs->recno();
  engine.unlockAll();
  // flushed to disk after the lock is freed: the others read the row already
  if (!runs->commit() || !ok) return Write::Failed;
  session.runId = id;
  session.runRecord = record;
  return Write::Written;
}

Write writeClassicAnswerRow(results::ResultsSession& session, const results::QuestionRow& q, std::string_view key) {
  if (!session.engine || session.runRecord == 0 || session.runId.empty()) return Write::Skipped;
  dbf::Engine& engine = *session.engine;
  Table* answers = engine.select("TST");
  if (!answers) return Write::Skipped;
  if (!lockTable(session, *answers)) return Write::Busy;

  // Only this session writes rows of its run, so a question without a kept
  // record has no row yet and is appended without reading the table; the
  // row of a question answered before is checked under the lock before it
  // is overwritten, and searched for should the record not hold it.
  bool positioned = false;
  if (auto it = session.answerRecords.find(q.num); it != session.answerRecords.end()) {
    positioned = answers->go(it->second) && !answers->isDeleted() && isAnswerRow(*answers, session.runId, q.num);
    if (!positioned)
      positioned = answers->locate([&](const Table& t) { return isAnswerRow(t, session.runId, q.num); });
  }
  const auto fill = [&](Table& r) {
    return r.set("ID_STD", session.runId) && setNumber(r, "NOM_TEST", q.shownNumber) &&
           setNumber(r, "NOM_THEME", q.num) && setNumber(r, "NOM_SECT", q.numInSection) &&
           setNumber(r, "OTVET_", q.state) && setNumber(r, "ATTEMS_", q.attempts) &&
           r.set("OT_FAKT", scrambleResult(text::trimAll(q.given), key)) &&
           setNumber(r, "TIME_SEC", q.seconds) && r.set("RTF_QUE", q.text) &&
           setNumber(r, "SECTION_", q.section) && setNumber(r, "BALL_", q.points);
  };
  const bool ok = positioned ? fill(*answers) : answers->appendRecord(fill);
  if (ok) session.answerRecords[q.num] = answers->recno();
  engine.unlockAll();
  const bool flushed = answers->commit();
  return ok && flushed ? Write::Written : Write::Failed;
}

Write writeClassicRunEnd(results::ResultsSession& session, const results::TestRun& run, int endCode, int points,
                         std::string_view grade) {
  if (!session.engine || session.runRecord == 0) return Write::Skipped;
  dbf::Engine& engine = *session.engine;
  Table* runs = engine.select("STD");
  if (!runs || !runs->go(session.runRecord) || !runs->fieldEquals("ID_STD", session.runId)) return Write::Failed;
  if (!lockRecord(session, *runs, session.runRecord)) return Write::Busy;
  runs->go(session.runRecord);
  const bool ok = setNumber(*runs, "TEST_END", endCode) && runs->set("TIME_END", firstChars(run.endTime, 5)) &&
                  setNumber(*runs, "OT_N", run.open) && setNumber(*runs, "OT_F", run.wrong) &&
                  setNumber(*runs, "OT_T", run.right) && setNumber(*runs, "BALL_", points) &&
                  runs->set("REZULT_", grade);
  engine.unlockAll();
  const bool flushed = runs->commit();
  return ok && flushed ? Write::Written : Write::Failed;
}

std::string CREATEID(std::string_view prefix, const common::IdClock& clock) { return runIdentifier(prefix, clock); }

std::string USESTD(dbf::Engine& engine, const std::string& folder, const frame::CoreTexts& texts) {
  return openClassicResultsTables(engine, folder, texts);
}

Write APPSTD(results::ResultsSession& session, const results::TestRun& run, const SettingsLine& settings,
             std::string_view key, const common::IdClock& clock) {
  return writeClassicRunRow(session, run, settings, key, clock);
}

Write APPTST(results::ResultsSession& session, const results::QuestionRow& q, std::string_view key) {
  return writeClassicAnswerRow(session, q, key);
}

Write ENDSTD(results::ResultsSession& session, const results::TestRun& run, int endCode, int points,
             std::string_view grade) {
  return writeClassicRunEnd(session, run, endCode, points, grade);
}

}  // namespace velmora::edition51
