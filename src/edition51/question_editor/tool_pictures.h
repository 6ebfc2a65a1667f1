// The pictures of the question editor's tool bar (save, copy, paste, cut,
// clear, undo, redo, find, close), drawn once and then found by name like
// every other picture of the program.
#pragma once

namespace velmora::edition51::question_editor {

// Size of each tool picture, in pixels: it fits the tool bar's buttons.
inline constexpr int kToolPictureSide = 22;

void registerToolPictures();

}  // namespace velmora::edition51::question_editor
