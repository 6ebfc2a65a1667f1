// Pictures found by name: the program's own drawn pictures, kept for as long
// as the program runs, and pictures read from the program's resources or
// from files.
#pragma once
#include <string_view>

class QPixmap;

namespace velmora::gui {

// Keeps a picture the program draws itself under `name`, for every control
// that names it, for as long as the program runs: unlike a picture read
// from a resource or a file, it could not be read again if it were let go.
// The first picture kept under a name stays; later ones are left out.
void keepPicture(std::string_view name, const QPixmap& picture);

}  // namespace velmora::gui
