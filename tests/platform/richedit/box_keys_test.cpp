// Keys in the box as an author presses them, outside the rows of a table
// as inside them.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <string>

#include "platform/richedit/app.h"
#include "platform/richedit/box.h"
#include "platform/richedit/box_checks.h"
#include "platform/richedit/formats.h"
#include "platform/richedit/operations.h"

using namespace velmora;
using namespace box_checks;
using richedit::RichEditBox;

namespace {

// Enter pressed twice at a caret, in an empty paragraph or before one.
struct EnterCase {
  const char* name;
  std::string start;
  int at;  // the caret
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class EnterKey : public testing::TestWithParam<EnterCase> {};

// Each Enter ends the paragraph and is one undo step; the paragraph's
// format goes on in the new one.
TEST_P(EnterKey, EndsTheParagraphEveryTime) {
  ensureApp();
  const EnterCase& c = GetParam();
  RichEditBox box;
  box.loadRtf(c.start);
  QTextDocument& doc = *box.document();
  const int blocks = doc.blockCount();
  const rtf::ParaFormat format = richedit::fromQt(doc.findBlock(c.at).blockFormat());
  richedit::setSelRange(box, c.at, c.at);
  for (int i = 1; i <= 2; ++i) {
    press(box, Qt::Key_Return);
    EXPECT_EQ(doc.blockCount(), blocks + i) << "Enter " << i;
    EXPECT_EQ(richedit::fromQt(doc.findBlock(richedit::getSelRange(box).start).blockFormat()), format) << "Enter " << i;
  }
  checkSaved(box, c.name);
  for (int i = 1; i <= 2; ++i) {
    richedit::undoRtf(box);
    EXPECT_EQ(doc.blockCount(), blocks + 2 - i) << "undo " << i;
  }
  EXPECT_FALSE(richedit::canUndo(box));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnterKey,
    testing::Values(EnterCase{"an empty centred paragraph", "{\\rtf1\\ansi\\deff0 \\qc one\\par\\par two}", 4},
                    EnterCase{"an empty paragraph of the default format", "{\\rtf1\\ansi\\deff0 one\\par\\par two}", 4},
                    EnterCase{"the empty last paragraph, indented", "{\\rtf1\\ansi\\deff0 \\li720 one\\par}", 4},
                    EnterCase{"an empty first paragraph of a cell",
                              HEAD R2 "A\\cell \\par B\\cell\\row\\pard after\\par}", 2}));

}  // namespace
