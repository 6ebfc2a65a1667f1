// Picture sizes as the classic edition reads them: the pixel size of a
// picture file through the program's own header reader (PNG, GIF, JPEG,
// BMP), which takes the place of the system picture library the edition
// loads at start-up.
#pragma once
#include <string>

#include "platform/sys/picture_size.h"

namespace velmora::edition51 {

// {width, height} of the picture file. {0, 0} when the program has no
// picture service (`service` false); {-1, -1} when the file is missing or
// is none of the formats the reader knows.
sys::PictureSize pictureFileSize(const std::string& path, bool service = true);
// GETIMAGESIZE: gives the pixel size of a picture file.
sys::PictureSize GETIMAGESIZE(const std::string& path, bool service = true);

}  // namespace velmora::edition51
