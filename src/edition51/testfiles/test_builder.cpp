#include "edition51/testfiles/test_builder.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <optional>

#include "edition51/frame/core_texts.h"
#include "edition51/testfiles/old_project_import.h"
#include "edition51/testfiles/picture_refs.h"
#include "edition51/testfiles/rtf_project.h"
#include "edition51/testfiles/rtf_to_html.h"
#include "core/frame/html_blocks.h"
#include "core/frame/program_identity.h"
#include "core/frame/refusals.h"
#include "platform/sys/shared_file.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/testfiles/builder_checks.h"
#include "core/testfiles/media_folder.h"
#include "core/testfiles/project_text.h"
#include "core/testfiles/test_format.h"

namespace velmora::edition51 {

using namespace text::literals;

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kThisVersion = "5.1";

// Positions of every "[QUE]" of a text: question n lies between the
// (2n-1)-th and the 2n-th, so no question is searched for from the start.
std::vector<std::size_t> queTags(std::string_view text) {
  std::vector<std::size_t> at;
  const std::string_view tag = testfiles::TAG_QUE;
  for (std::size_t p = text.find(tag); p != std::string_view::npos; p = text.find(tag, p + tag.size()))
    at.push_back(p);
  return at;
}

std::string questionAt(std::string_view text, const std::vector<std::size_t>& tags, long n) {
  if (n < 1 || static_cast<std::size_t>(2 * n) > tags.size()) return {};
  const std::size_t start = tags[2 * n - 2] + testfiles::TAG_QUE.size();
  return text::trim(text.substr(start, tags[2 * n - 1] - start));
}

// The conversion reads a document as the rich-edit box shows it and leaves
// out its last line but the first character; a project whose text ends right
// after the last question's closing "[QUE]" would lose that marker and the
// question with it. An empty line before the document's closing brace keeps
// every line of the project, whatever follows its last marker.
std::string withEmptyLastLine(std::string_view rtf) {
  const std::size_t brace = rtf.rfind('}');
  if (brace == std::string_view::npos) return std::string(rtf) + " \\par";
  std::string out(rtf.substr(0, brace));
  out += " \\par ";
  out += rtf.substr(brace);
  return out;
}

std::string digitsOneToNine(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c >= '1' && c <= '9') out += c;
  return out;
}

// The file name of a path with its extension, and without it.
std::string fileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
std::string stemOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

// A file of the media folder by a name given in the project, found without
// regard to case: only a plain name of a regular file, or the link there.
testfiles::MediaFileLookup mediaFile(const testfiles::MediaFolder& media, std::string_view name) {
  if (!sys::isPlainName(name)) return {};
  return testfiles::findMediaFile(media, name);
}

// The media files by the names the project gives, each looked up once: the
// conversion asks for the sizes of the pictures it meets, the build then
// packs them, and a lookup without regard to case lists the folder.
class MediaLookups {
 public:
  explicit MediaLookups(const testfiles::MediaFolder& media) : media_(media) {}
  const testfiles::MediaFileLookup& find(std::string_view name) {
    auto at = found_.find(name);
    if (at == found_.end()) at = found_.emplace(std::string(name), mediaFile(media_, name)).first;
    return at->second;
  }
  sys::PictureSize pictureSize(std::string_view name) { return mediaPictureSize(find(name)); }

 private:
  const testfiles::MediaFolder& media_;
  std::map<std::string, testfiles::MediaFileLookup, std::less<>> found_;
};

struct Clock {
  std::string date, time;
};
Clock now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  return {text::formatDate({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}), buf};
}

// The number before an entry's first "=".
double threshold(std::string_view entry) { return text::toNumber(entry.substr(0, entry.find('='))); }

struct Texts {
  const InterfaceTexts& t;
  const std::string& o(NounText id) const { return t.at(id); }
  const std::string& gen(GeneratorText id) const { return t.at(id); }
  const std::string& msg(GeneratorMsg id) const { return t.at(id); }
};

