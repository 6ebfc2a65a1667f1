// The pictures of the classic editor windows (tool buttons and the
// transfer arrows), drawn once and then found by name like every other
// picture of the program.
#pragma once

namespace velmora::edition51::editor {

void registerClassicEditorPictures();

}  // namespace velmora::edition51::editor
