// The names of media files (pictures, sounds, plans) an editor copies into
// a project: both editions' editors refuse the same names.
#pragma once
#include <string>
#include <string_view>

#include "core/frame/core_texts.h"

namespace velmora::editor {

// A name the builder would refuse for a media file: not a plain file name,
// or holding "|", quotes, "[" or "]".
bool mediaNameAllowed(std::string_view name);
// The message that refuses such a name.
std::string mediaNameRefusal(std::string_view name, const frame::CoreTexts& texts);
// The chosen file's name: the text after its last "/" or "\".
std::string fileNameOf(std::string_view path);

}  // namespace velmora::editor