// The first problem of the project as a whole, or nullopt. Good sections get
// their counters set to 0.
std::optional<std::string> wholeProjectProblem(const LoadedProject& p, std::vector<testfiles::CountedSection>& sections,
                                               const Texts& tx) {
  const std::string title = text::trim(p.title);
  // The working test's comment cuts the title at ":" and "!".
  if (title.empty() || title.find_first_of(":!") != std::string::npos) return tx.msg(GeneratorMsg::FileHeaderError);
  if (sections.empty()) return tx.o(NounText::Missing) + " [SECTION]";
  for (testfiles::CountedSection& row : sections) {
    const std::string& name = row.name;
    // The comment's section list cuts names at "*" and "!": such a name is
    // shown like a section line in error.
    if (name.find("Error") != std::string::npos || name.find_first_of("*!") != std::string::npos) return name;
    if (row.pick > row.total) return name + "\r\n" + tx.gen(GeneratorText::Choose) + ">" + tx.gen(GeneratorText::Total);
    row.found = 0;
  }
  for (std::size_t i = 1; i < p.grading.size(); ++i)
    if (threshold(p.grading[i]) == 0) return tx.o(NounText::Missing) + " [RESULT]";
  return std::nullopt;
}

struct Build {
  const LoadedProject& p;
  MediaLookups& media;
  const Texts& tx;
  std::string log;
  bool allGood = true;
  testfiles::WorkingTest test;

  void problem(std::string_view message) {
    log += kLogErrorMark;
    log += text::htmlEscape(message);
    allGood = false;
  }
  void addMedia(const std::string& path, const std::string& entryName) {
    for (const std::string& n : test.mediaNames)
      if (n == entryName) return;
    test.media.push_back(path);
    test.mediaNames.push_back(entryName);
  }
  // A sound or plan file of a question: in the media folder, its last three
  // characters upper-cased among `extensions`; else logged and dropped.
  void takeMedia(std::string& name, std::string_view extensions) {
    if (name.empty()) return;
    const testfiles::MediaFileLookup& found = media.find(name);
    if (!found.path) {
      problem(found.link.empty() ? tx.msg(GeneratorMsg::FileMissing) + " " + name : testfiles::linkRefusal(found.link));
      name.clear();
      return;
    }
    const std::string* path = &*found.path;
    const std::string last = text::upper(name.size() > 3 ? std::string_view(name).substr(name.size() - 3) : name);
    if (extensions.find(last) == std::string_view::npos) {
      problem(tx.msg(GeneratorMsg::QuestionShape) + " " + name);
      name.clear();
      return;
    }
    addMedia(*path, name);
  }
};

// The question's HTML without its image tags: the words "PLAN" and "WAVE"
// of a picture's name are no sign of a media tag.
std::string withoutImageTags(std::string_view html) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = html.find("<img "); at != std::string_view::npos; at = html.find("<img ", from)) {
    out.append(html, from, at - from);
    const std::size_t end = html.find('>', at);
    from = end == std::string_view::npos ? html.size() : end + 1;
  }
  out.append(html.substr(from));
  return out;
}

bool isTypeLetter(char c) { return std::string_view("SNDRIP").find(c) != std::string_view::npos; }

}  // namespace

