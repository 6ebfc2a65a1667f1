#include "testing/core/test_content.h"

#include "platform/text/strings.h"
#include "testfiles/core/container.h"
#include "testfiles/core/test_format.h"
#include "testing/core/grading.h"

namespace velmora::testing {

std::vector<QuestionLine> parseQuestionLines(std::string_view testd) {
  std::vector<QuestionLine> out;
  for (const auto& line : testfiles::questionLineTexts(testd)) {
    auto f = testfiles::questionLineFields(line);
    auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    auto number = [&](std::size_t i) { return static_cast<int>(text::toNumber(field(i))); };
    QuestionLine q;
    q.number = number(0);
    q.section = number(1);
    q.ordinal = number(2);
    q.points = number(3);
    q.type = field(4);
    q.key = field(5);
    q.sound = testfiles::isPlainEntryName(text::trim(field(6))) ? field(6) : " ";
    q.plan = testfiles::isPlainEntryName(text::trim(field(7))) ? field(7) : " ";
    out.push_back(std::move(q));
  }
  return out;
}

std::string betweenMarkers(std::string_view s, std::string_view marker) {
  std::size_t a = s.find(marker);
  if (a == std::string_view::npos) return "";
  a += marker.size();
  std::size_t b = s.find(marker, a);
  if (b == std::string_view::npos) return "";
  return std::string(s.substr(a, b - a));
}

std::string gradingRuleText(std::string_view content) {
  std::string r = text::replaceAll(betweenMarkers(content, "[RESULT]"), "&nbsp;", " ");
  r = text::replaceAll(r, "\r\n", "");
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

std::string styleBlock(std::string_view content) {
  std::size_t p = content.find("[DESCR]");
  return std::string(content.substr(0, p == std::string_view::npos ? content.size() : p));
}

std::string descriptionHtml(std::string_view content) {
  return text::trim(betweenMarkers(content, "[DESCR]"));
}

std::string contentFromDescription(std::string_view content) {
  std::size_t p = content.find("[DESCR]");
  return p == std::string_view::npos ? std::string() : std::string(content.substr(p));
}

std::string questionHtml(std::string_view textTest, int number) {
  return text::trim(betweenMarkers(textTest, "[QUE" + std::to_string(number) + "]"));
}

bool madeByClassicEdition(std::string_view creator) {
  auto fields = text::splitPlain(creator, "=");
  return fields.size() > 1 && fields[1] == "5.1";
}

std::string applyTestContent(TestingSession& s, std::string_view content, std::string_view creator,
                             std::string_view htmlHead, std::string_view htmlBody) {
  GradingRule rule = parseGradingRule(gradingRuleText(content));
  s.ARESULT = rule.entries;
  s.CPROCBALL = rule.mode;
  s.CZAGHTML = std::string(htmlHead) + styleBlock(content) + std::string(htmlBody);
  s.LPRE = madeByClassicEdition(creator);
  if (s.LPRE) s.CZAGHTML += "<PRE>";
  s.TEXTTEST = contentFromDescription(content);
  return descriptionHtml(content);
}

}  // namespace velmora::testing
