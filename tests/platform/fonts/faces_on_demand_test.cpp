// The "Symbol" and "Wingdings" faces the program brings along are installed
// only when a window's text first asks for one of them. Each way a text can
// name its family is the first to ask in its own test program; the text it
// shows must then be drawn in the program's face, not in a system face the
// font lookup substitutes (several systems have a "Standard Symbols PS" or
// "OpenSymbol" that the name "Symbol" would otherwise reach).
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QTextCursor>
#include <QWidget>
#include <functional>

#include "platform/gui/application.h"
#include "platform/gui/window.h"
#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"

using namespace velmora;
using richedit::RichEditBox;

namespace {

const std::string kRtf =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}"
    "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset2 Wingdings;}}\\pard\\f0\\fs20 x\\f1 a\\f2 \\'e0\\f0 y}";

// The family the text at `position` of the box is drawn in.
QString drawnAt(const RichEditBox& box, int position) {
  QTextCursor c(box.document());
  c.setPosition(position);
  return QFontInfo(c.charFormat().font()).family();
}

// The family a label is drawn in, its font given when it is made.
QString labelMadeIn(const std::string& face) {
  gui::Window& w = gui::defineWindow({.name = "WinFirstFace", .width = 200, .height = 100});
  gui::Control& c = w.add({.name = "lbl", .kind = gui::Kind::Label, .width = 60, .height = 40, .caption = "a",
                           .font = {face, 20}});
  const QString family = QFontInfo(c.widget()->font()).family();
  w.release();
  return family;
}

struct Case {
  const char* name;
  const char* face;  // the family the text must be drawn in
  std::function<QString()> drawnFamily;
};

const Case kCases[] = {
    {"LabelMadeInSymbol", "Symbol", [] { return labelMadeIn("Symbol"); }},
    // The spelling the program's own windows use for the zone marker.
    {"LabelMadeInWingDings", "Wingdings", [] { return labelMadeIn("WingDings"); }},
    {"ControlGivenSymbolLater",
     "Symbol",
     [] {
       gui::Window& w = gui::defineWindow({.name = "WinFirstFace", .width = 200, .height = 100});
       gui::Control& c = w.add({.name = "btn", .kind = gui::Kind::Button, .width = 60, .height = 30,
                                .caption = "a", .font = {"Arial", 10}});
       c.setFont({"Symbol", 12});
       const QString family = QFontInfo(c.widget()->font()).family();
       w.release();
       return family;
     }},
    {"RichEditReadsSymbol", "Symbol",
     [] {
       RichEditBox box;
       box.loadRtf(kRtf);
       return drawnAt(box, 2);
     }},
    {"RichEditReadsWingdings", "Wingdings",
     [] {
       RichEditBox box;
       box.loadRtf(kRtf);
       return drawnAt(box, 3);
     }},
    {"RichEditTextSetToSymbol", "Symbol",
     [] {
       RichEditBox box;
       box.loadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\pard\\f0\\fs20 ab}");
       richedit::setFontNameRtf(box, "Symbol", true);
       return drawnAt(box, 1);
     }},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class FacesOnDemand : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(FacesOnDemand, TheFirstTextToAskIsDrawnInTheProgramsFace) {
  gui::ensureApplication();
  // Run alone (as CTest runs each case) the faces are not there yet.
  if (QFontDatabase::families().contains(QString::fromLatin1(GetParam().face)))
    GTEST_SKIP() << "an earlier case of this program installed the faces";
  EXPECT_EQ(GetParam().drawnFamily().toStdString(), GetParam().face);
}

INSTANTIATE_TEST_SUITE_P(Ways, FacesOnDemand, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });
