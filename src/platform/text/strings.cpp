/*
 * Shared byte-level text helpers: trimming, separator and quote-aware splits, the lookup prefix
 * rule, lenient number reading and fixed formatting, padding, conversion of "dd.mm.yyyy" and
 * "yyyymmdd" dates, and HTML escaping. Every function takes its input by string_view and returns a
 * new value, so callers' texts are never changed. The helpers build on one another: tokenAt and
 * tokenCount rebuild the whole token list through tokens, isNumber and parseDate first apply
 * trimAll, parseDate cuts with splitPlain and checks with isValidDate, formatNumber pads through
 * padLeft, and the date writers use zeroPad. Only today reads outside state, the clock.
 */
#include "platform/text/strings.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace velmora::text {

// The start loop drops blanks, tabs, CR and LF, but the end loop drops blanks only, so trim(" \tab
// \n") gives "ab \n".
std::string trim(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  // e never goes below b, so a text made only of whitespace ends with e == b and an empty result.
  std::size_t e = s.size();
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

// Only blanks are stripped, so a trailing tab, CR or LF stops the scan and stays in the result.
std::string trimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return std::string(s.substr(0, e));
}

// Both ends use the same four characters, so trimAll(" \tab \n") gives "ab".
std::string trimAll(std::string_view s) {
  auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t b = 0, e = s.size();
  while (b < e && ws(s[b])) ++b;
  while (e > b && ws(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Each pass skips a run of separator characters and then takes the longest run of the others, so
// tokens(",a,,b,", ",") gives {"a", "b"}. With empty seps, find never matches, so a non-empty text
// is a single token.
std::vector<std::string> tokens(std::string_view s, std::string_view seps) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && seps.find(s[i]) != std::string_view::npos) ++i;
    // Trailing separators are consumed here, so they never produce an empty last token.
    if (i >= s.size()) break;
    std::size_t j = i;
    while (j < s.size() && seps.find(s[j]) == std::string_view::npos) ++j;
    out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// n counts from 1; n == 0 or n beyond the count gives "". Each call splits the whole text again.
std::string tokenAt(std::string_view s, std::size_t n, std::string_view seps) {
  auto t = tokens(s, seps);
  return n >= 1 && n <= t.size() ? t[n - 1] : std::string();
}

std::size_t tokenCount(std::string_view s, std::string_view seps) { return tokens(s, seps).size(); }

// Quote characters toggle a state rather than cut, so splitQuoted("a,'b,c',d", ",") gives {"a",
// "'b,c'", "d"}. A quote that is never closed takes the rest of the text into the last piece.
std::vector<std::string> splitQuoted(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  std::string cur;
  char quote = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    // Inside a quoted run the separator is not looked for; the closing quote is appended like any
    // other character.
    if (quote) {
      if (c == quote) quote = 0;
      cur += c;
      ++i;
      continue;
    }
    // An empty separator never matches here, so the whole text comes back as one piece.
    if (!sep.empty() && s.compare(i, sep.size(), sep) == 0) {
      out.push_back(std::move(cur));
      cur.clear();
      i += sep.size();
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    cur += c;
    ++i;
  }
  // The last piece is always pushed, so n separators give n + 1 pieces, and a trailing separator
  // gives an empty last piece.
  out.push_back(std::move(cur));
  return out;
}

// splitPlain("1.2.", ".") gives {"1", "2", ""}: every occurrence cuts, including adjacent and
// trailing ones.
std::vector<std::string> splitPlain(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  if (sep.empty()) { out.emplace_back(s); return out; }
  std::size_t start = 0;
  for (;;) {
    std::size_t p = s.find(sep, start);
    if (p == std::string_view::npos) { out.emplace_back(s.substr(start)); break; }
    out.emplace_back(s.substr(start, p - start));
    start = p + sep.size();
  }
  return out;
}

// When given is longer than stored, substr returns all of stored, and the sizes differ, so the
// result is false. For example, prefixEquals("Smith", "Sm") is true and prefixEquals("Sm",
// "Smith") is false.
bool prefixEquals(std::string_view stored, std::string_view given) {
  return stored.substr(0, given.size()) == given;
}

// An empty from would be found again at the same start without advancing, so it returns the text
// unchanged instead.
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t start = 0;
  // Scanning resumes after each match in the source, so replaced text is never searched again:
  // replaceAll("aaa", "aa", "a") gives "aa".
  for (;;) {
    std::size_t p = s.find(from, start);
    if (p == std::string_view::npos) { out.append(s.substr(start)); break; }
    out.append(s.substr(start, p - start));
    out.append(to);
    start = p + from.size();
  }
  return out;
}

// Worked case: " -12,5kg" skips the blank, takes the minus, reads 12, treats the comma as the
// decimal mark, adds 5 * 0.1, stops at 'k', and returns -12.5.
double toNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) { neg = s[i] == '-'; ++i; }
  double v = 0;
  bool any = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') { v = v * 10 + (s[i] - '0'); ++i; any = true; }
  if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
    ++i;
    double scale = 0.1;
    // Each fractional digit is weighted by the next power of ten (0.1, 0.01, ...). This also sets
    // any, so ".5" reads as 0.5.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { v += (s[i] - '0') * scale; scale /= 10; ++i; any = true; }
  }
  // A text with no digit on either side of the mark, such as "-", "." or "abc", gives 0.
  if (!any) return 0;
  return neg ? -v : v;
}

