// The faces "Symbol" and "Wingdings", which the program brings along: test
// texts write signs as codes of those faces (an "a" in Symbol is an alpha,
// code 174 an arrow), and no system font shows them so.
#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace velmora::fonts {

struct Face {
  QString family;
  QByteArray data;  // the TrueType file
};

// Both faces, read once from the program's resources.
const std::vector<Face>& symbolFaces();

// Makes the faces known to the windows' font lookup (once; needs the
// application object).
void installSymbolFaces();

// Installs the faces when `family` names one of them. Every place that gives
// a window's text a family by name calls it before the font is resolved, so
// a start-up that shows no text in these faces never loads them.
void installSymbolFacesFor(const QString& family);

}  // namespace velmora::fonts
