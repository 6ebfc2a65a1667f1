/*
 * Applies a test's content to the session: its grading rule and mode, the page head with the
 * content's style, preformatted pages for tests made by edition 5.1, and the test text. It returns
 * the description's HTML.
 */
#include "testing/core/test_content.h"

#include "testing/core/grading.h"

namespace velmora::testing {

std::string applyTestContent(TestingSession& s, std::string_view content, std::string_view creator,
                             std::string_view htmlHead, std::string_view htmlBody) {
  GradingRule rule = parseGradingRule(testfiles::gradingRuleText(content));
  s.ARESULT = rule.entries;
  s.CPROCBALL = rule.mode;
  s.CZAGHTML = std::string(htmlHead) + testfiles::contentStyle(content) + std::string(htmlBody);
  s.LPRE = testfiles::madeByEdition51(creator);
  // Pages of such tests carry a <PRE> block opened at the end of the head.
  if (s.LPRE) s.CZAGHTML += "<PRE>";
  s.TEXTTEST = testfiles::contentFromDescription(content);
  return testfiles::descriptionHtml(content);
}

}  // namespace velmora::testing
