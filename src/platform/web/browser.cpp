#include "platform/web/browser.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/fonts/symbol_fonts.h"
#include "platform/sys/atomic_writer.h"
#include "platform/sys/modules.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"
#include "platform/web/browser_script.h"
#include "platform/web/engine.h"
#include "platform/web/html_normalise.h"

namespace velmora::web {
namespace {

QString toQ(std::string_view cp1251) {
  return QString::fromStdU16String(text::toUtf16(cp1251));
}

std::string fromQ(const QString& s) { return text::fromUtf16(s.toStdU16String()); }

// A JavaScript string literal holding the text.
QString jsString(std::string_view cp1251) {
  const QString s = toQ(cp1251);
  QString out = QStringLiteral("\"");
  for (QChar c : s) {
    ushort u = c.unicode();
    if (c == u'"' || c == u'\\') {
      out += u'\\';
      out += c;
    } else if (u < 0x20 || u == 0x2028 || u == 0x2029) {
      out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
    } else {
      out += c;
    }
  }
  out += u'"';
  return out;
}

// Line ends as the program's texts have them.
std::string crlf(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 16);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
    out += s[i];
  }
  return out;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && text::upper(s.substr(0, prefix.size())) == text::upper(prefix);
}

// Makes the program's own "Symbol" and "Wingdings" faces the page's fonts of
// those names, ahead of any system font, from the bytes of their files,
// ready before the page's first line is laid out. The bytes go in as a data
// address: once the engine holds them from an earlier page it hands the face
// over at once; otherwise the face is made from the bytes decoded by the
// script, which would cost every page shown some ten milliseconds.
QString symbolFaceScript() {
  QString js = QStringLiteral(
      "(function () {\n"
      "  if (!document.fonts || window.__velFaces) return;\n"
      "  window.__velFaces = true;\n"
      "  function add(name, b64) {\n"
      "    var face = new FontFace(name, 'url(data:font/ttf;base64,' + b64 + ')');\n"
      "    face.load();\n"
      "    if (face.status !== 'loaded') {\n"
      "      var bin = atob(b64), bytes = new Uint8Array(bin.length);\n"
      "      for (var i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);\n"
      "      face = new FontFace(name, bytes.buffer);\n"
      "    }\n"
      "    document.fonts.add(face);\n"
      "  }\n");
  for (const fonts::Face& face : fonts::symbolFaces())
    js += QStringLiteral("  add('%1', '%2');\n").arg(face.family, QString::fromLatin1(face.data.toBase64()));
  js += QStringLiteral("})();\n");
  return js;
}

// The engine refuses inline pages above this size.
constexpr std::size_t kInlineLimit = 2 * 1024 * 1024 - 1024;

// The engine module's entry point, looked up on the first view; when the
// module cannot be loaded the reason is told once on stderr (and to the
// program's module failure handler).
const sys::ModuleEntry& engineModule() {
  static const sys::ModuleEntry entry = [] {
    sys::ModuleEntry e = sys::loadModuleEntry(kEngineModule, kMakeEngine);
    if (!e.address) qWarning("web: %s; pages are not shown", e.error.c_str());
    return e;
  }();
  return entry;
}

}  // namespace

Browser::Browser(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const sys::ModuleEntry& module = engineModule();
  // Without the engine the view stays blank: the program has told the
  // person which module is missing and why, in its own language.
  if (!module.address) return;
  EngineEvents events;
  events.loadStarted = [this] {
    loading_ = true;
    ++pageSerial_;
  };
  // A load that another navigation cut short also reports its end; the page
  // counts as loaded only when the engine has nothing loading any more.
  events.loadFinished = [this] {
    if (!engine_ || !engine_->isLoading()) loading_ = false;
    emit loadEnded();
  };
  events.printFinished = [this](bool ok) {
    printOk_ = ok;
    printing_ = false;
  };
  engine_.reset(reinterpret_cast<MakeEngine>(module.address)(this, std::move(events)));
  layout->addWidget(engine_->widget());
  setFocusProxy(engine_->widget());
  engine_->addPageScript(QStringLiteral("velmora-page-helper"), QString::fromUtf8(kPageHelperScript), false);
  engine_->addPageScript(QStringLiteral("velmora-symbol-faces"), symbolFaceScript(), true);
}

Browser::~Browser() {
  // The engine's view goes first, while the state its reports touch is here.
  engine_.reset();
}

void Browser::beginNavigation() {
  navigated_ = true;
  // Without the engine nothing loads: the navigation ends at once, empty.
  loading_ = engine_ != nullptr;
  ++pageSerial_;
}

