// The definition a table row that came without one is given.
#include "platform/rtf/row_definition.h"

#include <gtest/gtest.h>

using namespace velmora::rtf;

namespace {

TEST(RowDefinition, TheJoinedRowsWhenItHasAsManyCellsElseEqualWidths) {
  struct Case {
    std::size_t cells;
    std::string joined, want;
  };
  const Case cases[] = {
      {2, "", "\\trowd\\cellx4320\\cellx8640"},  // the default page's text width
      {1, "", "\\trowd\\cellx8640"},
      {2, "\\trowd\\trgaph108\\clbrdrt\\brdrs\\cellx1500{\\*\\tblind0}\\cellx3000",
       "\\trowd\\trgaph108\\clbrdrt\\brdrs\\cellx1500{\\*\\tblind0}\\cellx3000"},  // taken whole
      {3, "\\trowd\\cellx1500\\cellx3000", "\\trowd\\cellx1000\\cellx2000\\cellx3000"},
      {1, "\\trowd\\cellx1500\\cellx3000", "\\trowd\\cellx3000"},
      // Each cell keeps a width when the joined row is narrower than its cells.
      {3, "\\trowd\\cellx2", "\\trowd\\cellx1\\cellx2\\cellx3"},
      // A joined row without a width to go by: the default width.
      {2, "\\trowd\\trleft-108", "\\trowd\\cellx4320\\cellx8640"},
      {0, "\\trowd\\cellx1500", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(definitionForRow(c.cells, c.joined), c.want) << c.cells << " " << c.joined;
}

TEST(RowDefinition, WidthsOfADefinition) {
  EXPECT_EQ(rowWidths("\\trowd\\cellx1000\\clbrdrb\\brdrs\\cellx2500").cells, 2u);
  EXPECT_EQ(rowWidths("\\trowd\\cellx1000\\clbrdrb\\brdrs\\cellx2500").right, 2500);
  EXPECT_EQ(rowWidths("").cells, 0u);
  EXPECT_EQ(rowWidths("").right, 0);
}

}  // namespace
