#include "core/testing/test_content.h"

#include "core/testing/grading.h"

namespace velmora::testing {

std::string applyTestContent(TestingSession& s, std::string_view content, std::string_view creator,
                             std::string_view htmlHead, std::string_view htmlBody,
                             const TestingEdition& edition) {
  GradingRule rule = parseGradingRule(testfiles::gradingRuleText(content));
  s.grades = rule.entries;
  s.gradingMode = rule.mode;
  const PageFrame frame = pageFrame(edition, creator, htmlBody);
  s.pageHead = std::string(htmlHead) + testfiles::contentStyle(content) + frame.bodyStart;
  s.preformatted = frame.preformatted;
  s.foreignTest = frame.foreign;
  s.testContent = testfiles::contentFromDescription(content);
  return testfiles::descriptionHtml(content);
}

}  // namespace velmora::testing
