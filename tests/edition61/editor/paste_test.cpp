#include "edition61/editor/paste.h"

#include <gtest/gtest.h>

using namespace velmora::edition61;

TEST(Paste, OwnCopyPastesWithFormattingForeignTextAsLines) {
  struct Step {
    bool copyButton;    // the tool bar's copy button was pressed before this paste
    const char* clip;
    bool pasteCommand;  // expected
    const char* html;
  } steps[] = {
      {false, "", true, ""},                 // an empty clipboard always qualifies
      {false, "from outside", false, "from outside"},
      {true, "own copy", true, ""},          // the copy button's copy
      {false, "own copy", true, ""},         // pasted again
      {false, "own", true, ""},              // copiedText begins with it
      {false, "other\r\nlines", false, "other<br>lines"},
      {false, "own copy", true, ""},         // copiedText stays from the own copy
  };
  ClipboardState state;
  for (const Step& s : steps) {
    if (s.copyButton) state.ownCopy = true;
    PasteStep p = pasteStep(state, s.clip);
    EXPECT_EQ(p.pasteCommand, s.pasteCommand) << s.clip;
    EXPECT_EQ(p.html, s.html) << s.clip;
    EXPECT_FALSE(state.ownCopy);
  }
  EXPECT_EQ(state.copiedText, "own copy");
}

TEST(Paste, ForeignTextKeepsItsMarkupButLosesActiveContent) {
  struct Case {
    const char* clip;
    const char* html;
  } cases[] = {
      {"a\r\nb\nc\rd", "a<br>b<br>c<br>d"},
      {"x < y & <b>bold</b>", "x &lt; y & <b>bold</b>"},  // a bare "<" stays text
      {"<img src=\"a.gif\" onerror=\"alert(1)\">", "<img src=\"a.gif\">"},
      {"before<script>alert(1)</script>after", "beforeafter"},
      {"<a href=\"javascript:alert(1)\" ONCLICK='x()'>link</a>", "<a>link</a>"},
  };
  for (const Case& c : cases) EXPECT_EQ(foreignPasteHtml(c.clip), c.html) << c.clip;
}
