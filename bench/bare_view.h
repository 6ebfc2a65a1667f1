// The floor of benchmarks that show pages: a page written to a file and
// loaded into a bare web view, waited for as a window waits for its page.
#pragma once
#include <QEventLoop>
#include <QObject>
#include <QUrl>
#include <QWebEngineView>
#include <fstream>
#include <string>

namespace velmora::bench {

// Writes `page` to `file` and loads it into `view`, waiting for the load.
inline bool loadPage(QWebEngineView& view, const std::string& file, const std::string& page) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << page;
  QEventLoop loop;
  bool good = false;
  const auto c = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
    good = ok;
    loop.quit();
  });
  view.load(QUrl::fromLocalFile(QString::fromStdString(file)));
  loop.exec();
  QObject::disconnect(c);
  return good;
}

}  // namespace velmora::bench