std::vector<std::string> keyProblems(std::string_view answer, std::string_view plan, const InterfaceTexts& texts) {
  const Texts tx{texts};
  std::vector<std::string> out;
  const char type = answer.empty() ? ' ' : answer[0];
  const std::string right = answer.empty() ? std::string() : text::trim(answer.substr(1));
  const std::string prefix = std::string(" ") + type + " - ";
  switch (type) {
    case 'S':
      if (right.empty()) out.push_back(prefix + tx.msg(GeneratorMsg::AnswerMismatch));
      break;
    case 'N':
      if (text::toNumber(right) == 0) out.push_back(prefix + tx.msg(GeneratorMsg::AnswerMismatch));
      break;
    case 'D':
      if (!text::parseDate(right)) out.push_back(prefix + tx.msg(GeneratorMsg::AnswerMismatch));
      break;
    case 'R':
    case 'I': {
      const std::string digits = digitsOneToNine(right);
      if (digits.size() > 9) out.push_back(prefix + tx.msg(GeneratorMsg::BadAnswerFormat) + " >9");
      if (digits.empty()) out.push_back(prefix + tx.msg(GeneratorMsg::AnswerMismatch));
      break;
    }
    case 'P': {
      const std::vector<std::string> numbers = text::tokens(right, " ");
      const bool four = numbers.size() == 4 &&
                        std::all_of(numbers.begin(), numbers.end(), [](auto& n) { return text::isNumber(n); });
      if (!four) out.push_back(prefix + tx.msg(GeneratorMsg::AnswerMismatch));
      if (plan.empty()) out.push_back(" P -  " + tx.o(NounText::Missing) + " PLAN");
      break;
    }
    default:  // a choice: V and Z keys are read as malformed choices
      if (answer.find_first_not_of("01") != std::string_view::npos) {
        out.push_back(" " + tx.msg(GeneratorMsg::BadAnswerFormat));
        break;
      }
      if (answer.find('1') == std::string_view::npos) out.push_back(" " + tx.msg(GeneratorMsg::NoRightAnswer));
      if (answer.size() > 9) out.push_back(" " + tx.msg(GeneratorMsg::BadAnswerFormat) + " >9");
  }
  return out;
}

