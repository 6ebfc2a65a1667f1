#include "platform/gui/text_wrap.h"

#include <QApplication>
#include <QFontMetrics>

#include "platform/gui/application.h"
#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

namespace {

const std::string kCrLf = "\r\n";

// The lines `line` is broken into, each no wider than `width` pixels.
void wrapLine(std::string_view line, const QFontMetrics& fm, int width, std::string& out) {
  const auto fits = [&](std::string_view piece) { return fm.horizontalAdvance(qs(piece)) <= width; };
  std::size_t start = 0;
  bool first = true;
  while (true) {
    if (!first) out += kCrLf;
    first = false;
    const std::string_view rest = line.substr(start);
    if (rest.size() <= 1 || fits(rest)) {
      out += rest;
      return;
    }
    // The longest beginning of the rest that fits (at least one character);
    // a piece's width grows with its length.
    std::size_t lo = 1, hi = rest.size();
    while (lo < hi) {
      const std::size_t mid = (lo + hi + 1) / 2;
      if (fits(rest.substr(0, mid))) lo = mid;
      else hi = mid - 1;
    }
    std::size_t take = lo, next = lo;
    // Broken after its last blank that fits, when it has one past its start.
    if (rest[lo] != ' ') {
      const std::size_t blank = rest.substr(0, lo).find_last_of(' ');
      if (blank != std::string_view::npos && blank > 0) take = next = blank;
    }
    while (take > 0 && rest[take - 1] == ' ') --take;
    if (take == 0) take = next = lo;
    out += rest.substr(0, take);
    while (next < rest.size() && rest[next] == ' ') ++next;
    start += next;
  }
}

}  // namespace

std::string wrapToWidth(std::string_view text, const Font& font, int width) {
  ensureApplication();
  return wrapToWidth(text, qfont(font, QApplication::font()), width);
}

std::string wrapToWidth(std::string_view text, const QFont& font, int width) {
  const QFontMetrics fm(font);
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(kCrLf, start);
    wrapLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), fm,
             width, out);
    if (end == std::string_view::npos) return out;
    out += kCrLf;
    start = end + kCrLf.size();
  }
}

}  // namespace velmora::gui
