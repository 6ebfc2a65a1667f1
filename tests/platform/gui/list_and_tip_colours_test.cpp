// The colours a window gives the tool tips over its controls, and the height
// and background of a combo box's drop-down list, as they are drawn.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QToolTip>
#include <QWidget>

#include "platform/gui/window.h"

using namespace velmora::gui;

namespace {

// kDark and kWhite are the themed tip's background and text colours, and kLight is the list
// background that is set.
constexpr Color kDark{60, 90, 140}, kWhite{255, 255, 255}, kLight{198, 215, 238};

// Drops alpha so a pixel compares directly with a Color.
Color at(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return {c.red(), c.green(), c.blue()};
}

// The tool tip shown now, or none.
QWidget* shownTip() {
  // The toolkit's tool tip is a top-level widget with this object name; a hidden one does not
  // count.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("qtooltip_label") && w->isVisible()) return w;
  return nullptr;
}

// Shows the control's tool tip as hovering does and returns the tip drawn.
QImage tipOf(Control& c) {
  QWidget* w = c.widget();
  // Shows the tip for this widget at a point inside it, so the colours of the widget's window
  // apply.
  QToolTip::showText(w->mapToGlobal(QPoint(2, 2)), w->toolTip(), w);
  processEvents();
  QWidget* tip = shownTip();
  EXPECT_NE(tip, nullptr);
  // Grabbed before hiding; if no tip appeared, the result is a null image.
  QImage image = tip ? tip->grab().toImage() : QImage();
  QToolTip::hideText();
  processEvents();
  return image;
}

// Empty optionals leave the window's tip colours unset, so the toolkit's colours stay.
Control& buttonIn(const char* window, std::optional<Color> back, std::optional<Color> text, int x) {
  Window& w = defineWindow(
      {.name = window, .x = x, .y = 20, .width = 200, .height = 100, .toolTipBack = back, .toolTipText = text});
  Control& b = w.add({.name = "btnTip", .kind = Kind::Button, .x = 10, .y = 10, .width = 120, .height = 24,
                      .caption = "Go", .tooltip = "A tip"});
  w.show();
  processEvents();
  return b;
}

TEST(ToolTips, AWindowsColoursReachItsOwnTipsOnly) {
  ensureApplication();
  Control& themed = buttonIn("WinThemedTips", kDark, kWhite, 20);
  Control& plain = buttonIn("WinPlainTips", std::nullopt, std::nullopt, 300);

  const QImage themedTip = tipOf(themed);
  ASSERT_FALSE(themedTip.isNull());
  // Inside the one-pixel border, beside the text.
  EXPECT_EQ(at(themedTip, 2, themedTip.height() / 2), kDark);
  bool whiteText = false;
  // Searches the whole tip for any pure white pixel, since the text's exact position is not known.
  for (int x = 0; x < themedTip.width() && !whiteText; ++x)
    for (int y = 0; y < themedTip.height() && !whiteText; ++y) whiteText = at(themedTip, x, y) == kWhite;
  EXPECT_TRUE(whiteText) << "the tip's text is drawn in white";

  const QImage plainTip = tipOf(plain);
  ASSERT_FALSE(plainTip.isNull());
  EXPECT_NE(at(plainTip, 2, plainTip.height() / 2), kDark) << "a window without tip colours keeps the toolkit's";

  findWindow("WinThemedTips")->release();
  findWindow("WinPlainTips")->release();
}

// The combo's list as shown, with `count` items.
struct ShownList {
  int height = 0, rowHeight = 0;
  Color background;
};

// listHeight is a cap in pixels on the drop-down list, and back its background; showList(60, 0,
// std::nullopt) sets neither.
ShownList showList(int count, int listHeight, std::optional<Color> back) {
  Window& w = defineWindow({.name = "WinList", .x = 20, .y = 20, .width = 300, .height = 120});
  std::vector<std::string> items;
  for (int i = 1; i <= count; ++i) items.push_back("Item " + std::to_string(i));
  Control& c = w.add({.name = "cboList", .kind = Kind::ComboBox, .x = 10, .y = 10, .width = 200, .height = 22,
                      .items = items, .listHeight = listHeight, .listBack = back});
  w.show();
  processEvents();
  auto* combo = static_cast<QComboBox*>(c.widget());
  combo->setCurrentIndex(0);
  combo->showPopup();
  processEvents();
  QAbstractItemView* view = combo->view();
  // The height is that of the popup's window, and the row height is the first row's size hint.
  ShownList shown{view->window()->height(), view->sizeHintForRow(0), {}};
  // The right end of the third row: no text, not the current row.
  const QImage rows = view->viewport()->grab().toImage();
  // The middle of the third row, three pixels from its right edge: with 20-pixel rows, y is 2*20 +
  // 10 = 50.
  shown.background = at(rows, rows.width() - 3, shown.rowHeight * 2 + shown.rowHeight / 2);
  combo->hidePopup();
  // Releasing the window lets the next call define WinList again.
  w.release();
  return shown;
}

TEST(ComboList, AtMostItsHeightOnItsOwnBackground) {
  ensureApplication();
  const ShownList many = showList(60, 150, kLight);
  EXPECT_LE(many.height, 150);
  // Sixty rows exceed 150 pixels, so the list fills the cap to within two rows of it.
  EXPECT_GT(many.height, 150 - 2 * many.rowHeight) << "a long list fills the height and scrolls";
  EXPECT_EQ(many.background, kLight);

  const ShownList few = showList(3, 150, kLight);
  EXPECT_LT(few.height, 150 - many.rowHeight) << "a short list is as high as its rows";

  // With no height and no background set, the list keeps the toolkit's own background.
  const ShownList plain = showList(60, 0, std::nullopt);
  EXPECT_NE(plain.background, kLight);
}

}  // namespace
