// The per-day limit of starts of one test by one person (table TSTDAY,
// one row per name and title, trimmed to today's rows at start-up).
#pragma once
#include <string>
#include <string_view>

#include "platform/dbf/dbf.h"
#include "platform/text/strings.h"
#include "core/testing/run_texts.h"
#include "core/testing/session.h"

namespace velmora::testing {

// Checking the choice before a start: what is missing, in this order.
enum class ChoiceCheck { Complete, NoName, NoTest, NoSection };
ChoiceCheck checkChoice(std::string_view name, bool testChosen, const TestingSession& s);
std::string choiceMessage(ChoiceCheck c, const RunTexts& texts);  // "" for Complete

enum class StartCount {
  Counted,       // the start is counted; the run may go on
  LimitReached,  // the limit of starts is reached today
  Busy,          // the row lock or the append was refused, or the count not written
};

// Counts a start of `title` by `name` (both trimmed, then cut to the widths
// of FIO_ and TEST_NAME so a long name finds the row it made) under the
// whole-table lock, waited for about three seconds: the first row whose
// stored name and title begin with them gets one more start unless it has
// reached `limit`; without a row a new one is appended whole. Every lock is
// released before it returns.
StartCount countStart(dbf::Table& tstday, std::string_view name, std::string_view title, int limit,
                      std::string_view compName, const text::Date& today);
// The message of a refused start ("" for Counted).
std::string startMessage(StartCount c, std::string_view title, const RunTexts& texts);

}  // namespace velmora::testing
