// Loading the classic RTF project of 1,500 questions into the rich-edit box
// (reading the RTF and building the formatted document), against the floor
// of Qt's own HTML loading: QTextDocument::setHtml of the page the converter
// makes of the same project (its style block and converted text). Both
// documents are laid out for the same width before the clock stops.
// Then the walk the RTF-to-HTML converter makes, selecting each character
// and reading it as text, against the same walk with a bare text cursor.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/rtf/classic_project.h"
#include "bench_form.h"
#include "edition51/testfiles/rtf_to_html.h"
#include "core/frame/html_blocks.h"
#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"
#include "platform/text/cp1251.h"

namespace {

constexpr int kRounds = 3;

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const std::string rtf = velmora::bench::classicProject();
  std::vector<std::string> styles;
  velmora::edition51::HtmlConversion conversion;
  conversion.styles = &styles;
  const std::string converted = velmora::edition51::RTFTOHTML(rtf, conversion);
  const QString html = QString::fromUtf8(velmora::text::toUtf8(
      std::string(velmora::frame::CHTMLHEAD) + velmora::edition51::CREATEHTMLSTYLE(styles) +
      std::string(velmora::frame::CHTMLBODY) + "<PRE>" + converted + std::string(velmora::frame::CHTMLEND)));
  constexpr double kWidth = 600;

  // The converter's walk over the first characters of the project, as
  // SETSELRANGE and GETSELTEXT make it, against a bare text cursor.
  velmora::richedit::RichEditBox walked;
  walked.resize(600, 400);
  walked.loadRtf(rtf);
  constexpr int kWalk = 50000;
  std::size_t bytes = 0;
  const auto timed = [](auto&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const double bare = timed([&] {
    QTextCursor c(walked.document());
    for (int i = 0; i < kWalk; ++i) {
      c.setPosition(i);
      c.setPosition(i + 1, QTextCursor::KeepAnchor);
      bytes += c.selectedText().size();
    }
  });
  const double walk = timed([&] {
    for (int i = 0; i < kWalk; ++i) {
      velmora::richedit::setSelRange(walked, i, i + 1);
      bytes += velmora::richedit::getSelText(walked).size();
    }
  });

  int blocks = 0;
  char does[300];
  std::snprintf(does, sizeof does,
                "QTextDocument::setHtml of the page the converter makes of the same project, laid out alike; "
                "walk of %d characters: bare cursor %.1f ms, SETSELRANGE + GETSELTEXT %.1f ms",
                kWalk, bare * 1e3, walk * 1e3);
  velmora::bench::compare(
      "richedit-load-1500", 1.5, does, kRounds,
      [&] {
        velmora::richedit::RichEditBox box;
        box.document()->setTextWidth(kWidth);
        const double t = timed([&] {
          box.loadRtf(rtf);
          box.document()->documentLayout()->documentSize();
        });
        blocks += box.document()->blockCount();
        return t;
      },
      [&] {
        QTextDocument doc;
        doc.setTextWidth(kWidth);
        const double t = timed([&] {
          doc.setHtml(html);
          doc.documentLayout()->documentSize();
        });
        blocks += doc.blockCount();
        return t;
      });
  return blocks > 0 && bytes > 0 ? 0 : 1;
}
