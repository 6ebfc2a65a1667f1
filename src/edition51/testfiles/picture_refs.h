// Picture references of question and description text: "~" name
// [":" L, R or C] [":" percent] "~", typed by the author or written by the
// question editor, become image tags whose address names the picture in the
// project's media folder.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/testfiles/media_folder.h"
#include "platform/sys/picture_size.h"

namespace velmora::edition51 {

struct PictureRefs {
  // The loaded project's media folder, ending with the folder separator.
  std::string mediaFolder;
  // The pictures referenced, each once, in order of first conversion;
  // appended to when given. The editor empties it when a project is loaded.
  std::vector<std::string>* names = nullptr;
  // The pixel size of a picture of the media folder, by the name in the
  // reference; negative when it cannot be read. When not given, the file is
  // looked up in the media folder without regard to case and its header read.
  std::function<sys::PictureSize(std::string_view name)> sizeOf;
  // The address an image tag gives the picture named in a reference. When
  // not given: pictureAddress of the media folder + the name, a prefix the
  // builder removes again.
  std::function<std::string(std::string_view name)> addressOf;
};

// The address prefix of a media folder in image tags: "file:", two
// backslashes and the folder. The builder removes it again so that a built
// test names its pictures bare.
std::string pictureAddress(std::string_view mediaFolder);

// The address a page shown from this station gives picture `name` of the
// media folder: a "file://" address of the file found there without regard
// to case (links not followed), or of the name as given when there is none;
// the path is written as the disk spells it, with "%" escapes.
std::string mediaFileUrl(const std::string& mediaFolder, std::string_view name);

// The size of picture `name` of the media folder, found without regard to
// case; {-1, -1} when there is no such file or it cannot be read.
sys::PictureSize mediaPictureSize(const std::string& mediaFolder, std::string_view name);
// The size of the picture a media folder lookup found; {-1, -1} as above.
sys::PictureSize mediaPictureSize(const testfiles::MediaFileLookup& found);

// The text with every picture reference turned into an image tag: the
// pieces between two "~" (mark-up and CR LF removed, split at ":", each
// trimmed and upper-cased) give the file name (the piece holding "."), the
// alignment (a piece beginning with R, L or C) and the size (a positive
// percentage of the picture's size; 0 x 0 when it cannot be read).
std::string pictureRefsToImageTags(std::string_view html, PictureRefs& refs);
// QUEPICT: turns the picture references of a text into image tags.
std::string QUEPICT(std::string_view html, PictureRefs& refs);

}  // namespace velmora::edition51
