/*
 * Builds the editor's pages: the fixed welcome and editable pages, and the preview page whose
 * style gets the preview's hint rule. previewBody walks the project text question by question,
 * filling Z questions with drawn values, turning each hint into a hidden block opened by the hint
 * button, and removing media blocks; fillValues and withHint serve it.
 */
#include "edition61/editor/preview.h"

#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/testfiles/project_text.h"
#include "core/questions/variants.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;
namespace tf = velmora::testfiles;

namespace {

// Stands in for the style's STYLEHINT so that preview hint blocks start hidden.
constexpr std::string_view kPreviewHintRule =
    ".divh  { display: none; position: relative; border: 0px solid lightpink ; background: "
    "antiquewhite; padding: 0px; width: 600; } ";

// Clicking the hint's cell hides its block again by id.
std::string hintBlock(const std::string& id, std::string_view hint) {
  return "<div class=\"divh\" id=\"" + id +
         "\"><table border=1 width=\"100%\" cellpadding=\"10\" cellspacing=1><tr><td "
         "onclick=document.getElementById(\"" +
         id + "\").style.display=\"none\"; > " +
         std::string("<u><b><font color=\"red\" size=1>Подсказка</font></b></u>"_w) + std::string(hint) +
         " </td></tr></table></div>";
}

// The hint of the question's "[HINT]" pair as a hidden block with its button
// after the question. Only the hint inside its pair is replaced, so the same
// words elsewhere in the question stay as they are.
std::string withHint(std::string q, long n, std::string_view hintButton) {
  std::string hint = tf::textBetweenTags(tf::TAG_HINT, q, tf::kKeepMarkup);
  if (hint.empty()) return q;
  std::string id = "obv" + std::to_string(n);
  std::size_t open = q.find(tf::TAG_HINT);
  // The hint is searched only after the opening "[HINT]"; if it is not found there the question
  // stays as it is.
  std::size_t at = q.find(hint, open + tf::TAG_HINT.size());
  if (at == std::string::npos) return q;
  q.replace(at, hint.size(), hintBlock(id, hint));
  // For question 3 the id is "obv3", and every "OBV" in the button text becomes "obv3".
  return q + text::replaceAll(hintButton, "OBV", id);
}

}  // namespace

std::string_view welcomePage() {
  static const std::string page = std::string(
      "about: <body oncontextmenu=\"return false\">  <CENTER><BR><BR><BR>Добро пожаловать! </CENTER></body>"_w);
  return page;
}

std::string previewPage(std::string_view style) {
  return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n" +
         text::replaceAll(style, tf::STYLEHINT, kPreviewHintRule) +
         "\r\n<body id=\"edt\" oncontextmenu=\"return false\"></body></html>";
}

std::string_view editPage() {
  return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></HEAD>\r\n"
         "<body id=\"edt\" contenteditable=\"true\" oncontextmenu=\"return false\" ondrop=\"return false\">"
         "</body></html>";
}

std::string_view missingKeyMessage() {
  static const std::string m(std::string("Отсутствует [DETAIL]"_w));
  return m;
}

std::string fillValues(std::string_view question, std::string_view answer) {
  // Drops the key's leading letter; an empty answer is trimmed as it is.
  std::string rest = text::trim(answer.substr(answer.empty() ? 0 : 1));
  std::vector<std::string> halves = text::splitQuoted(rest, "=");
  if (halves.size() < 2) return std::string(question);
  std::size_t answers = text::splitQuoted(text::trim(halves[0]), ",").size();
  std::size_t sets = text::splitQuoted(text::trim(halves[1]), "*").size();
  // A key with two answers but only one value set returns the question unchanged.
  if (sets < answers) return std::string(question);
  // The same draw and the same replacement as a running test makes, so "Z1"
  // never takes the front of "Z10".
  questions::ValuesDraw d = questions::drawValues(rest);
  return questions::substituteValues(question, d.values);
}

PreviewBody previewBody(std::string_view projectText, std::string_view hintButton) {
  PreviewBody body;
  body.html = std::string("</FONT><FONT color=blue size=3 ><u> Описание теста</u> </FONT>"_w) +
              tf::textBetweenTags(tf::TAG_DESCR, projectText, tf::kKeepMarkup) + "<BR><HR>";
  // Stops at the first empty question body or after kPreviewQuestions questions.
  for (long n = 1; n <= kPreviewQuestions; ++n) {
    std::string q = tf::questionBody(projectText, n);
    if (q.empty()) break;
    std::string key = tf::textBetweenTags(tf::TAG_DETAIL, q, tf::kPlainText);
    // A question without a key is still shown; only its number is recorded.
    if (key.empty()) body.withoutKey.push_back(n);
    // Only the first ":" field is the answer, and its leading letter picks the Z case.
    std::string answer = text::trim(text::splitPlain(key, ":")[0]);
    if (!answer.empty() && answer[0] == 'Z') q = fillValues(q, answer);
    q = withHint(std::move(q), n, hintButton);
    // withHint has to run before the leftover "[HINT]" tags are removed, since it finds the hint
    // through them.
    q = text::replaceAll(text::trim(tf::withoutMediaBlocks(q)), tf::TAG_HINT, "");
    body.html += std::string(" </FONT><FONT color=blue size=3 ><u> Вопрос № "_w) + std::to_string(n) + "</u> </FONT>" + q +
                 "<HR>";
  }
  return body;
}

}  // namespace velmora::edition61
