/*
 * Checks how the start and editor button sets choose a style row and a hover picture for a window
 * and control, and how the table in force changes. buttonStyle returns a row of the table it is
 * given, and buttonPicture picks between the normal and the hover picture. useStartSet,
 * useEditorSet and markTestRunning change the shared table read through currentButtons, and the
 * last test restores the start set before it ends.
 */
#include <gtest/gtest.h>

#include "edition51/kit/button_sets.h"

using namespace velmora::edition51::kit;
using velmora::common::ButtonStyle;

TEST(ButtonSets, ListedButtonsFindTheirRowAndOthersTheFirst) {
  // Local copies are used, so the first two tests read these tables and not the set in force.
  const ButtonTable start = startSet(), editor = editorSet();
  struct Case {
    const ButtonTable* table;
    const char *window, *control;
    // The expected style number; a control that is not listed expects 0, the first row.
    int style;
  } cases[] = {
      {&start, "WinSpl", "btnWWW", 2},     {&start, "WinTest", "Start", 1},
      {&start, "WinTest", "WinClose", 3},  {&start, "WinMsg", "But1", 0},
      {&start, "WinGen", "tbar1", 0},      {&editor, "WinGen", "tbar1", 1},
      {&editor, "WinGen", "tbar8", 1},     {&editor, "WinMer", "ButMer", 2},
      {&editor, "WinGen", "WinClose", 3},  {&editor, "WinTest", "Start", 0},
      // The key is matched as the beginning of a listed name.
      {&editor, "WinGen", "tbar", 1},      {&start, "", "", 0},
  };
  for (const Case& c : cases) {
    const ButtonStyle& s = buttonStyle(*c.table, c.window, c.control);
    EXPECT_EQ(s.number, c.style) << c.window << c.control;
    // Comparing addresses requires buttonStyle to return a reference into table.styles, not a
    // copy, and requires row c.style to be the first row carrying that number.
    EXPECT_EQ(&s, &c.table->styles[c.style]) << "the first row of that number";
  }
}

TEST(ButtonSets, HoverPictureOfListedButtonsOnly) {
  const ButtonTable editor = editorSet(), start = startSet();
  // ButMer is listed with its own hover picture, which is used only while the button is hovered.
  EXPECT_EQ(buttonPicture(editor, "WinMer", "ButMer", "RIGHT1", true), "RIGHT2");
  EXPECT_EQ(buttonPicture(editor, "WinMer", "ButMer", "RIGHT1", false), "RIGHT1");
  // A tool bar button's hover picture is its own picture.
  EXPECT_EQ(buttonPicture(editor, "WinGen", "tbar4", "COPY32", true), "COPY32");
  // Listed with "" as hover picture: no picture while hovered.
  EXPECT_EQ(buttonPicture(start, "WinTest", "Start", "GO", true), "");
  // But1 is not listed, so it keeps the picture it was given even while hovered.
  EXPECT_EQ(buttonPicture(start, "WinMsg", "But1", "OK", true), "OK");
}

TEST(ButtonSets, TestRunTurnsTheStartStyleRedAndBackAndSetsSwitch) {
  useStartSet();
  // The lookup runs again on each call, so each check sees the table as markTestRunning last left
  // it.
  const auto startStyle = [] { return buttonStyle(currentButtons(), "WinTest", "Start"); };
  EXPECT_EQ(startStyle().fillFrom, (velmora::common::Colour{128, 196, 128}));
  markTestRunning(true);
  EXPECT_EQ(startStyle().fillFrom, (velmora::common::Colour{255, 128, 128}));
  EXPECT_EQ(startStyle().hoverFrom, (velmora::common::Colour{255, 164, 164}));
  EXPECT_EQ(buttonStyle(currentButtons(), "WinMsg", "But1").number, 0);  // the other rows stay
  markTestRunning(false);
  EXPECT_EQ(startStyle().fillFrom, (velmora::common::Colour{128, 196, 128}));

  useEditorSet();
  // tbar2 is listed only in the editor set; after switching back to the start set it falls to row
  // 0.
  EXPECT_EQ(buttonStyle(currentButtons(), "WinGen", "tbar2").fillFrom, (velmora::common::Colour{130, 170, 230}));
  useStartSet();
  EXPECT_EQ(buttonStyle(currentButtons(), "WinGen", "tbar2").number, 0);
}
