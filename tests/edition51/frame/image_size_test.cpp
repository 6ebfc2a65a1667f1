/*
 * Checks that GETIMAGESIZE reports a picture's width and then its height from the file's bytes. A
 * file that cannot be read as a picture, or that does not exist, gives {-1, -1}. Any file gives
 * {0, 0} when the second argument is false.
 */
#include "edition51/frame/image_size.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../../platform/sys/temp_folder.h"

using velmora::edition51::GETIMAGESIZE;
using velmora::sys::PictureSize;

namespace {

TEST(ImageSize, ReadableUnreadableAndNoService) {
  velmora::testutil::TempFolder t;
  // SOI, then a baseline frame header of 480 rows and 640 columns.
  std::ofstream(t / "photo.jpg", std::ios::binary)
      << std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x01\xE0\x02\x80\x01\x00\x00\x00", 15);
  std::ofstream(t / "notes.jpg") << "just text";
  EXPECT_EQ(GETIMAGESIZE(t / "photo.jpg"), (PictureSize{640, 480}));
  EXPECT_EQ(GETIMAGESIZE(t / "notes.jpg"), (PictureSize{-1, -1}));
  EXPECT_EQ(GETIMAGESIZE(t / "missing.jpg"), (PictureSize{-1, -1}));
  EXPECT_EQ(GETIMAGESIZE(t / "photo.jpg", false), (PictureSize{0, 0}));
  EXPECT_EQ(GETIMAGESIZE(t / "notes.jpg", false), (PictureSize{0, 0}));
}

}  // namespace
