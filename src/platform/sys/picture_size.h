// Width and height of a picture from its PNG, GIF, JPEG or BMP header.
#pragma once
#include <string>
#include <string_view>

namespace velmora::sys {

struct PictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const PictureSize&) const = default;
};

// 0 x 0 when the bytes are none of the four formats or are cut short.
PictureSize pictureSizeOf(std::string_view bytes);
PictureSize pictureSize(const std::string& path);

}  // namespace velmora::sys
