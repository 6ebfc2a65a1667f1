// What the HTML view needs of the page engine, as the engine module gives it.
// The module (velmora_web_engine) alone links the engine's libraries and is
// loaded on the first view made; the view (browser.h) keeps everything of its
// own (texts, scripts, waits) and hands the engine only Qt values.
#pragma once
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

namespace velmora::web {

// What the engine reports as pages load and print.
struct EngineEvents {
  std::function<void()> loadStarted;
  std::function<void()> loadFinished;  // also for a load cut short by another one
  std::function<void(bool ok)> printFinished;
};

class Engine {
 public:
  virtual ~Engine() = default;

  // The widget that shows the pages (a child of the view's own widget).
  virtual QWidget* widget() = 0;
  // A script run in every page as it is created (on subframes as well when
  // asked).
  virtual void addPageScript(const QString& name, const QString& source, bool subFrames) = 0;

  virtual void load(const QUrl& url) = 0;
  virtual void setContent(const QByteArray& bytes, const QString& mimeType, const QUrl& base) = 0;
  virtual bool isLoading() const = 0;
  virtual QUrl url() const = 0;

  // Runs JavaScript in the page's main world; `done` gets its value later.
  virtual void runJavaScript(const QString& source, std::function<void(const QVariant&)> done) = 0;

  enum class Action { Undo, Redo, SelectAll };
  virtual void trigger(Action action) = 0;

  // Printing; the end is reported through EngineEvents::printFinished.
  // printWithDialog returns false (and reports nothing) when the person
  // cancels the dialog.
  virtual bool printWithDialog(QWidget* dialogParent) = 0;
  virtual void printToPdf(const QString& path) = 0;
};

// The module's entry point: makes an engine whose widget is a child of
// `parent`.
using MakeEngine = Engine* (*)(QWidget* parent, EngineEvents events);
inline constexpr const char* kEngineModule = "velmora_web_engine.so";
inline constexpr const char* kMakeEngine = "velmoraMakeWebEngine";

}  // namespace velmora::web
