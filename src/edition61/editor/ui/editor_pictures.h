// The pictures of the editor's tool bars and buttons, drawn once and then
// found by name like every other picture of the program.
#pragma once

namespace velmora::edition61 {

void registerEditorPictures();

}  // namespace velmora::edition61
