#include "edition51/frame/grid_rows.h"

#include <gtest/gtest.h>

#include "platform/text/literal.h"

namespace velmora::edition51 {
namespace {

using namespace velmora::text::literals;

std::string w(std::string_view s) { return std::string(s); }

std::vector<std::string> column(const GridRows& rows, std::size_t c) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r[c - 1]);
  return out;
}

TEST(GridRows, QuestionGridSortsByEachHeader) {
  // The editor's question grid: number, points, section.
  GridRows rows = {{"10", "2", w("Алгебра"_w)},
                   {"9", "10", w("ёлка"_w)},
                   {"100", "1.5", w("Ель"_w)},
                   {"2", "2", w("алгебра"_w)}};
  EXPECT_EQ(column(ASORTA(rows, 1), 1), (std::vector<std::string>{"2", "9", "10", "100"}));
  EXPECT_EQ(column(ASORTA(rows, 2), 2), (std::vector<std::string>{"1.5", "2", "2", "10"}));
  // Texts: without regard to case first, Ё after Е, upper before lower.
  EXPECT_EQ(column(ASORTA(rows, 3), 3),
            (std::vector<std::string>{w("Алгебра"_w), w("алгебра"_w), w("Ель"_w), w("ёлка"_w)}));
  GridRows none;
  EXPECT_TRUE(ASORTA(none, 1).empty());
}

TEST(GridRows, TiesKeepTheirOrderOrFollowASecondColumn) {
  GridRows rows = {{"1", "b"}, {"2", "a"}, {"1", "a"}, {"x", "z"}};
  GridRows byFirst = rows;
  EXPECT_EQ(column(ASORTA(byFirst, 1), 2), (std::vector<std::string>{"b", "a", "a", "z"}));
  EXPECT_EQ(column(ASORTA(rows, 1, 2), 2), (std::vector<std::string>{"a", "b", "a", "z"}));
}

TEST(GridRows, MarksToggleOneRowOrAll) {
  GridRows rows = {{"0", "a"}, {"1", "b"}, {"0", "c"}};
  EXPECT_TRUE(CTRLMETKA(rows));
  EXPECT_EQ(markRows(rows, 0, 2), 1u);  // some marked: all unmarked
  EXPECT_EQ(column(rows, 1), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_FALSE(CTRLMETKA(rows));
  markRows(rows, 0, 1);  // none marked: all marked
  EXPECT_EQ(column(rows, 1), (std::vector<std::string>{"1", "1", "1"}));
  EXPECT_EQ(markRows(rows, 1, 2), 3u);  // toggles and moves down
  EXPECT_EQ(markRows(rows, 1, 3), 3u);  // the last row stays selected
  EXPECT_EQ(column(rows, 1), (std::vector<std::string>{"1", "0", "0"}));
}

}  // namespace
}  // namespace velmora::edition51
