// What a run takes from a working test once its two entries are unpacked.
// The reading itself is the working test file's one module
// (testfiles/core/test_format.h); this file fills the session from it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/testfiles/test_format.h"
#include "core/testing/edition.h"
#include "core/testing/session.h"

namespace velmora::testing {

using testfiles::gradingRuleText;
using testfiles::questionHtml;

// Fills the session from the test content: ARESULT and CPROCBALL from the
// grading rule, CZAGHTML from the page head blocks and the style block
// framed by the edition's page rule for the creator (LPRE, LEXETEST),
// TEXTTEST, which takes over `content`. Gives the description HTML.
std::string applyTestContent(TestingSession& s, std::string content, std::string_view creator,
                             std::string_view htmlHead, std::string_view htmlBody,
                             const TestingEdition& edition);

}  // namespace velmora::testing
