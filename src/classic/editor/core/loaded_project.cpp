/*
 * Builds what the classic editor window shows for a project from the file's bytes. The text is
 * tag-repaired first, and every later read uses that repaired text. The head, title, grading rule,
 * sections and questions are cut out of it, and only the description is converted to HTML. A
 * question is converted on its own only when it is previewed. Each piece passed to the RTF readers
 * is wrapped in the project's head and a closing brace, so it reads as a complete document.
 */
#include "classic/editor/core/loaded_project.h"

#include "classic/testfiles/rtf_project.h"
#include "classic/testfiles/rtf_to_html.h"
#include "frame/core/html_blocks.h"
#include "platform/text/strings.h"
#include "testfiles/core/project_text.h"

namespace velmora::classic::editor {

namespace {

constexpr std::string_view kQue = "[QUE]";

// Questions 1, 2 ... of the text, as EXTRQUERTF gives them one by one,
// found in one walk over the text; the walk stops at the first empty
// question, at an unpaired "[QUE]" or after `most` questions.
std::vector<std::string> questionTexts(std::string_view text, int most) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (static_cast<int>(out.size()) < most) {
    const std::size_t open = text.find(kQue, from);
    if (open == std::string_view::npos) break;
    const std::size_t start = open + kQue.size();
    const std::size_t close = text.find(kQue, start);
    if (close == std::string_view::npos) break;
    std::string question = text::trim(text.substr(start, close - start));
    // A question that trims to nothing ends the walk, so any questions after it are never read.
    if (question.empty()) break;
    out.push_back(std::move(question));
    // The next search starts past the closing "[QUE]", so a closing marker is never taken as the
    // next opening. For "[QUE]a[QUE][QUE]b[QUE]" the walk gives "a" and then "b".
    from = close + kQue.size();
  }
  return out;
}

std::string hintWord(const InterfaceTexts& texts) {
  // With the built-in texts the hint word is left empty; otherwise it is entry 10 of the Nouns
  // table.
  return texts.builtIn ? std::string() : texts.at(TextTable::Nouns, 10);
}

}  // namespace

int LoadedProject::sectionTotal() const {
  int total = 0;
  for (const SectionRow& row : sections) total += row.section.total;
  return total;
}

std::string LoadedProject::gradingLabel(const InterfaceTexts& texts) const {
  std::string label = texts.at(TextTable::Generator, 13);
  if (grading.empty()) return label;
  // Only the first piece, the mode, decides the suffix: "BALL" picks Nouns entry 17 and any other
  // mode entry 18.
  const bool points = grading.front() == "BALL";
  return label + " (" + texts.at(TextTable::Nouns, points ? 17 : 18) + ")";
}

std::string LoadedProject::gradingEntries() const {
  std::string out;
  // Starting at 1 skips the mode. Entries are joined by CRLF with none at the end, so a rule with
  // only a mode gives "".
  for (std::size_t i = 1; i < grading.size(); ++i) {
    if (i > 1) out += "\r\n";
    out += grading[i];
  }
  return out;
}

LoadedProject loadEditorProject(const std::string& projectFile, const InterfaceTexts& texts) {
  std::string bytes;
  // The outcome of the read is not checked; whatever `bytes` holds afterwards is loaded.
  READFROMSTREAM(projectFile, bytes);
  return editorProjectFromBytes(projectFile, bytes, texts);
}

LoadedProject editorProjectFromBytes(const std::string& projectFile, std::string_view bytes,
                                     const InterfaceTexts& texts) {
  LoadedProject p;
  p.projectFile = projectFile;
  p.text = CLEARTAG(bytes, ATAGTEST(), texts.charsetRtf);
  p.head = documentHead(p.text);
  p.mediaFolder = mediaFolderOf(projectFile);

  p.title = EXTRTAGRTF("HEADER", p.text, kRtfPlain);
  std::string rule = EXTRTAGRTF("RESULT", p.text, kRtfPlain);
  const std::string description = EXTRTAGRTF("DESCR", p.text, kRtfAsIs);
  p.sections = SECTIONTOARRAY(p.text, texts.at(TextTable::Nouns, 16));
  // Line breaks are removed before splitting at ":", so a rule wrapped over several lines splits
  // the same way.
  if (!rule.empty()) p.grading = text::splitQuoted(text::replaceAll(rule, "\r\n", ""), ":");

  for (std::string& question : questionTexts(p.text, kMostQuestions)) {
    QuestionRow row;
    // The number is the row's position plus one, so the rows are numbered 1 to questionCount in
    // order.
    row.number = static_cast<int>(p.questions.size()) + 1;
    // The question is wrapped in the head and a closing brace so the tag reader sees a whole
    // document. Points and section are then taken as tokens 2 and 3 of the detail.
    row.detail = EXTRTAGRTF("DETAIL", p.head + question + "}", kRtfPlain);
    row.points = text::toNumber(text::tokenAt(row.detail, 2, ":"));
    row.section = text::toNumber(text::tokenAt(row.detail, 3, ":"));
    // The stored RTF ends in " \par", and previewQuestion adds " }" to close the group.
    row.rtf = std::move(question) + " \\par";
    p.questions.push_back(std::move(row));
  }
  p.questionCount = static_cast<int>(p.questions.size());

  std::vector<std::string> styles;
  // Pictures named by the description are collected into the project; a preview collects its own
  // into a local list, which is discarded.
  PictureRefs refs{p.mediaFolder, &p.pictures, {}};
  HtmlConversion conversion{&styles, hintWord(texts), &refs};
  p.descriptionHtml = RTFTOHTML(p.head + description + " \\par}", conversion);
  p.styleBlock = CREATEHTMLSTYLE(styles);
  return p;
}

std::string descriptionPage(const LoadedProject& project) {
  return std::string(frame::CHTMLHEAD) + project.styleBlock + std::string(frame::CHTMLBODY) +
         project.descriptionHtml + std::string(frame::CHTMLEND);
}

QuestionPreview previewQuestion(const LoadedProject& project, const QuestionRow& row, const InterfaceTexts& texts) {
  std::vector<std::string> styles, pictures;
  PictureRefs refs{project.mediaFolder, &pictures, {}};
  HtmlConversion conversion{&styles, hintWord(texts), &refs};
  const std::string html = RTFTOHTML(project.head + row.rtf + " }", conversion);
  QuestionPreview out;
  out.sound = EXTRTAGHTML("[WAVE]", html, testfiles::kPlainText);
  out.plan = EXTRTAGHTML("[PLAN]", html, testfiles::kPlainText);
  const std::string body = testfiles::DELTAGQUE(html);
  out.page = std::string(frame::CHTMLHEAD) + CREATEHTMLSTYLE(styles) + std::string(frame::CHTMLBODY) + body;
  // The hint button is added only when the converted body contains "divhint".
  if (body.find("divhint") != std::string::npos) out.page += "\r\n" + frame::hintButtonHtml();
  out.page += std::string(frame::CHTMLEND);
  return out;
}

}  // namespace velmora::classic::editor