// Accepts "+3", "5." and ".5". Unlike toNumber, it rejects a comma, an exponent, trailing text and
// a lone sign (no digit).
bool isNumber(std::string_view raw) {
  std::string s = trimAll(raw);
  if (s.empty()) return false;
  std::size_t i = 0;
  if (s[0] == '-' || s[0] == '+') i = 1;
  bool digits = false, dot = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') digits = true;
    else if (s[i] == '.' && !dot) dot = true;
    else return false;
  }
  return digits;
}

std::string formatNumber(double value, int width, int decimals) {
  std::string s;
  // This path needs no decimals, a magnitude below 2^53 (where every double is an exact integer)
  // and no fraction, so 42.0 becomes "42". NaN fails the comparisons and goes to snprintf.
  if (decimals <= 0 && std::fabs(value) < 0x1p53 && value == std::trunc(value)) {
    // Whole numbers, most of what is formatted, are written as integers: the
    // same digits without the C library's floating point formatting.
    s = std::to_string(static_cast<long long>(value));
  } else {
    char buf[64];
    // A negative decimals count is printed with 0 places.
    std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, value);
    s = buf;
    // For example, -0.4 with 0 places prints as "-0", which is written as "0".
    if (s == "-0") s = "0";
  }
  // A width of 0 or less leaves the text unpadded; a text wider than width is never cut.
  return width > 0 ? padLeft(s, static_cast<std::size_t>(width)) : s;
}

// The '0' flag pads after the sign: zeroPad(5, 2) gives "05" and zeroPad(-5, 3) gives "-05". A
// value wider than width is kept whole.
std::string zeroPad(long long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, value);
  return buf;
}

std::string padLeft(std::string_view s, std::size_t width, char fill) {
  if (s.size() >= width) return std::string(s);
  return std::string(width - s.size(), fill) + std::string(s);
}

std::string padRight(std::string_view s, std::size_t width, char fill) {
  if (s.size() >= width) return std::string(s);
  return std::string(s) + std::string(width - s.size(), fill);
}

// Uses the Gregorian leap rule: years divisible by 4 are leap, except centuries not divisible by
// 400. So February has 29 days in 2000 but 28 in 1900. The year has no upper bound.
bool isValidDate(const Date& d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  int max = days[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
  return d.day <= max;
}

// Precondition: month must be in 1..12, because it indexes the table without a check. before holds
// the days in the months ahead of each month in a common year. The 1st of March in a leap year
// gives 59 + 1 + 1 = 61.
int dayOfYear(const Date& d) {
  static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  return before[d.month - 1] + d.day + (leap && d.month > 2 ? 1 : 0);
}

// Year 0 marks the empty date; {1, 3, 5} gives "05.03.0001".
std::string formatDate(const Date& d) {
  if (d.empty()) return "";
  return zeroPad(d.day, 2) + "." + zeroPad(d.month, 2) + "." + zeroPad(d.year, 4);
}

// Each part must be 1 to 4 digits, which keeps stoi in range, and the year must be exactly 4, so
// "5.3.0012" parses while "5.3.12" and "5-3-2012" do not. A day past the month's length fails
// isValidDate.
std::optional<Date> parseDate(std::string_view raw) {
  std::string s = trimAll(raw);
  auto parts = splitPlain(s, ".");
  if (parts.size() != 3) return std::nullopt;
  for (auto& p : parts) {
    if (p.empty() || p.size() > 4) return std::nullopt;
    for (char c : p) if (c < '0' || c > '9') return std::nullopt;
  }
  Date d{std::stoi(parts[2]), std::stoi(parts[1]), std::stoi(parts[0])};
  if (parts[2].size() != 4 || !isValidDate(d)) return std::nullopt;
  return d;
}

// Eight blanks stand for no date. fromDbfDate turns them back into an empty Date because they are
// not digits.
std::string toDbfDate(const Date& d) {
  if (d.empty()) return std::string(8, ' ');
  return zeroPad(d.year, 4) + zeroPad(d.month, 2) + zeroPad(d.day, 2);
}

// Anything other than eight digits forming a valid date gives Date{}, whose year of 0 makes
// empty() true.
Date fromDbfDate(std::string_view s) {
  if (s.size() != 8) return {};
  for (char c : s) if (c < '0' || c > '9') return {};
  Date d{std::stoi(std::string(s.substr(0, 4))), std::stoi(std::string(s.substr(4, 2))),
         std::stoi(std::string(s.substr(6, 2)))};
  return isValidDate(d) ? d : Date{};
}

// Uses local time through POSIX localtime_r. tm_year counts from 1900 and tm_mon from 0, hence the
// two offsets.
Date today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// Single pass with no entity detection, so an existing "&amp;" becomes "&amp;amp;". Both quote
// kinds are escaped, so the output fits element text and attributes quoted either way.
std::string htmlEscape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace velmora::text
