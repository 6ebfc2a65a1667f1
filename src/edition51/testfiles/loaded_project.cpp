/*
 * Loads a classic project from its RTF bytes into a LoadedProject, and later compares the file on
 * disk with what was loaded. loadProject reads the file and passes the bytes to projectFromBytes.
 * That function repairs the tags, reads the head once, and takes the title, grading rule, sections
 * and questions from the plain text after the head. The raw bytes are kept beside the repaired
 * text, so projectOnDisk can tell a file written back in repaired form from one that changed some
 * other way.
 */
#include "edition51/testfiles/loaded_project.h"

#include "edition51/testfiles/rtf_project.h"
#include "platform/text/strings.h"
#include "core/testfiles/project_text.h"

namespace velmora::edition51 {

namespace {

// Questions 1, 2 ... of the text, each the trimmed text between the
// (2n-1)-th and the 2n-th "[QUE]", found in one walk over the text; the
// walk stops at the first empty question, at an unpaired "[QUE]" or after
// `most` questions.
std::vector<std::string> questionTexts(std::string_view text, int most) {
  const std::string_view tag = testfiles::TAG_QUE;
  std::vector<std::string> out;
  std::size_t from = 0;
  while (static_cast<int>(out.size()) < most) {
    const std::size_t open = text.find(tag, from);
    if (open == std::string_view::npos) break;
    const std::size_t start = open + tag.size();
    const std::size_t close = text.find(tag, start);
    if (close == std::string_view::npos) break;
    std::string question = text::trim(text.substr(start, close - start));
    if (question.empty()) break;
    out.push_back(std::move(question));
    // The next search starts after the closing tag, so that tag never opens another question; for
    // "[QUE] a [QUE] b [QUE]" the walk gives "a" and then stops at the unpaired third tag.
    from = close + tag.size();
  }
  return out;
}

}  // namespace

int LoadedProject::sectionTotal() const {
  int total = 0;
  for (const testfiles::CountedSection& row : sections) total += row.total;
  return total;
}

LoadedProject loadProject(const std::string& projectFile, const InterfaceTexts& texts) {
  std::string bytes;
  readFileText(projectFile, bytes);
  LoadedProject p = projectFromBytes(projectFile, bytes, texts);
  // The bytes are moved in only after projectFromBytes returns, because that call reads them
  // through a view.
  p.fileBytes = std::move(bytes);
  return p;
}

ProjectOnDisk projectOnDisk(const LoadedProject& project) {
  std::string now;
  readFileText(project.projectFile, now);
  // This is checked first, so a file whose repair changed nothing equals both texts and counts as
  // Repaired, not AsLoaded.
  if (now == project.text) return ProjectOnDisk::Repaired;
  return now == project.fileBytes ? ProjectOnDisk::AsLoaded : ProjectOnDisk::Changed;
}

bool changedOnDisk(const LoadedProject& project) { return projectOnDisk(project) == ProjectOnDisk::Changed; }

LoadedProject projectFromBytes(const std::string& projectFile, std::string_view bytes, const InterfaceTexts& texts) {
  LoadedProject p;
  p.projectFile = projectFile;
  p.text = repairRtfTags(bytes, ATAGTEST(), texts.charsetRtf);
  p.head = documentHead(p.text);
  p.headRead = ProjectHead(p.head);
  p.mediaFolder = mediaFolderOf(projectFile);

  // The plain text of the whole project, read on from the head read once.
  const std::string plain = p.headRead.plainText(std::string_view(p.text).substr(p.head.size()));
  const auto plainBetween = [&plain](std::string_view tag) {
    return testfiles::textBetweenTags(tag, plain, testfiles::kKeepMarkup);
  };
  p.title = plainBetween("[HEADER]");
  const std::string rule = plainBetween("[RESULT]");
  if (!rule.empty()) p.grading = text::splitQuoted(text::replaceAll(rule, "\r\n", ""), ":");
  p.sections = sectionRowsOfBlock(plainBetween("[SECTION]"), texts.at(NounText::Section));

  for (std::string& question : questionTexts(p.text, kMostQuestions)) {
    QuestionRow row;
    row.number = static_cast<int>(p.questions.size()) + 1;
    row.detail = testfiles::textBetweenTags("[DETAIL]", p.headRead.plainText(question + "}"), testfiles::kKeepMarkup);
    row.points = text::toNumber(text::tokenAt(row.detail, 2, ":"));
    // The ":" fields are counted from 1, so a detail of "B:2:3" gives 2 points and section 3.
    row.section = text::toNumber(text::tokenAt(row.detail, 3, ":"));
    row.rtf = std::move(question) + " \\par";
    p.questions.push_back(std::move(row));
  }
  p.questionCount = static_cast<int>(p.questions.size());
  return p;
}

}  // namespace velmora::edition51
