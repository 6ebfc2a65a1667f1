/*
 * Checks the shipped button style table and how a button's cargo text, a style number optionally
 * followed by a comma and a hover picture name, picks a table row and a picture; it also counts CR
 * LF pairs in a text.
 */
#include <gtest/gtest.h>

#include "core/common/button_styles.h"

using namespace velmora::common;

TEST(ButtonStyles, RowsAsShipped) {
  ASSERT_EQ(ABUTSTYLES.size(), 5u);
  const ButtonStyle& s1 = ABUTSTYLES[1];
  EXPECT_EQ(s1.number, 1);
  EXPECT_EQ(s1.fill, 3);
  EXPECT_EQ(s1.fillFrom, (Colour{226, 234, 242}));
  EXPECT_EQ(s1.fillTo, (Colour{95, 123, 158}));
  EXPECT_EQ(s1.hoverFrom, (Colour{255, 255, 255}));
  EXPECT_EQ(s1.hoverBorderColour, (Colour{80, 160, 80}));
  const ButtonStyle& s3 = ABUTSTYLES[3];
  EXPECT_EQ(s3.border, 0);
  EXPECT_EQ(s3.text, (Colour{95, 123, 158}));
  EXPECT_EQ(s3.hoverText, (Colour{0, 0, 255}));
  EXPECT_EQ(s3.hoverBorderColour, (Colour{255, 164, 164}));
  EXPECT_EQ(ABUTSTYLES[2].text, (Colour{164, 0, 0}));
  EXPECT_EQ(ABUTSTYLES[4].hoverBorderColour, (Colour{128, 128, 128}));
  // Every one of the five rows carries its own index as its number.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ABUTSTYLES[i].number, i);
}

TEST(ButtonStyles, CargoChoosesRowAndHoverPicture) {
  struct Case {
    const char* cargo;
    int row;
    const char* hoverPicture;
  };
  // The picture is the text after the first comma up to the next one, with its blanks dropped, so
  // " PIC A " gives PICA; an unknown or unreadable number falls back to row 0 but keeps its
  // picture.
  const Case cases[] = {
      {"", 0, ""},           {"1", 1, ""},          {"4,", 4, ""},
      {"2,MTEST2", 2, "MTEST2"}, {"3, PIC A ,x", 3, "PICA"},
      {"9", 0, ""},          // a style the table lacks: the first row
      {"9,HOV", 0, "HOV"},   {"abc", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findButtonStyle(c.cargo).number, c.row) << c.cargo;
    EXPECT_EQ(parseCargo(c.cargo).hoverPicture, c.hoverPicture) << c.cargo;
  }
  EXPECT_FALSE(parseCargo("").style.has_value());
  // The hover picture replaces the default name only while hovered and only when the cargo names
  // one.
  EXPECT_EQ(currentPictureName("1,MHOV", "MTEST", true), "MHOV");
  EXPECT_EQ(currentPictureName("1,MHOV", "MTEST", false), "MTEST");
  EXPECT_EQ(currentPictureName("1", "MTEST", true), "MTEST");
}

TEST(ButtonStyles, CountitCountsCrLfPairs) {
  EXPECT_EQ(COUNTIT("one\r\ntwo\r\nthree"), 2);
  EXPECT_EQ(COUNTIT("plain"), 0);
  EXPECT_EQ(COUNTIT("a\rb\nc"), 0);
  EXPECT_EQ(COUNTIT("\r\n\r\n"), 2);
  // Only a CR directly followed by an LF counts: in CR CR LF LF just the middle pair does.
  EXPECT_EQ(COUNTIT("\r\r\n\n"), 1);
}
