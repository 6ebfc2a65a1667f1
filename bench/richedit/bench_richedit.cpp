// Loading a project of 1,500 questions into the rich-edit box (reading the
// RTF and building the formatted document), against the floor of Qt's own
// HTML loading: QTextDocument::setHtml of the same content written as HTML.
// Both documents are laid out for the same width before the clock stops.
// Then the walk the RTF-to-HTML converter makes, selecting each character
// and reading it as text, against the same walk with a bare text cursor.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"
#include "platform/text/cp1251.h"

namespace {

constexpr int kQuestions = 1500;
constexpr int kRounds = 3;

// One run of a question, written once as RTF and once as HTML.
struct Run {
  std::string text;  // windows-1251
  bool bold = false, italic = false, red = false;
  int raise = 0;  // half-points
};

std::vector<std::vector<Run>> questions() {
  const std::string question = "\xc2\xee\xef\xf0\xee\xf1 \xed\xee\xec\xe5\xf0 ";  // "Вопрос номер "
  const std::string answer = "\xee\xf2\xe2\xe5\xf2 ";                              // "ответ "
  std::vector<std::vector<Run>> all;
  for (int q = 1; q <= kQuestions; ++q) {
    std::vector<Run> runs{{"[QUE]"}, {question + std::to_string(q) + ": "}, {answer, true}, {"x", false, true},
                          {"2", false, false, false, 6}, {" + "}, {"y", false, false, true}, {" ~ pict" + std::to_string(q) + ".gif : R : 50 ~ "}};
    for (int k = 0; k < 6; ++k) runs.push_back({answer + std::to_string(k) + ". "});
    runs.push_back({"[HINT]"});
    runs.push_back({answer});
    runs.push_back({"[HINT][QUE]"});
    all.push_back(std::move(runs));
  }
  return all;
}

std::string rtfHex(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\'%02x", c);
      out += buf;
    }
  }
  return out;
}

std::string asRtf(const std::vector<std::vector<Run>>& qs) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs20 ";
  for (const auto& runs : qs) {
    for (const Run& r : runs) {
      rtf += std::string(r.bold ? "\\b" : "\\b0") + (r.italic ? "\\i" : "\\i0") + (r.red ? "\\cf1" : "\\cf0") +
             "\\up" + std::to_string(r.raise) + " " + rtfHex(r.text);
    }
    rtf += "\\par\r\n";
  }
  return rtf + "}";
}

QString asHtml(const std::vector<std::vector<Run>>& qs) {
  std::string html = "<html><body style=\"font-family:Arial; font-size:10pt\">";
  for (const auto& runs : qs) {
    html += "<p>";
    for (const Run& r : runs) {
      std::string style = std::string("font-weight:") + (r.bold ? "bold" : "normal") +
                          "; font-style:" + (r.italic ? "italic" : "normal") +
                          "; color:" + (r.red ? "#ff0000" : "#000000");
      if (r.raise) style += "; vertical-align:super";
      html += "<span style=\"" + style + "\">" + velmora::text::toUtf8(r.text) + "</span>";
    }
    html += "</p>\n";
  }
  return QString::fromUtf8(html + "</body></html>");
}

template <class F>
double timed(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const auto qs = questions();
  const std::string rtf = asRtf(qs);
  const QString html = asHtml(qs);
  constexpr double kWidth = 600;

  double floor = 0, ours = 0;
  int blocks = 0, ourChars = 0, htmlChars = 0;
  for (int round = 0; round < kRounds; ++round) {
    QTextDocument doc;
    doc.setTextWidth(kWidth);
    floor += timed([&] {
      doc.setHtml(html);
      doc.documentLayout()->documentSize();
    });
    velmora::richedit::RichEditBox box;
    box.document()->setTextWidth(kWidth);
    ours += timed([&] {
      box.loadRtf(rtf);
      box.document()->documentLayout()->documentSize();
    });
    blocks = box.document()->blockCount() + doc.blockCount();
    ourChars = box.document()->characterCount();
    htmlChars = doc.characterCount();
  }
  floor /= kRounds;
  ours /= kRounds;
  std::printf("project of %d questions: %zu bytes of RTF, %lld characters of HTML\n", kQuestions, rtf.size(),
              static_cast<long long>(html.size()));
  std::printf("characters in the box %d, from the HTML %d\n", ourChars, htmlChars);
  std::printf("QTextDocument::setHtml   %9.1f ms\n", floor * 1e3);
  std::printf("rich-edit box loadRtf    %9.1f ms\n", ours * 1e3);
  std::printf("ratio: %.2f of setHtml's time (goal <= 1.5)\n", ours / floor);

  // The converter's walk over the first characters of the project.
  velmora::richedit::RichEditBox box;
  box.resize(600, 400);
  box.loadRtf(rtf);
  constexpr int kWalk = 50000;
  std::size_t bytes = 0;
  const double bare = timed([&] {
    QTextCursor c(box.document());
    for (int i = 0; i < kWalk; ++i) {
      c.setPosition(i);
      c.setPosition(i + 1, QTextCursor::KeepAnchor);
      bytes += c.selectedText().size();
    }
  });
  const double walk = timed([&] {
    for (int i = 0; i < kWalk; ++i) {
      velmora::richedit::setSelRange(box, i, i + 1);
      bytes += velmora::richedit::getSelText(box).size();
    }
  });
  std::printf("walk of %d characters: bare cursor %.1f ms, SETSELRANGE + GETSELTEXT %.1f ms (%.1f x)\n", kWalk,
              bare * 1e3, walk * 1e3, walk / bare);
  return blocks > 0 && bytes > 0 ? 0 : 1;
}