void Browser::navigate(std::string_view target) {
  if (startsWithNoCase(target, "about:")) {
    navigateHtml(target.substr(6));
    return;
  }
  const QString path = toQ(target);
  const QUrl url = path.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)
                       ? QUrl(path)
                       : QUrl::fromLocalFile(path);
  beginNavigation();
  if (engine_) engine_->load(url);
}

void Browser::navigateHtml(std::string_view html, std::string_view baseFolder) {
  QUrl base;
  if (!baseFolder.empty()) {
    QString folder = toQ(baseFolder);
    if (!folder.endsWith(u'/')) folder += u'/';
    base = QUrl::fromLocalFile(folder);
  }
  beginNavigation();
  // Larger pages go in as an empty page that is then written.
  const bool inlineFits = html.size() <= kInlineLimit;
  if (!engine_) return;
  engine_->setContent(inlineFits ? QByteArray(html.data(), static_cast<qsizetype>(html.size()))
                                : QByteArray(),
                     QStringLiteral("text/html;charset=windows-1251"), base);
  if (!inlineFits && waitForPage()) documentWrite(html);
}

void Browser::navigateHtmlInFolder(std::string_view html, const std::string& folder, const std::string& fileName) {
  const std::string path = sys::joinPath(folder, fileName);
  // A page of the working folder, made again when next shown: not waited
  // for on the disk.
  sys::AtomicWriter out(sys::diskName(path));
  if (!out.write(html) || !out.commit(false)) {
    navigateHtml(html);
    return;
  }
  navigate(path);
}

QUrl Browser::url() const { return engine_ ? engine_->url() : QUrl(); }

int Browser::readyState() const {
  if (!navigated_) return 0;
  return loading_ ? 1 : 4;
}

bool Browser::waitForPage() { return waitForPage(pageTimeout_); }

bool Browser::waitForPage(int ms) {
  return waitUntil([this] { return !loading_; }, ms);
}

bool Browser::waitUntil(const std::function<bool()>& done, int ms) {
  if (done()) return true;
  // The wait runs other handlers, which may release the window that holds
  // this view: it is not asked again once it has gone.
  const QPointer<Browser> self(this);
  QEventLoop loop;
  QTimer tick;
  QTimer limit;
  limit.setSingleShot(true);
  connect(&tick, &QTimer::timeout, &loop, [&] {
    if (!self || done()) loop.quit();
  });
  connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  // A finished load is looked at at once rather than at the next tick.
  connect(this, &Browser::loadEnded, &loop, [&] {
    if (!self || done()) loop.quit();
  });
  tick.start(5);
  limit.start(ms);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  return self && done();
}

