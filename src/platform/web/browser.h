// The HTML view: a widget showing pages through the page engine, with the
// page services the windows call. The engine is a module loaded when the
// first view is made (engine.h), so a program that never shows a page never
// loads it; when the module cannot be loaded the view says so in its place
// and on stderr, a navigation ends at once with nothing shown, and every
// call on the page fails. Every text in and out is windows-1251 bytes. Every
// call is synchronous for the caller: it waits in a local event loop,
// bounded by a timeout, while user input is held back; a call that times out
// or fails returns false, std::nullopt or an empty result.
#pragma once
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/web/text_range.h"

namespace velmora::web {

class Engine;

class Browser : public QWidget {
  Q_OBJECT
 public:
  explicit Browser(QWidget* parent = nullptr);
  ~Browser() override;

  // Bounds of the waits, in milliseconds.
  void setScriptTimeout(int ms) { scriptTimeout_ = ms; }
  void setPageTimeout(int ms) { pageTimeout_ = ms; }
  int scriptTimeout() const { return scriptTimeout_; }
  int pageTimeout() const { return pageTimeout_; }

  // Navigation. `target` is "about:" followed by a whole page of HTML (a
  // blank after the colon is allowed), or the full path of a local file (a
  // "file:" address is taken as it stands). Inline pages are handed over as
  // windows-1251 bytes; `baseFolder`, when given, is where their relative
  // addresses resolve. Loading runs on; readyState / waitForPage follow it.
  void navigate(std::string_view target);
  void navigateHtml(std::string_view html, std::string_view baseFolder = {});
  // Shows `html` as the file `fileName` written into `folder` (replacing
  // one of that name) rather than from memory. A page from memory is shown
  // by a page process of its own, and every change between it and a local
  // file's page starts the other process again, some 150 ms each way; a
  // window whose other pages are files of that folder shows its own pages
  // this way, so moving between them keeps the one process. When the file
  // cannot be written the page is shown from memory.
  void navigateHtmlInFolder(std::string_view html, const std::string& folder, const std::string& fileName);

  // The address of the page shown (empty before the first one).
  QUrl url() const;

  // 0 before the first navigation, 1 while a page loads, 4 once it has
  // loaded (the engine's error page for a file that cannot be loaded counts).
  int readyState() const;
  // Waits until the page has loaded; false when the bound ran out first.
  bool waitForPage();
  bool waitForPage(int ms);

  // The document. The body's inner HTML comes back with tag names in
  // capitals and page-relative addresses absolute ("file:///folder/a.gif").
  std::optional<std::string> bodyInnerHtml();
  bool setBodyInnerHtml(std::string_view html);
  // The body's rendered text, lines ending in CR LF; blocks hidden by
  // "display: none" are read as if shown.
  std::optional<std::string> bodyInnerText();
  // document.write of a whole page into the shown (freshly loaded empty) page.
  bool documentWrite(std::string_view html);
  // Whether the page has an element with this id, without regard to case.
  bool hasElement(std::string_view id);

  // Editing on a page whose body is editable.
  bool setBodyEditable(bool on);
  // document.execCommand (name, showUi, value); "Cut", "Copy" and "Paste"
  // work on the clipboard at once; "Undo", "Redo" and "SelectAll" go to the
  // view.
  bool execCommand(std::string_view name, bool showUi = false, std::string_view value = {});
  // "None" (nothing or only a caret), "Text", or "Control" (a picture, table
  // or other object selected as a whole).
  std::string selectionType();
  // Deletes the selected content; false when nothing is selected.
  bool clearSelection();

  // Text ranges.
  TextRange selectionRange();                    // over the selection (the caret when empty)
  TextRange elementTextRange(std::string_view id);  // over an element's content; invalid when no such id
  bool pasteHtml(const TextRange& r, std::string_view html);  // replaces the range's content
  // Replaces the range's content by a line break ("<br>") that shows as a
  // new line also at the end of a line; the caret goes after it.
  bool breakLine(const TextRange& r);
  std::optional<std::string> rangeHtmlText(const TextRange& r);  // tag names in capitals
  std::optional<std::string> rangeText(const TextRange& r);      // lines ending in CR LF
  // Searches the range (from its start to its end; an empty range to the end
  // of its element) without regard to case; when found the range covers the
  // match.
  bool findText(const TextRange& r, std::string_view text);
  bool select(const TextRange& r);
  bool collapse(const TextRange& r, bool toStart);  // collapse(r, false) moves to its end
  bool scrollIntoView(const TextRange& r);
  // Whether the range belongs to the page shown now.
  bool isCurrent(const TextRange& r) const { return rangeOk(r); }

  // The object of a "Control" selection (the control range's item 0).
  std::string controlTagName();  // "IMG", "TABLE", ...; empty without one
  bool controlSetAttribute(std::string_view name, std::string_view value);
  bool controlRemoveAttribute(std::string_view name);

  // Printing: through the print dialog, or into a PDF file (no dialog).
  bool printWithDialog();
  bool printToPdf(std::string_view path);

  // Runs JavaScript in the page and returns its value (invalid on failure).
  std::optional<QVariant> runScript(const QString& source);

 signals:
  // A page load ended (also one another navigation cut short).
  void loadEnded();

 private:
  void beginNavigation();
  bool waitUntil(const std::function<bool()>& done, int ms);
  std::optional<QVariant> callHelper(const QString& call);
  bool callBool(const QString& call);
  std::optional<std::string> callText(const QString& call);
  bool rangeOk(const TextRange& r) const;
  bool waitForPrint();

  std::unique_ptr<Engine> engine_;  // null when the engine module cannot be loaded

  int scriptTimeout_ = 10000;
  int pageTimeout_ = 30000;
  bool navigated_ = false;
  bool loading_ = false;
  unsigned long long pageSerial_ = 0;
  bool printing_ = false;
  bool printOk_ = false;
};

}  // namespace velmora::web
