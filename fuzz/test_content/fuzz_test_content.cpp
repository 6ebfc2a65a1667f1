// The readers of comments, question lines, test content and packed entries
// on arbitrary bytes: no fault, and whatever they accept that the writers
// can carry reads back the same after writing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/testfiles/test_format.h"

using namespace velmora::testfiles;

namespace {
void check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  for (Edition e : {Edition::v61, Edition::v51}) {
    if (auto c = parseComment(text, e))
      if (auto again = formatComment(*c, e)) check(parseComment(*again, e) == c);
  }

  if (auto lines = parseQuestionLines(text)) {
    std::vector<int> numbers;
    for (const QuestionLine& q : *lines) {
      numbers.push_back(q.number);
      if (auto again = formatQuestionLine(q)) check(parseQuestionLine(again->substr(0, again->size() - 2)) == q);
    }
    parseTestContent(text, numbers);
  }

  std::vector<int> numbers;
  for (int n = 1; n <= (size > 0 ? data[0] % 12 : 0); ++n) numbers.push_back(n);
  if (auto content = parseTestContent(text, numbers))
    if (auto again = formatTestContent(*content)) check(parseTestContent(*again, numbers) == content);

  // The lenient readers a run uses take anything; a sound or plan they keep
  // is a plain name or a blank.
  for (const LoadedQuestionLine& q : readQuestionLinesLenient(text)) {
    check(q.sound == " " || isPlainEntryName(velmora::text::trim(q.sound)));
    check(q.plan == " " || isPlainEntryName(velmora::text::trim(q.plan)));
  }
  gradingRuleText(text);
  descriptionHtml(text);
  contentStyle(text);
  contentFromDescription(text);
  questionHtml(text, size > 0 ? data[0] % 12 : 0);
  madeByEdition51(text);

  unpackEntry(text, kQuestionsMarkers);
  unpackEntry(text, kContentMarkers);
  return 0;
}
