// The working test file: an archive container (written uncompressed) holding
// the media files, the entry "testd" (question lines) and the entry "testc"
// (test content), with the container comment. Every writer and reader of
// these texts goes through this one module.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/core_texts.h"
#include "platform/sys/status.h"
#include "platform/text/strings.h"
#include "core/testfiles/container.h"
#include "core/testfiles/section.h"

namespace velmora::testfiles {

// The two programs that build and read working test files differ in a few
// points of the format (creator string, blanks in section names, hint block).
enum class Edition { v61, v51 };

// Failure codes of writeWorkingTest besides the container's (ArhCode) and
// bzip2's own.
enum class TestFileCode : int {
  BadText = -105,      // a text the format cannot carry
  MarkerClash = -106,  // no compressed form survives escaping
  TooLarge = -107,     // the entries exceed the caps below
};
sys::Status testFileStatus(TestFileCode code);

// What the two compressed entries of one test may unpack to: each of them,
// and both together. A test of 2,000 questions with a picture, six variants
// and a hint each unpacks to about 5 MB of content and 0.1 MB of question
// lines; the caps leave room for pages twelve times as heavy and keep a
// small file from taking gigabytes of memory.
inline constexpr std::size_t kTestEntryCap = std::size_t{64} << 20;
inline constexpr std::size_t kTestEntriesCap = std::size_t{80} << 20;
// Largest working test file taken in, media included.
inline constexpr std::uint64_t kMaxTestFileSize = std::uint64_t{512} << 20;

inline constexpr std::string_view kQuestionsEntry = "testd";
inline constexpr std::string_view kContentEntry = "testc";

// Marker texts standing for the bytes 0x1A and 0x00 in an entry.
struct EntryMarkers {
  std::string_view first;   // for 0x1A
  std::string_view second;  // for 0x00
};
inline constexpr EntryMarkers kQuestionsMarkers{"%DATA", "%RND0"};
inline constexpr EntryMarkers kContentMarkers{"%QUE0", "%TEST"};

// ---- Container comment: title ":" creator "!!" descriptors, each + "*" ----

struct TestComment {
  std::string title;
  std::string creator;
  std::vector<testfiles::Section> sections;
  friend bool operator==(const TestComment&, const TestComment&) = default;
};

// Application name "=" version "=" format identifier, and for edition 6.1
// "=" the project file's date as dd.mm.yyyy.
std::string makeCreator(Edition edition, const text::Date& projectDate = {});
// The version field of a creator string (its second "="-separated field).
std::string creatorVersion(std::string_view creator);
// Whether a creator string names edition 5.1: its second field, the fields
// cut at each single "=", is "5.1".
bool madeByEdition51(std::string_view creator);

// nullopt when the title is empty or holds ":" or "!", or a section name is
// empty or holds ":", "*" or "!" (readers could not split them back).
// Edition 6.1 removes every blank from the section list.
std::optional<std::string> formatComment(const TestComment& comment, Edition edition);
// Splits at runs of "!", then ":" and "*"; edition 6.1 drops the blanks of
// the section list first. nullopt for a comment of another shape.
std::optional<TestComment> parseComment(std::string_view comment, Edition edition);

// ---- Question lines ----

struct QuestionLine {
  int number = 0;    // position in the project, from 1
  int section = 0;
  int ordinal = 0;   // position within its section, from 1
  std::string points = "0";  // as written in the key ("5", "2.5")
  char type = ' ';   // S N D R I P V Z, or a blank for a choice
  std::string answer;
  std::string sound;  // file name or ""
  std::string plan;   // file name or ""
  friend bool operator==(const QuestionLine&, const QuestionLine&) = default;
};

// The line with its CR LF; nullopt when a field would be empty where it must
// not be, or holds "|", CR or LF, or the type letter is unknown.
std::optional<std::string> formatQuestionLine(const QuestionLine& q);
std::optional<QuestionLine> parseQuestionLine(std::string_view line);
// All lines of "testd" (split at CR LF; empty lines are skipped).
std::optional<std::vector<QuestionLine>> parseQuestionLines(std::string_view text);

// The reading rule every reader shares, strict or lenient: "testd" is split
// at CR LF only (quotes in an answer never join two lines), empty lines are
// skipped, and a line's fields are separated by runs of "|".
std::vector<std::string> questionLineTexts(std::string_view testd);
std::vector<std::string> questionLineFields(std::string_view line);
// A media file name a question line can carry: a plain entry name without
// "|" or quotes.
bool isPlainFileName(std::string_view name);

// A question line as a run takes it, leniently: a missing field reads as
// empty, a number that does not parse or does not fit an int as 0, and a sound or plan name that is
// no plain file name (a folder or drive part) as none.
struct LoadedQuestionLine {
  int number = 0;
  int section = 0;
  int ordinal = 0;
  int points = 0;
  std::string type;   // the letter, or a blank for a choice
  std::string key;    // A_TRUE
  std::string sound;  // F_WAVE, a blank for none
  std::string plan;   // F_PLAN, a blank for none
};
// The question lines of "testd" as a run takes them: cut at CR LF only (an
// answer holding a quote or an apostrophe never joins two lines), one per
// non-empty piece.
std::vector<LoadedQuestionLine> readQuestionLinesLenient(std::string_view testd);

// ---- Test content ----

struct QuestionPage {
  int number = 0;
  std::string html;
  friend bool operator==(const QuestionPage&, const QuestionPage&) = default;
};

struct TestContent {
  std::string style;  // the style block, ending "</style></head>" CR LF
  std::string description;
  std::vector<QuestionPage> questions;  // in question-line order
  std::string rule;   // the grading rule
  friend bool operator==(const TestContent&, const TestContent&) = default;
};

// Edition 6.1's style block.
std::string_view styleBlock();
// The hidden block that takes the place of a question's hint. hintWord is
// its title from the interface texts; empty for the built-in "Подсказка".
std::string hintBlock(Edition edition, std::string_view hintHtml, std::string_view hintWord = {});

// Lenient readers of the test content as a run shows it; each gives "" for
// what it does not find.
// The text between the first two occurrences of `marker`.
std::string textBetweenMarkers(std::string_view s, std::string_view marker);
// The grading rule's text: between the first two "[RESULT]" markers, with
// "&nbsp;" as a blank, line ends and tags removed, trimmed.
std::string gradingRuleText(std::string_view content);
// The style block: the content before its first "[DESCR]".
std::string contentStyle(std::string_view content);
// The description page's HTML between the first two "[DESCR]" markers, trimmed.
std::string descriptionHtml(std::string_view content);
// The content from the first "[DESCR]" on; the second form cuts a content
// no longer needed in place instead of copying the megabytes after it.
std::string contentFromDescription(std::string_view content);
std::string contentFromDescription(std::string&& content);
// A question's HTML between its two "[QUE" n "]" markers, trimmed.
std::string questionHtml(std::string_view content, int number);

// nullopt when a piece holds a marker text of the content.
std::optional<std::string> formatTestContent(const TestContent& content);
// Questions are taken for the given numbers; nullopt when a marker pair is missing.
std::optional<TestContent> parseTestContent(std::string_view text, const std::vector<int>& numbers);

// ---- The two compressed entries ----

using Compressor = std::function<int(std::string_view, std::string&)>;

// Compresses and escapes `plain`. When the escaped stream would not unescape
// back to itself, CR LF is added to the plain text and it is compressed again
// (a bounded number of times).
sys::Status packEntry(std::string plain, EntryMarkers markers, std::string& out,
                      const Compressor& compress = {});
// Unescapes and decompresses; nullopt when the stream is damaged or would
// give more than `cap` bytes (then *tooLarge is set).
std::optional<std::string> unpackEntry(std::string_view stored, EntryMarkers markers,
                                       std::size_t cap = kTestEntryCap, bool* tooLarge = nullptr);

// "testd" and "testc" of a working test file, unpacked within the caps.
struct TestEntries {
  std::string questions;  // the question lines
  std::string content;    // the test content
};
enum class EntriesStatus {
  Ok,
  Missing,   // no container, or an entry is missing
  Damaged,   // an entry does not decompress
  TooLarge,  // an entry, or both together, unpack to more than the caps
};
EntriesStatus readTestEntries(const std::string& path, TestEntries& out);
EntriesStatus readTestEntries(const ContainerReader& reader, TestEntries& out);
// The media entries of a working test: every entry but the ones found for
// "testd" and "testc" (an exact name first, then one beginning with it).
std::vector<std::string> mediaEntryNames(const ContainerReader& reader);
// Shown when a test is refused for its size.
std::string testTooLargeMessage(const frame::CoreTexts& texts);

// ---- Whole working test files ----

struct WorkingTest {
  TestComment comment;
  // Writing: paths of the media files, in entry order. Reading: entry names.
  std::vector<std::string> media;
  // Writing only: the entry name of each media file when it is not the
  // file's own name (the name the pages reference); "" or missing = its own.
  std::vector<std::string> mediaNames;
  std::vector<QuestionLine> questions;
  TestContent content;
  friend bool operator==(const WorkingTest&, const WorkingTest&) = default;
};

// Success or a failure status; an existing file is replaced only by a
// complete one.
sys::Status writeWorkingTest(const std::string& path, const WorkingTest& test,
                             Edition edition);
// nullopt when the file is missing or damaged.
std::optional<WorkingTest> readWorkingTest(const std::string& path, Edition edition);
// Extracts every entry but "testd" and "testc" into `folder`; ArhCode::Damaged
// when the file can't be opened as a container.
sys::Status extractMedia(const std::string& path, const std::string& folder);
// The same from a container already open; entries whose names carry a folder
// or drive part are left out when `skipUnplain`, else they end the extraction.
sys::Status extractMedia(const ContainerReader& reader, const std::string& folder,
                         bool skipUnplain = false);

}  // namespace velmora::testfiles
