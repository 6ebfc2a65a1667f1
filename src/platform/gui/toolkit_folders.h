// What the toolkit reads and loads from where: nothing from the program's
// folder. Users other than the one who runs a program may have put files
// beside it (a folder laid out by a teacher before the administrator), and
// the toolkit on its own reads a qt.conf there, which may send it to load
// plugins from anywhere, and looks for plugins in the program's folder.
#pragma once

namespace velmora::gui {

// Before the application object is made: the toolkit takes its settings
// from the program itself (toolkit_settings.conf), never from a file beside
// the program, so every path it uses is the system's; and the program's
// folder is kept out of the folders it looks for plugins in, from the
// platform's plugin, which the application object loads as it is made, on.
void keepToolkitOutOfProgramFolder();

// Right after the application object is made: the program's folder is no
// plugin folder, whatever the toolkit did while the object was made.
void keepPluginsOutOfProgramFolder();

}  // namespace velmora::gui
