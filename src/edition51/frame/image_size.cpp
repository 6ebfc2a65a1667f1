#include "edition51/frame/image_size.h"

namespace velmora::edition51 {

sys::PictureSize pictureFileSize(const std::string& path, bool service) {
  if (!service) return {0, 0};
  const sys::PictureSize size = sys::pictureSize(path);
  // The header reader gives 0 x 0 for what it cannot read.
  if (size.width <= 0 || size.height <= 0) return {-1, -1};
  return size;
}

sys::PictureSize GETIMAGESIZE(const std::string& path, bool service) { return pictureFileSize(path, service); }

}  // namespace velmora::edition51
