/*
 * Fills the session from a test's unpacked content. The grading rule becomes the grades and mode.
 * The page head is the given HTML head, the content's style block and the body start of the
 * edition's frame for this creator.
 */
#include "core/testing/test_content.h"

#include "core/testing/grading.h"

#include <utility>

namespace velmora::testing {

std::string applyTestContent(TestingSession& s, std::string content, std::string_view creator,
                             std::string_view htmlHead, std::string_view htmlBody,
                             const TestingEdition& edition) {
  GradingRule rule = parseGradingRule(testfiles::gradingRuleText(content));
  s.grades = rule.entries;
  s.gradingMode = rule.mode;
  const PageFrame frame = pageFrame(edition, creator, htmlBody);
  s.pageHead = std::string(htmlHead) + testfiles::contentStyle(content) + frame.bodyStart;
  s.preformatted = frame.preformatted;
  s.foreignTest = frame.foreign;
  // The description is read before `content` is moved into testContent, which leaves `content`
  // unspecified.
  std::string description = testfiles::descriptionHtml(content);
  s.testContent = testfiles::contentFromDescription(std::move(content));
  return description;
}

}  // namespace velmora::testing
