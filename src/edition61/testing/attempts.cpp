#include "edition61/testing/attempts.h"

#include "core/frame/table_lock.h"

namespace velmora::testing {

ChoiceCheck checkChoice(std::string_view name, bool testChosen, const TestingSession& s) {
  if (text::trimAll(name).empty()) return ChoiceCheck::NoName;
  if (!testChosen) return ChoiceCheck::NoTest;
  if (s.chosenSections.empty()) return ChoiceCheck::NoSection;
  return ChoiceCheck::Complete;
}

std::string choiceMessage(ChoiceCheck c, const RunTexts& texts) {
  switch (c) {
    case ChoiceCheck::NoName: return texts.text(RunText::NoName);
    case ChoiceCheck::NoTest: return texts.text(RunText::NoTestChosen);
    case ChoiceCheck::NoSection: return texts.text(RunText::NoSectionChosen);
    case ChoiceCheck::Complete: break;
  }
  return "";
}

namespace {

constexpr int kTableTries = 1000;  // 3 ms apart: about three seconds

std::string cutToField(const dbf::Table& t, std::string_view field, std::string_view value) {
  std::string v = text::trimAll(value);
  int i = t.fieldIndex(field);
  if (i >= 0) {
    auto width = static_cast<std::size_t>(t.fields()[static_cast<std::size_t>(i)].width);
    if (v.size() > width) v.resize(width);
  }
  return v;
}
}  // namespace

StartCount countStart(dbf::Table& tstday, std::string_view rawName, std::string_view rawTitle,
                      int limit, std::string_view compName, const text::Date& today) {
  const std::string name = cutToField(tstday, "FIO_", rawName);
  const std::string title = cutToField(tstday, "TEST_NAME", rawTitle);
  // The search and the count (or the new row) are one step under the
  // whole-table lock, which every station takes for it: two stations can
  // neither both add a row for one name and test nor both take the last
  // start allowed. Others hold it only for these few writes, so it is
  // waited for a moment rather than refused at the first try.
  if (!frame::waitForLock([&] { return tstday.lockTable(); }, kTableTries)) return StartCount::Busy;
  StartCount result = StartCount::Counted;
  const bool found = tstday.locate([&](const dbf::Table& t) {
    return t.fieldMatches("FIO_", name) && t.fieldMatches("TEST_NAME", title);
  });
  if (found) {
    const int count = static_cast<int>(tstday.getNumber("TEST_REP"));
    if (count >= limit) result = StartCount::LimitReached;
    else if (!tstday.setNumber("TEST_REP", count + 1)) result = StartCount::Busy;
  } else if (!tstday.appendRecord([&](dbf::Table& row) {
               return row.set("FIO_", name) && row.set("TEST_NAME", title) &&
                      row.set("COMP_", compName) && row.setDate("DATE_", today) &&
                      row.setNumber("TEST_REP", 1);
             })) {
    result = StartCount::Busy;
  }
  // a start not counted on disk is refused as a busy table is
  if (!tstday.commit() && result == StartCount::Counted) result = StartCount::Busy;
  tstday.unlock();
  return result;
}

std::string startMessage(StartCount c, std::string_view title, const RunTexts& texts) {
  switch (c) {
    case StartCount::LimitReached: return texts.text(RunText::StartsUsed) + "\r\n" + std::string(title);
    case StartCount::Busy: return texts.text(RunText::TryAgain);
    case StartCount::Counted: break;
  }
  return "";
}

}  // namespace velmora::testing