std::optional<QVariant> Browser::runScript(const QString& source) {
  struct State {
    bool done = false;
    QVariant value;
    QEventLoop* loop = nullptr;
  };
  if (!engine_) return std::nullopt;
  auto state = std::make_shared<State>();
  engine_->runJavaScript(source, [state](const QVariant& v) {
    state->value = v;
    state->done = true;
    if (state->loop) state->loop->quit();
  });
  if (!state->done) {
    QEventLoop loop;
    state->loop = &loop;
    QTimer::singleShot(scriptTimeout_, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    state->loop = nullptr;
  }
  if (!state->done) return std::nullopt;
  return state->value;
}

std::optional<QVariant> Browser::callHelper(const QString& call) {
  // A page without the helper (an error page) throws, which comes back as
  // an invalid value.
  auto v = runScript(QStringLiteral("window.__vel.") + call);
  if (!v || !v->isValid() || v->isNull()) return std::nullopt;
  return v;
}

bool Browser::callBool(const QString& call) {
  auto v = callHelper(call);
  return v && v->toBool();
}

std::optional<std::string> Browser::callText(const QString& call) {
  auto v = callHelper(call);
  if (!v) return std::nullopt;
  return fromQ(v->toString());
}

std::optional<std::string> Browser::bodyInnerHtml() {
  auto html = callText(QStringLiteral("bodyHtml()"));
  if (!html) return std::nullopt;
  return normaliseHtml(*html);
}

bool Browser::setBodyInnerHtml(std::string_view html) {
  return callBool(QStringLiteral("setBodyHtml(%1)").arg(jsString(html)));
}

std::optional<std::string> Browser::bodyInnerText() {
  auto t = callText(QStringLiteral("bodyText()"));
  if (!t) return std::nullopt;
  return crlf(*t);
}

bool Browser::documentWrite(std::string_view html) {
  ++pageSerial_;
  return callBool(QStringLiteral("write(%1)").arg(jsString(html)));
}

bool Browser::hasElement(std::string_view id) {
  return callBool(QStringLiteral("hasElement(%1)").arg(jsString(id)));
}

bool Browser::setBodyEditable(bool on) {
  return callBool(QStringLiteral("setEditable(%1)").arg(on ? "true" : "false"));
}

bool Browser::execCommand(std::string_view name, bool showUi, std::string_view value) {
  // Cut, copy and paste go through the page's own command, which scripts of
  // these pages may use on the clipboard: it acts at once and needs no
  // keyboard focus in the view (a tool button pressed keeps it elsewhere).
  static const std::pair<const char*, Engine::Action> kViewActions[] = {
      {"UNDO", Engine::Action::Undo}, {"REDO", Engine::Action::Redo},
      {"SELECTALL", Engine::Action::SelectAll}};
  const std::string upperName = text::upper(name);
  for (const auto& [n, action] : kViewActions) {
    if (upperName == n) {
      if (!engine_) return false;
      engine_->trigger(action);
      return true;
    }
  }
  return callBool(QStringLiteral("exec(%1, %2, %3)")
                      .arg(jsString(name), showUi ? QStringLiteral("true") : QStringLiteral("false"),
                           jsString(value)));
}

std::string Browser::selectionType() {
  auto t = callText(QStringLiteral("selectionType()"));
  return t ? *t : std::string("None");
}

bool Browser::clearSelection() { return callBool(QStringLiteral("clearSelection()")); }

TextRange Browser::selectionRange() {
  auto v = callHelper(QStringLiteral("selectionRange()"));
  if (!v) return {};
  return {v->toInt(), pageSerial_};
}

TextRange Browser::elementTextRange(std::string_view id) {
  auto v = callHelper(QStringLiteral("elementRange(%1)").arg(jsString(id)));
  if (!v || v->toInt() < 0) return {};
  return {v->toInt(), pageSerial_};
}

bool Browser::rangeOk(const TextRange& r) const { return r.valid() && r.page == pageSerial_; }

bool Browser::breakLine(const TextRange& r) {
  return rangeOk(r) && callBool(QStringLiteral("breakLine(%1)").arg(r.id));
}

bool Browser::pasteHtml(const TextRange& r, std::string_view html) {
  return rangeOk(r) && callBool(QStringLiteral("pasteHtml(%1, %2)").arg(r.id).arg(jsString(html)));
}

std::optional<std::string> Browser::rangeHtmlText(const TextRange& r) {
  if (!rangeOk(r)) return std::nullopt;
  auto html = callText(QStringLiteral("rangeHtml(%1)").arg(r.id));
  if (!html) return std::nullopt;
  return normaliseHtml(*html);
}

std::optional<std::string> Browser::rangeText(const TextRange& r) {
  if (!rangeOk(r)) return std::nullopt;
  auto t = callText(QStringLiteral("rangeText(%1)").arg(r.id));
  if (!t) return std::nullopt;
  return crlf(*t);
}

bool Browser::findText(const TextRange& r, std::string_view text) {
  return rangeOk(r) && callBool(QStringLiteral("findText(%1, %2)").arg(r.id).arg(jsString(text)));
}

bool Browser::select(const TextRange& r) {
  return rangeOk(r) && callBool(QStringLiteral("select(%1)").arg(r.id));
}

bool Browser::collapse(const TextRange& r, bool toStart) {
  return rangeOk(r) &&
         callBool(QStringLiteral("collapse(%1, %2)").arg(r.id).arg(toStart ? "true" : "false"));
}

bool Browser::scrollIntoView(const TextRange& r) {
  return rangeOk(r) && callBool(QStringLiteral("scrollIntoView(%1)").arg(r.id));
}

std::string Browser::controlTagName() {
  auto t = callText(QStringLiteral("controlTag()"));
  return t ? *t : std::string();
}

bool Browser::controlSetAttribute(std::string_view name, std::string_view value) {
  return callBool(
      QStringLiteral("controlSetAttribute(%1, %2)").arg(jsString(name), jsString(value)));
}

bool Browser::controlRemoveAttribute(std::string_view name) {
  return callBool(QStringLiteral("controlRemoveAttribute(%1)").arg(jsString(name)));
}

bool Browser::waitForPrint() {
  waitUntil([this] { return !printing_; }, pageTimeout_);
  return !printing_ && printOk_;
}

bool Browser::printToPdf(std::string_view path) {
  if (printing_ || !engine_) return false;
  printing_ = true;
  printOk_ = false;
  engine_->printToPdf(toQ(path));
  return waitForPrint();
}

bool Browser::printWithDialog() {
  if (printing_ || !engine_) return false;
  printing_ = true;
  printOk_ = false;
  if (!engine_->printWithDialog(this)) {
    printing_ = false;
    return false;
  }
  return waitForPrint();
}

}  // namespace velmora::web
