#include "platform/gui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/gui/application.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

std::string clipboardText() {
  ensureApplication();
  return cp(QGuiApplication::clipboard()->text());
}

void setClipboardText(const std::string& t) {
  ensureApplication();
  QGuiApplication::clipboard()->setText(qs(t));
}

bool clearClipboard() {
  ensureApplication();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->clear();
  // Another program may own the clipboard again at once, or the system may
  // not have let it go: only an empty clipboard counts as cleared.
  const QMimeData* data = clipboard->mimeData();
  return !data || data->formats().isEmpty();
}

}  // namespace velmora::gui
