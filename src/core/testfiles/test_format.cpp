/*
 * Turns a working test into the texts of its container and back: the container comment with its
 * section list, the "testd" question lines and the "testc" content with its markers. Writing
 * formats each piece and refuses any text its reader could not split back. It then checks the size
 * caps, compresses and escapes both entries through packEntry, and hands them to writeContainer
 * after the media. Reading uses one ContainerReader: it parses the comment, unpacks both entries
 * within the caps through readTestEntries, parses the question lines, and takes each question's
 * page by the numbers those lines give. Lenient readers alongside pull single pieces out of the
 * content as a run shows it.
 */
#include "core/testfiles/test_format.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/frame/byte_escape.h"
#include "core/frame/program_identity.h"
#include "platform/bz/bz.h"
#include "platform/text/literal.h"
#include "core/testfiles/container.h"

namespace velmora::testfiles {

using namespace velmora::text::literals;

namespace {

// Separator of question lines and of the content's parts; questionLineTexts splits at this pair
// alone.
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kDescrMarker = "[DESCR]";
constexpr std::string_view kResultMarker = "[RESULT]";
// The leading blank is the choice type, so a type of ' ' passes formatQuestionLine's find.
constexpr std::string_view kTypeLetters = " SNDRIPVZ";
// Number of compress attempts packEntry makes, one more CR LF each time, before it gives
// MarkerClash.
constexpr int kPackTries = 16;
constexpr std::size_t kEntryNameWidth = 19;

// A count written as plain decimal digits (at most 9 of them).
std::optional<int> countValue(std::string_view s) {
  // Nine digits keep v below 10^9, so the int cannot overflow; an empty text, a sign or a blank
  // gives nullopt. Example: "042" gives 42.
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool holdsAny(std::string_view s, std::string_view chars) {
  return s.find_first_of(chars) != std::string_view::npos;
}

std::string withoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

std::string questionMarker(int n) { return "[QUE" + std::to_string(n) + "]"; }

// Whether `s` holds "[QUE" + digits + "]".
bool holdsQuestionMarker(std::string_view s) {
  // Searching again from p + 1 lets "[QUE[QUE7]" still match at its second "[QUE".
  for (std::size_t p = s.find("[QUE"); p != std::string_view::npos; p = s.find("[QUE", p + 1)) {
    std::size_t q = p + 4;
    while (q < s.size() && s[q] >= '0' && s[q] <= '9') ++q;
    // At least one digit and a closing "]" are needed: "[QUE]" and a trailing "[QUE12" do not
    // count.
    if (q > p + 4 && q < s.size() && s[q] == ']') return true;
  }
  return false;
}

// Any of these inside a piece would make between() cut at the wrong place, which is why
// formatTestContent refuses them.
bool holdsContentMarker(std::string_view s) {
  return s.find(kDescrMarker) != std::string_view::npos ||
         s.find(kResultMarker) != std::string_view::npos || holdsQuestionMarker(s);
}

// The text between the first two occurrences of `marker`.
std::optional<std::string_view> between(std::string_view s, std::string_view marker) {
  // Example: between("x#ab#c#", "#") gives "ab". A single marker gives nullopt, and two adjacent
  // markers give an empty view.
  std::size_t a = s.find(marker);
  if (a == std::string_view::npos) return std::nullopt;
  a += marker.size();
  std::size_t b = s.find(marker, a);
  if (b == std::string_view::npos) return std::nullopt;
  return s.substr(a, b - a);
}

// An in-memory container item: "~", the name padded to 19, the data.
std::string memoryItem(std::string_view name, std::string_view data) {
  return "~" + text::padRight(name, kEntryNameWidth) + std::string(data);
}

}  // namespace

// ---- Container comment ----

std::string makeCreator(Edition edition, const text::Date& projectDate) {
  // Example: v61 gives CNAMEAPP "=6.1=" FORMATTEST "=" and the date; v51 ends after the format
  // identifier.
  std::string s = std::string(frame::CNAMEAPP) + "=" + (edition == Edition::v61 ? "6.1" : "5.1") +
                  "=" + std::string(frame::FORMATTEST);
  if (edition == Edition::v61) s += "=" + text::formatDate(projectDate);
  return s;
}

std::string creatorVersion(std::string_view creator) { return text::tokenAt(creator, 2, "="); }

bool madeByEdition51(std::string_view creator) {
  std::vector<std::string> fields = text::splitPlain(creator, "=");
  // A creator with no "=" has one field and answers false.
  return fields.size() > 1 && fields[1] == "5.1";
}

std::optional<std::string> formatComment(const TestComment& comment, Edition edition) {
  // A ":" would split the title from the creator and a "!" would start the section list early; the
  // creator gets the same check.
  if (comment.title.empty() || holdsAny(comment.title, ":!")) return std::nullopt;
  if (comment.creator.empty() || holdsAny(comment.creator, ":!")) return std::nullopt;
  std::string list;
  for (const testfiles::Section& s : comment.sections) {
    // Blanks are dropped before the check because parseComment drops them for 6.1; an all-blank
    // name then turns empty and is refused.
    std::string name = edition == Edition::v61 ? withoutBlanks(s.name) : s.name;
    if (name.empty() || holdsAny(name, ":*!")) return std::nullopt;
    // Example: section 2 "Algebra", 30 questions, pick 10, 20 minutes gives "2:Algebra:30:10:20*".
    list += std::to_string(s.number) + ":" + name + ":" + std::to_string(s.total) + ":" +
            std::to_string(s.pick) + ":" + std::to_string(s.minutes) + "*";
  }
  // The "!!" reads back as one separator because parseComment splits at runs of "!"; an empty
  // section list leaves the comment ending in "!!".
  return comment.title + ":" + comment.creator + "!!" + list;
}

std::optional<TestComment> parseComment(std::string_view comment, Edition edition) {
  std::vector<std::string> parts = text::tokens(comment, "!");
  // A comment without "!" is one part and has no sections.
  if (parts.empty() || parts.size() > 2) return std::nullopt;
  std::vector<std::string> head = text::tokens(parts[0], ":");
  // The head must split into exactly title and creator.
  if (head.size() != 2) return std::nullopt;
  TestComment out{head[0], head[1], {}};
  std::string list = parts.size() == 2 ? parts[1] : std::string();
  // Mirrors formatComment: for 6.1 blanks are dropped before the split, while 5.1 names keep
  // theirs.
  if (edition == Edition::v61) list = withoutBlanks(list);
  for (const std::string& descriptor : text::tokens(list, "*")) {
    std::vector<std::string> f = text::tokens(descriptor, ":");
    // A descriptor with a field missing or an extra ":" refuses the whole comment, not just the
    // section.
    if (f.size() != 5) return std::nullopt;
    auto number = countValue(f[0]), total = countValue(f[2]), pick = countValue(f[3]),
         minutes = countValue(f[4]);
    // A count with a sign, a blank or more than nine digits refuses the comment.
    if (!number || !total || !pick || !minutes) return std::nullopt;
    out.sections.push_back({*number, f[1], *total, *pick, *minutes});
  }
  return out;
}

// ---- Question lines ----

std::optional<std::string> formatQuestionLine(const QuestionLine& q) {
  // A negative number would be written with a "-" that countValue rejects on reading.
  if (q.number < 0 || q.section < 0 || q.ordinal < 0) return std::nullopt;
  if (kTypeLetters.find(q.type) == std::string_view::npos) return std::nullopt;
  // The answer is written without padding, so an empty one would give "||", which reads as a
  // single separator and shifts every later field.
  if (q.points.empty() || q.answer.empty()) return std::nullopt;
  for (const std::string* f : {&q.points, &q.answer, &q.sound, &q.plan})
    if (holdsAny(*f, "|\r\n")) return std::nullopt;
  // Readers trim the padded fields, so their own blanks at the ends would be lost.
  for (const std::string* f : {&q.points, &q.sound, &q.plan})
    if (!f->empty() && (f->front() == ' ' || f->back() == ' ')) return std::nullopt;
  // Example: 3, 1, 2, points "5", type 'S', answer "abc", no sound or plan gives "3|1|2|5 |S|abc|
  // | |" CR LF. The padding blanks keep the empty sound and plan as fields.
  return std::to_string(q.number) + "|" + std::to_string(q.section) + "|" + std::to_string(q.ordinal) +
         "|" + q.points + " |" + std::string(1, q.type) + "|" + q.answer + "|" + q.sound + " |" +
         q.plan + " |" + std::string(kCrLf);
}

std::vector<std::string> questionLineTexts(std::string_view testd) {
  std::vector<std::string> lines;
  // A lone CR or LF stays inside its line; formatQuestionLine refuses both in fields.
  for (std::string& line : text::splitPlain(testd, kCrLf))
    if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> questionLineFields(std::string_view line) { return text::tokens(line, "|"); }

bool isPlainFileName(std::string_view name) {
  // The question line cannot carry "|" or quotes.
  return isPlainEntryName(name) && name.find_first_of("|\"'") == std::string_view::npos;
}

std::vector<LoadedQuestionLine> readQuestionLinesLenient(std::string_view testd) {
  std::vector<LoadedQuestionLine> out;
  for (const std::string& line : questionLineTexts(testd)) {
    std::vector<std::string> f = questionLineFields(line);
    // An index past the end gives "", so a short line still loads.
    auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    auto number = [&](std::size_t i) {
      // A number too large for an int reads as one that does not parse.
      const double v = text::toNumber(field(i));
      // The 2e9 bound keeps the cast inside int, and NaN or infinity give 0. The cast truncates
      // toward zero, so points "2.5" load as 2.
      return std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int>(v) : 0;
    };
    LoadedQuestionLine q;
    q.number = number(0);
    q.section = number(1);
    q.ordinal = number(2);
    q.points = number(3);
    q.type = field(4);
    q.key = field(5);
    // The name is checked trimmed but kept as read, padding included; a name that fails becomes "
    // ", the same as none.
    q.sound = isPlainEntryName(text::trim(field(6))) ? field(6) : " ";
    q.plan = isPlainEntryName(text::trim(field(7))) ? field(7) : " ";
    out.push_back(std::move(q));
  }
  return out;
}

std::optional<QuestionLine> parseQuestionLine(std::string_view line) {
  std::vector<std::string> f = questionLineFields(line);
  // Exactly eight fields, which the writer's padding blanks guarantee even for an empty type,
  // sound or plan.
  if (f.size() != 8) return std::nullopt;
  auto number = countValue(f[0]), section = countValue(f[1]), ordinal = countValue(f[2]);
  if (!number || !section || !ordinal) return std::nullopt;
  std::string type = text::trimAll(f[4]);
  // More than one character left after trimming refuses the line; an empty type reads back as ' '.
  if (type.size() > 1) return std::nullopt;
  QuestionLine q;
  q.number = *number;
  q.section = *section;
  q.ordinal = *ordinal;
  q.points = text::trimAll(f[3]);
  q.type = type.empty() ? ' ' : type[0];
  // Unlike the padded fields, the answer is kept untrimmed, as the writer stored it.
  q.answer = f[5];
  q.sound = text::trimAll(f[6]);
  q.plan = text::trimAll(f[7]);
  return q;
}

std::optional<std::vector<QuestionLine>> parseQuestionLines(std::string_view text) {
  std::vector<QuestionLine> lines;
  for (const std::string& line : questionLineTexts(text)) {
    std::optional<QuestionLine> q = parseQuestionLine(line);
    // One bad line refuses the whole list.
    if (!q) return std::nullopt;
    lines.push_back(std::move(*q));
  }
  return lines;
}

// ---- Test content ----

std::string_view styleBlock() {
  return "<style type=\"text/css\">\r\n"
         ".navhint  {cursor:pointer;  LINE-HEIGHT: 15px;  BACKGROUND-COLOR: tan; } \r\n"
         ".navhint_ {cursor:pointer;  LINE-HEIGHT: 15px;  BACKGROUND-COLOR: red; } \r\n"
         ".divh  { display: none; position: absolute; left: 10px;  top: 10px; border: 0 ; "
         "background: antiquewhite; padding: 0px; width: 600; } \r\n"
         "</style></head>\r\n";
}

std::string hintBlock(Edition edition, std::string_view hintHtml, std::string_view hintWord) {
  // An empty hintWord falls back to the built-in title.
  const std::string_view word = hintWord.empty() ? "Подсказка"_w : hintWord;
  // The 6.1 block uses class "divh", which styleBlock defines, and its onclick hides the block by
  // its id "Obv".
  if (edition == Edition::v61)
    return "<div class=\"divh\" id=\"Obv\"><table border=1 width=\"100%\" cellpadding=\"10\" "
           "cellspacing=1><tr><td onclick=document.getElementById(\"Obv\").style.display=\"none\"; > "
           "<u><b><font color=\"red\" size=1>" +
           std::string(word) + "</font></b></u>" + std::string(hintHtml) +
           " </td></tr></table></div>";
  return "<div class=\"divhint\" id=\"obv\"><table border=1 width=\"100%\" cellpadding=\"10\" "
         "cellspacing=1><tr><td onclick=document.getElementById(\"obv\").style.display=\"none\"; > "
         "<p><u><b><font color=\"red\">" +
         std::string(word) + "</b></u></font></p><pre>" + std::string(hintHtml) +
         " </pre> </td></tr></table></div>";
}

std::string textBetweenMarkers(std::string_view s, std::string_view marker) {
  // A missing marker pair gives "".
  return std::string(between(s, marker).value_or(std::string_view()));
}

std::string gradingRuleText(std::string_view content) {
  // Example: "<b>Pass&nbsp;50</b>" CR LF becomes "Pass 50". Everything from a "<" to the next ">"
  // is dropped, so an unclosed "<" drops the rest.
  std::string r = text::replaceAll(textBetweenMarkers(content, kResultMarker), "&nbsp;", " ");
  r = text::replaceAll(r, kCrLf, "");
  std::string out;
  bool inTag = false;
  for (char c : r) {
    if (inTag) {
      if (c == '>') inTag = false;
    } else if (c == '<') {
      inTag = true;
    } else {
      out += c;
    }
  }
  return text::trim(out);
}

std::string contentStyle(std::string_view content) {
  std::size_t p = content.find(kDescrMarker);
  // Without the marker, the whole content counts as the style.
  return std::string(content.substr(0, p == std::string_view::npos ? content.size() : p));
}

std::string descriptionHtml(std::string_view content) {
  return text::trim(textBetweenMarkers(content, kDescrMarker));
}

std::string contentFromDescription(std::string_view content) {
  std::size_t p = content.find(kDescrMarker);
  // The result starts at the marker itself, so it still begins with "[DESCR]".
  return p == std::string_view::npos ? std::string() : std::string(content.substr(p));
}

std::string contentFromDescription(std::string&& content) {
  const std::size_t p = content.find(kDescrMarker);
  if (p == std::string::npos) return {};
  // Erasing in place moves the tail once and returns the same buffer without a second copy.
  content.erase(0, p);
  return std::move(content);
}

std::string questionHtml(std::string_view content, int number) {
  return text::trim(textBetweenMarkers(content, questionMarker(number)));
}

std::optional<std::string> formatTestContent(const TestContent& content) {
  // Refused so that the reader's between() never stops at a marker that belongs to a piece.
  if (holdsContentMarker(content.style) || holdsContentMarker(content.description) ||
      holdsContentMarker(content.rule))
    return std::nullopt;
  std::string out = content.style;
  // Written as "[DESCR] " description "[DESCR] "; parseTestContent removes the one blank after the
  // opening marker, so the description round-trips.
  out += std::string(kDescrMarker) + " " + content.description + std::string(kDescrMarker) + " ";
  out += kCrLf;
  for (const QuestionPage& q : content.questions) {
    if (holdsContentMarker(q.html)) return std::nullopt;
    const std::string marker = questionMarker(q.number);
    // Each page sits between two copies of its own marker, for example "[QUE7]…[QUE7]".
    out += marker + q.html + marker + std::string(kCrLf);
  }
  out += kCrLf;
  // The rule comes after an empty line, between its two "[RESULT]" markers.
  out += std::string(kResultMarker) + content.rule + std::string(kResultMarker) + std::string(kCrLf);
  return out;
}

std::optional<TestContent> parseTestContent(std::string_view text, const std::vector<int>& numbers) {
  TestContent out;
  std::size_t firstDescr = text.find(kDescrMarker);
  if (firstDescr == std::string_view::npos) return std::nullopt;
  out.style = text.substr(0, firstDescr);
  std::optional<std::string_view> description = between(text, kDescrMarker);
  if (!description) return std::nullopt;
  // The opening marker is written with a blank after it.
  if (!description->empty() && description->front() == ' ') description->remove_prefix(1);
  out.description = *description;
  // Pages are looked up by the question lines' numbers, in that order; any other text in the
  // content is not read.
  for (int n : numbers) {
    std::optional<std::string_view> html = between(text, questionMarker(n));
    if (!html) return std::nullopt;
    out.questions.push_back({n, std::string(*html)});
  }
  std::optional<std::string_view> rule = between(text, kResultMarker);
  if (!rule) return std::nullopt;
  out.rule = *rule;
  return out;
}

// ---- The two compressed entries ----

sys::Status testFileStatus(TestFileCode code) {
  switch (code) {
    case TestFileCode::BadText: return sys::Status::failure(int(code), "a text the test file cannot carry");
    case TestFileCode::MarkerClash:
      return sys::Status::failure(int(code), "no compressed form of an entry survives escaping");
    case TestFileCode::TooLarge: return sys::Status::failure(int(code), "the test is too large to be read back");
  }
  // Reached only for a code outside the three named cases.
  return sys::Status::failure(int(code), "the test file cannot be written");
}

sys::Status packEntry(std::string plain, EntryMarkers markers, std::string& out,
                      const Compressor& compress) {
  // Cleared first, so every failure leaves out empty.
  out.clear();
  for (int attempt = 0; attempt < kPackTries; ++attempt) {
    std::string packed;
    // The given compressor is used when set, otherwise bzip2; any code other than kOk becomes the
    // failure's code.
    int rc = compress ? compress(plain, packed) : bz::compress(plain, packed);
    if (rc != bz::kOk) return sys::Status::failure(rc, "the entry does not compress");
    std::string masked = frame::maskBytes(packed, markers.first, markers.second);
    // The masked stream is kept only when unmasking gives back exactly the compressed bytes.
    if (frame::unmaskBytes(masked, markers.first, markers.second) == packed) {
      out = std::move(masked);
      return sys::Status::success();
    }
    // The stream holds a marker text by chance: a different text gives a
    // different stream, and both entries read the same with a line end more.
    plain += kCrLf;
  }
  return testFileStatus(TestFileCode::MarkerClash);
}

std::optional<std::string> unpackEntry(std::string_view stored, EntryMarkers markers,
                                       std::size_t cap, bool* tooLarge) {
  std::string plain;
  const int rc = bz::decompress(frame::unmaskBytes(stored, markers.first, markers.second), plain, cap);
  // Set before the check, so a caller sees false after a success or after a failure of another
  // kind.
  if (tooLarge) *tooLarge = rc == bz::kOutputFull;
  if (rc != bz::kOk) return std::nullopt;
  return plain;
}

EntriesStatus readTestEntries(const std::string& path, TestEntries& out) {
  return readTestEntries(ContainerReader(path), out);
}

EntriesStatus readTestEntries(const ContainerReader& reader, TestEntries& out) {
  std::string testd;
  // A failed read of either entry counts as Missing.
  if (!reader.read(kQuestionsEntry, false, testd).ok()) return EntriesStatus::Missing;
  bool tooLarge = false;
  std::optional<std::string> lines = unpackEntry(testd, kQuestionsMarkers, kTestEntryCap, &tooLarge);
  if (!lines) return tooLarge ? EntriesStatus::TooLarge : EntriesStatus::Damaged;
  std::string testc;
  if (!reader.read(kContentEntry, false, testc).ok()) return EntriesStatus::Missing;
  // The content gets what the question lines left of the total.
  const std::size_t room = std::min(kTestEntryCap, kTestEntriesCap - lines->size());
  std::optional<std::string> content = unpackEntry(testc, kContentMarkers, room, &tooLarge);
  if (!content) return tooLarge ? EntriesStatus::TooLarge : EntriesStatus::Damaged;
  out.questions = std::move(*lines);
  out.content = std::move(*content);
  return EntriesStatus::Ok;
}

std::vector<std::string> mediaEntryNames(const ContainerReader& reader) {
  const ContainerEntry* questions = reader.find(kQuestionsEntry);
  const ContainerEntry* content = reader.find(kContentEntry);
  std::vector<std::string> names;
  for (const ContainerEntry& e : reader.entries()) {
    // Only the one entry find returns for each name is excluded; every other entry counts as
    // media.
    const bool isTestEntry = (questions && e == *questions) || (content && e == *content);
    if (!isTestEntry) names.push_back(e.name);
  }
  return names;
}

std::string testTooLargeMessage(const frame::CoreTexts& texts) { return texts.text(frame::CoreText::TestTooLarge); }

// ---- Whole working test files ----

sys::Status writeWorkingTest(const std::string& path, const WorkingTest& test, Edition edition) {
  std::optional<std::string> comment = formatComment(test.comment, edition);
  if (!comment) return testFileStatus(TestFileCode::BadText);
  // Each content page must pair with the question line at the same index and carry the same
  // number.
  if (test.questions.size() != test.content.questions.size()) return testFileStatus(TestFileCode::BadText);
  std::string lines;
  for (std::size_t i = 0; i < test.questions.size(); ++i) {
    if (test.questions[i].number != test.content.questions[i].number) return testFileStatus(TestFileCode::BadText);
    std::optional<std::string> line = formatQuestionLine(test.questions[i]);
    if (!line) return testFileStatus(TestFileCode::BadText);
    lines += *line;
  }
  std::optional<std::string> content = formatTestContent(test.content);
  if (!content) return testFileStatus(TestFileCode::BadText);
  // Readers refuse what unpacks to more than the caps: such a test is not written.
  if (lines.size() > kTestEntryCap || content->size() > kTestEntryCap ||
      lines.size() + content->size() > kTestEntriesCap)
    return testFileStatus(TestFileCode::TooLarge);

  std::string testd, testc;
  sys::Status status = packEntry(std::move(lines), kQuestionsMarkers, testd);
  if (!status.ok()) return status;
  status = packEntry(std::move(*content), kContentMarkers, testc);
  if (!status.ok()) return status;

  // The media come first in entry order, followed by the two entries as in-memory items.
  std::vector<std::string> items = test.media;
  items.push_back(memoryItem(kQuestionsEntry, testd));
  items.push_back(memoryItem(kContentEntry, testc));
  return writeContainer(path, items, false, *comment, test.mediaNames);
}

std::optional<WorkingTest> readWorkingTest(const std::string& path, Edition edition) {
  // One open file for every read: a file replaced meanwhile by another
  // station is read whole from the version opened.
  ContainerReader reader(path);
  std::string commentText;
  // The comment is parsed first, so a file whose comment fails is refused before anything is
  // unpacked.
  if (!reader.readComment(commentText).ok()) return std::nullopt;
  std::optional<TestComment> comment = parseComment(commentText, edition);
  if (!comment) return std::nullopt;
  WorkingTest test;
  test.comment = std::move(*comment);
  test.media = mediaEntryNames(reader);

  TestEntries entries;
  // Every status besides Ok, including TooLarge, gives the same nullopt here.
  if (readTestEntries(reader, entries) != EntriesStatus::Ok) return std::nullopt;

  std::optional<std::vector<QuestionLine>> questions = parseQuestionLines(entries.questions);
  if (!questions) return std::nullopt;
  std::vector<int> numbers;
  // The numbers follow question-line order, so content.questions comes out in that order.
  for (const QuestionLine& q : *questions) numbers.push_back(q.number);
  std::optional<TestContent> parsed = parseTestContent(entries.content, numbers);
  if (!parsed) return std::nullopt;
  test.questions = std::move(*questions);
  test.content = std::move(*parsed);
  return test;
}

sys::Status extractMedia(const std::string& path, const std::string& folder) {
  ContainerReader reader(path);
  // An unopenable file reports ArhCode::Damaged, while the overload below passes on the reader's
  // own status.
  if (!reader.ok()) return arhStatus(ArhCode::Damaged);
  return extractMedia(reader, folder);
}

sys::Status extractMedia(const ContainerReader& reader, const std::string& folder, bool skipUnplain) {
  if (!reader.ok()) return reader.status();
  std::vector<std::string> names;
  for (std::string& name : mediaEntryNames(reader))
    if (!skipUnplain || isPlainEntryName(name)) names.push_back(std::move(name));
  // No names would mean every entry to the extraction.
  if (names.empty()) return sys::Status::success();
  return reader.extract(names, false, folder);
}

}  // namespace velmora::testfiles
