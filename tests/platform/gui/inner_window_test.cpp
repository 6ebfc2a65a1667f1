// A window drawn inside another: screen places, the move handler, its end
// with its host, and a see-through background that shows what lies under it
// without any help from the display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/gui/test_driver.h"

using namespace velmora::gui;

TEST(InnerWindow, PlacesInScreenPixelsAndSeeThroughBackground) {
  TestDriver d;
  Window& host = defineWindow({.name = "Host", .x = 100, .y = 80, .width = 200, .height = 150,
                               .caption = false, .back = Color{255, 255, 255}});
  host.show();
  int moves = 0;
  Window& inner = defineWindow({.name = "Inner", .kind = WindowKind::Modal, .width = 40, .height = 40,
                                .caption = false, .resizable = true, .back = Color{255, 0, 0},
                                .onMove = [&moves] { ++moves; }, .inside = "Host"});
  inner.setOpacity(0.4);
  inner.show();
  inner.move(host.x() + 50, host.y() + 60);
  EXPECT_EQ(inner.x() - host.x(), 50);
  EXPECT_EQ(inner.y() - host.y(), 60);
  EXPECT_EQ(inner.widget()->pos(), QPoint(50, 60));
  EXPECT_GT(moves, 0);
  EXPECT_NEAR(inner.opacity(), 0.4, 0.01);
  EXPECT_DOUBLE_EQ(host.opacity(), 1.0);

  // The host's own picture holds the inner window blended over white.
  QImage shot = host.widget()->grab().toImage();
  QColor under = shot.pixelColor(70, 80), beside = shot.pixelColor(10, 10);
  EXPECT_EQ(beside, QColor(255, 255, 255));
  EXPECT_EQ(under.red(), 255);
  EXPECT_NEAR(under.green(), 153, 3);  // 255 x (1 - 0.4)
  EXPECT_NEAR(under.blue(), 153, 3);

  // Releasing the host ends the inner window too.
  host.release();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(isWindowDefined("Inner"));
}
