// The engine module: the page engine's view behind the Engine interface. It
// is loaded by the first HTML view made and holds only the engine's glue.
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <memory>

#include "platform/web/engine.h"

namespace velmora::web {
namespace {

class EngineView final : public QWebEngineView, public Engine {
 public:
  EngineView(QWidget* parent, EngineEvents events) : QWebEngineView(parent), events_(std::move(events)) {
    QWebEngineSettings* s = page()->settings();
    s->setDefaultTextEncoding(QStringLiteral("windows-1251"));
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // The fonts the pages were written for; the system maps them to
    // metric-compatible faces.
    s->setFontFamily(QWebEngineSettings::StandardFont, QStringLiteral("Times New Roman"));
    s->setFontFamily(QWebEngineSettings::SerifFont, QStringLiteral("Times New Roman"));
    s->setFontFamily(QWebEngineSettings::SansSerifFont, QStringLiteral("Arial"));
    s->setFontFamily(QWebEngineSettings::FixedFont, QStringLiteral("Courier New"));

    connect(page(), &QWebEnginePage::loadStarted, this, [this] { events_.loadStarted(); });
    connect(page(), &QWebEnginePage::loadFinished, this, [this](bool) { events_.loadFinished(); });
    connect(page(), &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString&, bool ok) { events_.printFinished(ok); });
    connect(this, &QWebEngineView::printFinished, this, [this](bool ok) { events_.printFinished(ok); });
  }

  ~EngineView() override {
    // The page may still report while the view goes; the reports end here,
    // before what they call goes.
    QObject::disconnect(page(), nullptr, this, nullptr);
    QObject::disconnect(this, &QWebEngineView::printFinished, this, nullptr);
  }

  QWidget* widget() override { return this; }

  void addPageScript(const QString& name, const QString& source, bool subFrames) override {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(subFrames);
    page()->scripts().insert(script);
  }

  void load(const QUrl& url) override { page()->load(url); }
  void setContent(const QByteArray& bytes, const QString& mimeType, const QUrl& base) override {
    page()->setContent(bytes, mimeType, base);
  }
  bool isLoading() const override { return page()->isLoading(); }
  QUrl url() const override { return QWebEngineView::url(); }

  void runJavaScript(const QString& source, std::function<void(const QVariant&)> done) override {
    page()->runJavaScript(source, QWebEngineScript::MainWorld, std::move(done));
  }

  void trigger(Action action) override {
    switch (action) {
      case Action::Undo: page()->triggerAction(QWebEnginePage::Undo); break;
      case Action::Redo: page()->triggerAction(QWebEnginePage::Redo); break;
      case Action::SelectAll: page()->triggerAction(QWebEnginePage::SelectAll); break;
    }
  }

  bool printWithDialog(QWidget* dialogParent) override {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), dialogParent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The printer stays with the view until the next print: the engine may
    // still be using it when the caller's wait runs out.
    printer_ = std::move(printer);
    print(printer_.get());
    return true;
  }

  void printToPdf(const QString& path) override {
    // The engine writes the PDF itself: text stays text, and nothing is
    // rendered to printer-resolution pictures first.
    page()->printToPdf(path, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  }

 private:
  EngineEvents events_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace
}  // namespace velmora::web

extern "C" __attribute__((visibility("default"))) velmora::web::Engine* velmoraMakeWebEngine(
    QWidget* parent, velmora::web::EngineEvents events) {
  return new velmora::web::EngineView(parent, std::move(events));
}
