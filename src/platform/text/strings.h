// Text helpers the whole program shares: the trimming rule, token splits,
// the prefix rule of lookups, number and date texts. All work on
// windows-1251 bytes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::text {

// Trimming: blanks, tabs, CR and LF go at the start, blanks alone at the end.
std::string trim(std::string_view s);
// Blanks alone at the end (a padded field's content).
std::string trimRight(std::string_view s);
// Blanks, tabs, CR and LF at both ends.
std::string trimAll(std::string_view s);

// Token split: tokens separated by runs of any of `separators`; a run counts
// as one separator, leading and trailing separators give no token.
std::vector<std::string> tokens(std::string_view s, std::string_view separators);
// The n-th token from 1; "" when there are fewer.
std::string tokenAt(std::string_view s, std::size_t n, std::string_view separators);
std::size_t tokenCount(std::string_view s, std::string_view separators);

// Quote-aware split: cut at every separator (two adjacent separators give an
// empty piece) except inside a run from a double quote or apostrophe to the
// next same character. Quotes stay in the pieces. An empty text gives one
// empty piece.
std::vector<std::string> splitQuoted(std::string_view s, std::string_view separator);

// Plain split at every occurrence of `separator` (no quotes).
std::vector<std::string> splitPlain(std::string_view s, std::string_view separator);

// The prefix rule of lookups: a stored value equals a given text when it
// begins with it; an empty text matches everything.
bool prefixEquals(std::string_view stored, std::string_view given);

// Replace every occurrence of `from` by `to`, left to right, in one pass.
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);

// Reading numbers the lenient way: leading blanks, a sign, digits and one
// '.' (or ','); what follows is ignored; no number gives 0.
double toNumber(std::string_view s);
// Whether the whole trimmed text is a decimal number (sign, digits, one dot).
bool isNumber(std::string_view s);

// Number as text: `decimals` places, right-aligned in `width` (0: no padding).
std::string formatNumber(double value, int width = 0, int decimals = 0);
// Whole number with leading zeros to `width` digits.
std::string zeroPad(long long value, int width);
// Right-aligned in `width` with blanks (text longer than width stays whole).
std::string padLeft(std::string_view s, std::size_t width, char fill = ' ');
std::string padRight(std::string_view s, std::size_t width, char fill = ' ');

// Calendar dates as the program writes them: "dd.mm.yyyy".
struct Date {
  int year = 0, month = 0, day = 0;
  bool empty() const { return year == 0; }
  friend bool operator==(const Date&, const Date&) = default;
};
std::string formatDate(const Date& d);              // "dd.mm.yyyy", "" for an empty date
std::optional<Date> parseDate(std::string_view s);  // "dd.mm.yyyy" (also d.m.yyyy)
std::string toDbfDate(const Date& d);               // "yyyymmdd", 8 blanks when empty
Date fromDbfDate(std::string_view s);               // empty date when not 8 digits
bool isValidDate(const Date& d);
int dayOfYear(const Date& d);
Date today();

// HTML escaping of a text put into a page: & < > " '.
std::string htmlEscape(std::string_view s);

}  // namespace velmora::text
