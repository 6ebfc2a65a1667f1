// The pages the editor shows: the welcome page, the read-only preview of a
// project text and the editable page that holds the project text itself.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmora::edition61 {

// The editor's page at open ("about: " followed by the page).
std::string_view welcomePage();

// The empty preview page: the style block with the preview's hint rule and
// an empty body "edt"; the body text comes from previewBody.
std::string previewPage(std::string_view style);
// The empty editable page: body "edt" editable, without a context menu and
// taking no dropped objects.
std::string_view editPage();

// The name of the temporary page written into the project folder.
inline constexpr std::string_view kTemporaryPage = "st.htm";

// The most questions a preview shows.
inline constexpr long kPreviewQuestions = 2000;

struct PreviewBody {
  std::string html;
  // Questions (from 1) without an answer key: each gets its message box.
  std::vector<long> withoutKey;
};

// The body of the preview: the description, then every question up to the
// first empty one, each with its number, its hint as a hidden block behind
// the hint button (`hintButton` with "OBV" standing for the block's id), its
// answer key and media tags taken out and, for a Z question, one drawn set
// of values put in.
PreviewBody previewBody(std::string_view projectText, std::string_view hintButton);

// "Отсутствует [DETAIL]": the message for a question without answer key.
std::string_view missingKeyMessage();

// A Z question with one drawn value set put in. The key's answer part is
// "Z" + answers before "=" (split at ",") + value sets after it (split at
// "*"); a key without "=" or with fewer value sets than answers leaves the
// question as it is.
std::string fillValues(std::string_view question, std::string_view answer);

}  // namespace velmora::edition61
