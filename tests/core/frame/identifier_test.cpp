/*
 * Checks how an id is built from a prefix, the year's last digit, the three-digit day of the year
 * and the six-digit tenth of a second of the day, and how the unique variant waits and retries
 * while an id is taken. The fake clock records each read and moves only when slept on.
 */
#include "core/common/identifier.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/text/literal.h"

using namespace velmora;
using namespace velmora::text::literals;
using std::chrono::milliseconds;

namespace {

// A clock that stands still until someone sleeps.
struct FakeClock {
  text::Date date;
  long long ms = 0;
  std::vector<std::string> reads;
  common::IdClock clock() {
    return {[this] { reads.push_back("date"); return date; },
            [this] { reads.push_back("time"); return milliseconds(ms); },
            [this](milliseconds d) { ms += d.count(); }};
  }
};

// Milliseconds since midnight; at(10, 30, 15, 250) is 37815250.
long long at(int h, int m, int s, int ms) { return ((h * 60LL + m) * 60 + s) * 1000 + ms; }

}  // namespace

TEST(CreateId, BuildsFromYearDigitDayAndTenths) {
  struct Case { text::Date date; long long ms; std::string prefix, id; };
  // Worked: 5 February 2014 is day 36 and 10:30:15.250 is tenth 378152, giving 4, 036 and 378152
  // after the prefix; 31 December 2012 is day 366 of a leap year.
  const std::vector<Case> cases = {
      {{2014, 2, 5}, at(10, 30, 15, 250), std::string("Ив"_w), std::string("Ив4036378152"_w)},
      {{2012, 12, 31}, at(0, 0, 0, 99), "AB", "AB2366000000"},
      {{2013, 12, 31}, at(23, 59, 59, 999), "AB", "AB3365863999"},
      {{2020, 1, 1}, at(0, 0, 1, 0), "A", "A0001000010"},
      {{2021, 3, 1}, 0, "", "1060000000"},
  };
  for (const Case& c : cases) {
    FakeClock f{c.date, c.ms};
    EXPECT_EQ(common::CREATEID(c.prefix, f.clock()), c.id);
    // The date is read before the time, and each only once.
    EXPECT_EQ(f.reads, (std::vector<std::string>{"date", "time"}));
  }
}

TEST(CreateId, RedrawsWaitForTheNextTenthAndNeverGiveATakenId) {
  FakeClock f{{2014, 2, 5}, at(10, 30, 15, 250)};
  std::set<std::string> taken = {"XX4036378152", "XX4036378153"};
  auto id = common::CREATEIDUNIQUE("XX", [&](const std::string& s) { return taken.count(s) > 0; },
                                  f.clock());
  ASSERT_TRUE(id);
  EXPECT_EQ(*id, "XX4036378154");
  // Traced: 152 is taken at 250 ms, the clock sleeps 50 ms to 300 ms; 153 is taken, it sleeps 100
  // ms to 400 ms and 154 is free.
  EXPECT_EQ(f.ms, at(10, 30, 15, 400)) << "waited to the start of each next tenth";

  int asked = 0;
  auto none = common::CREATEIDUNIQUE("XX", [&](const std::string&) { ++asked; return true; },
                                    f.clock());
  EXPECT_FALSE(none);
  // When every id is taken it gives up after 100000 checks and returns no id.
  EXPECT_EQ(asked, 100000);
}
