/*
 * Asks for a file to open: from the modal observer, which answers in place of the dialog as
 * "FileOpen", or otherwise from the toolkit's dialog shown over the active window.
 */
#include "platform/gui/file_dialog.h"

#include <QApplication>
#include <QFileDialog>

#include "platform/gui/application.h"
#include "platform/gui/modal_observer.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& folder,
                                          const std::string& filter) {
  ensureApplication();
  if (ModalObserver* o = modalObserver()) {
    std::optional<ModalAnswer> a = o->windowRuns("FileOpen");
    // No answer, a zero result and an answer without a file all count as cancelled.
    if (!a || a->result == 0 || !a->file) return std::nullopt;
    return a->file;
  }
  QString f = QFileDialog::getOpenFileName(QApplication::activeWindow(), qs(title), qs(folder), qs(filter));
  if (f.isEmpty()) return std::nullopt;
  return cp(f);
}

}  // namespace velmora::gui
