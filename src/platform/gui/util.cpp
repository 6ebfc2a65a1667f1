#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPixmapCache>

#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"
#include "platform/text/strings.h"

namespace velmora::gui {

std::string colorText(Color c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

std::optional<Color> parseColor(const std::string& s) {
  auto parts = text::splitPlain(s, ",");
  if (parts.size() != 3) return std::nullopt;
  int v[3];
  for (int i = 0; i < 3; ++i) {
    std::string t = text::trimAll(parts[i]);
    if (!text::isNumber(t)) return std::nullopt;
    v[i] = int(text::toNumber(t));
    if (v[i] < 0 || v[i] > 255) return std::nullopt;
  }
  return Color{v[0], v[1], v[2]};
}

QColor qcolor(Color c) { return QColor(c.r, c.g, c.b); }
QString cssColor(Color c) { return QStringLiteral("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b); }
Color fromQColor(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

QFont qfont(const Font& f, const QFont& base) {
  QFont q = base;
  if (!f.name.empty()) q.setFamily(qs(f.name));
  if (f.size > 0) q.setPointSizeF(f.size);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  return q;
}

// A picture by file path, by resource path (":/…"), or by resource name
// looked up under ":/pictures/" with the usual endings.
QPixmap loadPicture(const std::string& name) {
  if (name.empty()) return {};
  QString n = qs(name);
  QPixmap px;
  if (QPixmapCache::find(n, &px)) return px;
  QStringList tries{n};
  for (const char* ext : {"", ".png", ".bmp", ".gif", ".ico", ".jpg"}) tries << ":/pictures/" + n + ext;
  for (const QString& t : tries) {
    if (QFile::exists(t) && px.load(t)) {
      QPixmapCache::insert(n, px);
      return px;
    }
  }
  return {};
}

Qt::CursorShape qcursor(Cursor c) {
  switch (c) {
    case Cursor::Hand: return Qt::PointingHandCursor;
    case Cursor::Cross: return Qt::CrossCursor;
    case Cursor::Wait: return Qt::WaitCursor;
    case Cursor::IBeam: return Qt::IBeamCursor;
    default: return Qt::ArrowCursor;
  }
}

QMenu* buildMenu(const std::vector<MenuItem>& items, QWidget* parent,
                 std::map<std::string, QPointer<QAction>>& actions) {
  auto* m = new QMenu(parent);
  for (const MenuItem& it : items) {
    if (it.caption.empty() && it.children.empty()) {
      m->addSeparator();
      continue;
    }
    QAction* a = nullptr;
    if (!it.children.empty()) {
      QMenu* sub = buildMenu(it.children, m, actions);
      sub->setTitle(qs(it.caption));
      a = m->addMenu(sub);
    } else {
      a = m->addAction(qs(it.caption));
      Handler h = it.action;
      QObject::connect(a, &QAction::triggered, [h] { if (h) h(); });
    }
    if (!it.picture.empty()) a->setIcon(QIcon(loadPicture(it.picture)));
    if (it.checked) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    a->setEnabled(it.enabled);
    if (!it.name.empty()) actions[it.name] = a;
  }
  return m;
}

}  // namespace velmora::gui