BuildReport buildTestFromProject(const LoadedProject& project, const BuildPlace& place) {
  const Texts tx{place.texts};
  BuildReport report;
  report.sections = project.sections;
  report.pictures = project.pictures;
  const std::string projectFileName = fileNameOf(project.projectFile);
  const std::string name = stemOf(projectFileName);
  report.testFile = place.testsFolder + name + ".vrd";

  // A project whose file changed after it was loaded is built from the
  // file: nothing is built or written back from the older text.
  if (changedOnDisk(project)) {
    report.message = projectChangedMessage(project.projectFile);
    return report;
  }
  // A. The project as a whole; a media folder reached through a link
  // would pack files from elsewhere.
  if (std::optional<std::string> stop = wholeProjectProblem(project, report.sections, tx)) {
    report.message = *stop;
    return report;
  }
  const testfiles::MediaFolder media = testfiles::openMediaFolder(project.mediaFolder);
  if (!media.link.empty()) {
    report.message = testfiles::linkRefusal(media.link);
    return report;
  }
  if (sys::fileExists(report.testFile) && place.confirmReplace && !place.confirmReplace(tx.msg(GeneratorMsg::AlreadyGenerated))) {
    report.outcome = testfiles::BuildOutcome::Cancelled;
    return report;
  }
  std::vector<testfiles::CountedSection>& sections = report.sections;

  // B. The whole project and its description converted with one style list.
  HtmlConversion conversion;
  conversion.styles = &report.styles;
  conversion.hintWord = tx.o(NounText::Hint);
  MediaLookups lookups(media);
  PictureRefs refs{project.mediaFolder, &report.pictures,
                   [&lookups](std::string_view name) { return lookups.pictureSize(name); }};
  conversion.pictures = &refs;
  conversion.progress = &place.progress;
  const std::string html = rtfToHtml(withEmptyLastLine(project.text), conversion);
  const std::string description =
      rtfToHtml(project.headRead, textBetweenBracketTags("DESCR", project.text, kRtfAsIs) + " \\par}", conversion);
  const std::string style = htmlStyleBlock(report.styles);
  const std::string address = pictureAddress(project.mediaFolder);

  // C. The log's head; every text put into the page is escaped.
  const auto esc = [](std::string_view s) { return text::htmlEscape(s); };
  const Clock clock = now();
  Build b{project, lookups, tx, {}, true, {}};
  b.log = std::string(frame::CHTMLHEAD) + "<body><font size=2>" + esc(frame::CNAMEAPP) + " v" +
          std::string(kThisVersion) + "  " + esc(place.webAddress) + "<br>";
  b.log += esc(tx.o(NounText::Topic)) + ": " + esc(text::trim(project.title)) + " " + esc(tx.gen(GeneratorText::ProjectFile)) + ": " +
           esc(projectFileName) + "<br>" + std::string(kCrLf);
  b.log += esc(tx.o(NounText::Date)) + ": " + clock.date + " " + esc(tx.o(NounText::Time)) + ": " + clock.time + "<br></font>" +
           std::string(kCrLf);
  b.log += std::string(60, '-') + " <font size=1>";

  // D. Every question.
  std::map<int, const QuestionRow*> rows;
  for (const QuestionRow& r : project.questions) rows.try_emplace(r.number, &r);
  const std::vector<std::size_t> tags = queTags(html);
  for (int n = 1; n <= project.questionCount; ++n) {
    b.log += "<br>" + std::string(kCrLf) + "    " + esc(tx.o(NounText::Question)) + " N " + std::to_string(n);
    std::string q = questionAt(html, tags, n);
    std::string sound = contentBetweenTags(testfiles::TAG_WAVE, q, testfiles::kPlainText);
    std::string plan = contentBetweenTags(testfiles::TAG_PLAN, q, testfiles::kPlainText);
    const std::string words = withoutImageTags(q);
    if (words.find("PLAN") != std::string::npos && plan.empty()) b.problem(" " + tx.o(NounText::Missing) + " [PLAN]\r\n");
    if (words.find("WAVE") != std::string::npos && sound.empty()) b.problem(" " + tx.o(NounText::Missing) + " [WAVE]\r\n");
    q = testfiles::withoutMediaBlocks(q);

    auto row = rows.find(n);
    const std::string key = row == rows.end() ? std::string() : text::trim(row->second->detail);
    if (key.empty()) {
      b.problem(" " + tx.o(NounText::Missing) + " [DETAIL]\r\n");
      continue;
    }
    const std::size_t colon = key.find(':');
    const std::string answer = text::trim(std::string_view(key).substr(0, colon));
    const std::string rest = colon == std::string::npos ? std::string() : key.substr(colon + 1);
    const double points = text::toNumber(text::tokenAt(rest, 1, ":"));
    const double sectionNumber = text::toNumber(text::tokenAt(rest, 2, ":"));
    if (answer.size() < 2) b.problem(tx.msg(GeneratorMsg::NoAnswerInfo));
    auto section = std::find_if(sections.begin(), sections.end(),
                                [&](const testfiles::CountedSection& s) { return s.number == sectionNumber; });
    if (section == sections.end()) {
      b.problem(tx.o(NounText::Missing) + " " + tx.o(NounText::Section) + "N " + testfiles::plainNumber(sectionNumber));
      continue;
    }
    for (const std::string& p : keyProblems(answer, plan, place.texts)) b.problem(p);

    b.takeMedia(sound, place.soundExtensions);
    b.takeMedia(plan, "GIF");

    testfiles::QuestionLine line;
    line.number = n;
    line.section = section->number;
    line.ordinal = ++section->found;
    line.points = testfiles::plainNumber(points);
    const char type = answer.empty() ? ' ' : answer[0];
    const std::string right = answer.empty() ? std::string() : text::trim(std::string_view(answer).substr(1));
    if (isTypeLetter(type)) {
      line.type = type;
      line.answer = (type == 'R' || type == 'I') ? digitsOneToNine(right) : right;
    } else {
      line.answer = answer;
    }
    line.sound = sound;
    line.plan = plan;
    b.test.questions.push_back(std::move(line));
    b.test.content.questions.push_back({static_cast<int>(n), text::replaceAll(q, address, "")});
  }

  // E. Section counts, then the pictures the conversion met.
  for (const testfiles::CountedSection& s : sections)
    if (s.total != s.found)
      b.problem(tx.o(NounText::Section) + " N" + std::to_string(s.number) + " " + tx.gen(GeneratorText::QuestionCount) + " " +
                std::to_string(s.total) + " <> " + std::to_string(s.found));
  for (const std::string& picture : report.pictures) {
    const testfiles::MediaFileLookup& found = lookups.find(picture);
    if (found.path) {
      b.addMedia(*found.path, picture);
    } else if (!found.link.empty()) {
      b.log += "<br>" + std::string(kLogErrorMark) + esc(testfiles::linkRefusal(found.link));
    } else {
      b.log += "<br>" + std::string(kLogErrorMark) + esc(tx.o(NounText::Missing) + " " + project.mediaFolder + picture);
    }
  }
  b.log += "</font><font size=2>";

  // F. The working test file, only when no problem was found.
  if (b.allGood) {
    b.test.comment.title = text::trim(project.title);
    b.test.comment.creator = testfiles::makeCreator(testfiles::Edition::v51);
    for (const testfiles::CountedSection& s : sections) b.test.comment.sections.push_back(s);
    b.test.content.style = style;
    b.test.content.description = text::replaceAll(description, address, "");
    for (std::size_t i = 0; i < project.grading.size(); ++i)
      b.test.content.rule += (i ? ":" : "") + project.grading[i];
    const sys::Status status = testfiles::writeWorkingTest(report.testFile, b.test, testfiles::Edition::v51);
    if (status.ok()) {
      b.log += "<br><font color=green><b>Test Ok! </b></font>  " + esc(tx.o(NounText::File)) + " " + esc(name) + ".vrd";
      report.outcome = testfiles::BuildOutcome::Built;
    } else {
      const std::string failure = status == testfiles::testFileStatus(testfiles::TestFileCode::TooLarge)
                                      ? testfiles::testTooLargeMessage(ClassicCoreTexts(place.texts))
                                      : tx.o(NounText::File) + " " + name + ".vrd (" + std::to_string(status.code) + ")" +
                                            (status.refusesEntry() ? " " + frame::refusalText(status, ClassicCoreTexts(place.texts)) : "");
      b.problem(failure);
      report.message = failure;
    }
  }
  if (!b.allGood) {
    b.log += "<br><font color=red><b>Test ERROR! </b></font>";
    report.outcome = testfiles::BuildOutcome::Refused;
  }

  // G. The log page, then the repaired project text back into its file.
  b.log += "</font></body></html>";
  // Every build writes its log afresh, not waited for on the disk as the
  // test file is. A log that cannot be written is told, and the old one is
  // never shown for this build's.
  const std::string logPath = place.programFolder + std::string(kBuildLogFile);
  if (const sys::Status written = sys::writeSharedFile(sys::diskName(logPath), b.log, false); written)
    report.logPath = logPath;
  else
    report.logFailure =
        frame::withRefusal(std::string("Ошибка записи файла "_w) + logPath, written, ClassicCoreTexts(place.texts));
  report.logHtml = std::move(b.log);
  const ProjectOnDisk onDisk = projectOnDisk(project);
  if (onDisk == ProjectOnDisk::Changed) {
    report.message = projectChangedMessage(project.projectFile);
    return report;
  }
  // A file that holds the repaired text already is left as it is: the same
  // bytes written again would only wait for the disk.
  report.projectSaved =
      onDisk == ProjectOnDisk::Repaired || sys::writeWholeFile(project.projectFile, project.text).ok();
  if (!report.projectSaved && report.message.empty()) report.message = std::string(kImportWriteError) + project.projectFile;
  return report;
}

std::string projectChangedMessage(const std::string& projectFile) {
  return std::string("Файл проекта изменился после загрузки и не перезаписан"_w) + "\r\n" + projectFile;
}

BuildReport APPLP(const LoadedProject& project, const BuildPlace& place) {
  return buildTestFromProject(project, place);
}

}  // namespace velmora::edition51
