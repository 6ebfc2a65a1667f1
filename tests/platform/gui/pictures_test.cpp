// Pictures by name on owner-drawn buttons: a hover and its end repaint a
// button, and every paint finds its picture, whatever happened meanwhile to
// the pixmap cache or to the file the picture came from.
#include "platform/gui/pictures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "../sys/temp_folder.h"
#include "platform/gui/paint.h"
#include "platform/gui/test_driver.h"
#include "platform/gui/window.h"

using namespace velmora;
using namespace velmora::gui;

namespace {

TEST(ButtonPictures, EveryPaintOfAHoverAndItsEndFindsThePicture) {
  TestDriver d;
  testutil::TempFolder tmp;
  QPixmap drawn(20, 20);
  drawn.fill(Qt::red);
  keepPicture("TESTDRAWN", drawn);
  const std::string file = tmp / "picture.png";
  QImage fromFile(30, 10, QImage::Format_RGB32);
  fromFile.fill(Qt::blue);
  ASSERT_TRUE(fromFile.save(QString::fromStdString(file)));

  const struct {
    const char* what;
    std::string picture;
    std::function<void()> lose;  // what a long session may do to the picture's source
    std::pair<int, int> size;
  } cases[] = {
      {"a drawn picture, the cache emptied", "TESTDRAWN", [] { QPixmapCache::clear(); }, {20, 20}},
      {"a picture file, the cache emptied and the file gone",
       file, [&file] {
         QPixmapCache::clear();
         std::filesystem::remove(file);
       },
       {30, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<int, int>> sizes;
    std::vector<bool> imaged;
    setButtonPainter([&](Canvas& canvas, const ButtonPaint& b) {
      sizes.push_back(canvas.pictureSize(b.picture));
      imaged.push_back(!canvas.image(b.picture).isNull());
    });
    Window& w = defineWindow({.name = "WinPic", .width = 200, .height = 100});
    QWidget* button = w.add({.name = "btnPic", .kind = Kind::OwnerButton, .x = 10, .y = 10, .width = 80,
                             .height = 50, .caption = "Go", .picture = c.picture})
                          .widget();
    w.show();
    (void)button->grab();  // the first paint finds the picture where it comes from
    ASSERT_EQ(sizes.back(), c.size);
    c.lose();
    for (int round = 1; round <= 10; ++round) {
      QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
      QCoreApplication::sendEvent(button, &enter);
      (void)button->grab();
      EXPECT_EQ(sizes.back(), c.size) << "hovered, round " << round;
      EXPECT_TRUE(imaged.back()) << "hovered, round " << round;
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(button, &leave);
      (void)button->grab();
      EXPECT_EQ(sizes.back(), c.size) << "left, round " << round;
      EXPECT_TRUE(imaged.back()) << "left, round " << round;
    }
    w.release();
    setButtonPainter(nullptr);
  }
}

}  // namespace
