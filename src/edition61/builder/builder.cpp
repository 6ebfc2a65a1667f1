#include "edition61/builder/builder.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <vector>

#include "core/frame/program_identity.h"
#include "core/frame/refusals.h"
#include "platform/sys/shared_file.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/testfiles/builder_checks.h"
#include "core/testfiles/container.h"
#include "core/testfiles/media_folder.h"
#include "edition61/builder/project_file.h"
#include "core/testfiles/test_format.h"

namespace velmora::edition61 {

using testfiles::BuildOutcome;
using testfiles::checkQuestion;
using testfiles::checkWholeProject;
using testfiles::CountedSection;
using testfiles::Edition;
using testfiles::findMediaFile;
using testfiles::isPlainFileName;
using testfiles::kKeepMarkup;
using testfiles::kProjectExtension;
using testfiles::kProjectTextCap;
using testfiles::linkRefusal;
using testfiles::makeCreator;
using testfiles::MediaFileLookup;
using testfiles::MediaFolder;
using testfiles::openMediaFolder;
using testfiles::pictureSources;
using testfiles::problemLine;
using testfiles::ProjectCheck;
using testfiles::ProjectHead;
using testfiles::ProjectRead;
using testfiles::QuestionCheck;
using testfiles::readProjectFile;
using testfiles::Signature;
using testfiles::STYLEHINT;
using testfiles::TAG_DESCR;
using testfiles::TAG_HINT;
using testfiles::TAG_QUE;
using testfiles::TestFileCode;
using testfiles::testFileStatus;
using testfiles::testTooLargeMessage;
using testfiles::textBetweenTags;
using testfiles::withHintBlock;
using testfiles::withoutMediaBlocks;
using testfiles::WorkingTest;
using testfiles::writeWorkingTest;

namespace fs = std::filesystem;
using namespace velmora::text::literals;

std::string_view testExistsMessage() { return "Файл рабочего теста существует"_w; }

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kHintRule =
    ".divh  { display: none; position: absolute; left: 10px;  top: 10px; border: 0 ; "
    "background: antiquewhite; padding: 0px; width: 600; }";

std::string nowText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  return std::string("Дата: "_w) + text::formatDate({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}) +
         std::string("  Время: "_w) + buf;
}

// The extension after the last ".", upper-cased, is one of `allowed`.
bool hasExtension(std::string_view name, std::initializer_list<std::string_view> allowed) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string ext = text::upper(name.substr(dot + 1));
  return std::find(allowed.begin(), allowed.end(), ext) != allowed.end();
}

// A file to pack and the name the project references it by, which the
// entry takes: the pages and question lines find it by that name.
struct MediaItem {
  fs::path path;
  std::string name;
  friend bool operator==(const MediaItem&, const MediaItem&) = default;
};

struct Build {
  const MediaFolder& folder;
  std::string log;
  bool allGood = true;
  std::vector<MediaItem> media;
  std::map<std::string, MediaFileLookup> located;

  // A plain file name found in the project folder without regard to case (a
  // regular file, or the link that stands there); each name is looked up
  // once, however many questions show it. The path reads the file in the
  // folder opened for the build.
  const MediaFileLookup& lookUp(const std::string& name) {
    auto [at, fresh] = located.try_emplace(name);
    if (fresh && isPlainFileName(name)) at->second = findMediaFile(folder, name);
    return at->second;
  }
  std::optional<fs::path> locate(const std::string& name) {
    const MediaFileLookup& found = lookUp(name);
    if (!found.path) return std::nullopt;
    return fs::path(sys::Path::fromText(*found.path));
  }
  // The message naming the link that stands in the folder under a name the
  // project gives, or "" when none does.
  std::string linkMessage(const std::string& name) {
    const MediaFileLookup& found = lookUp(name);
    return found.link.empty() ? std::string() : linkRefusal(found.link);
  }

  void problem(std::string_view message) {
    log += problemLine(message);
    allGood = false;
  }
  // A media file of a question: a plain name of a file in the project folder
  // with an allowed extension, else logged and dropped.
  void takeMedia(std::string& name, std::initializer_list<std::string_view> allowed,
                 std::string_view formatMessage) {
    if (name.empty()) return;
    std::optional<fs::path> path = locate(name);
    if (!path) {
      const std::string link = linkMessage(name);
      problem(link.empty() ? std::string(" Отсутствует файл "_w) + name : " " + link);
      name.clear();
    } else if (!hasExtension(name, allowed)) {
      problem(std::string(formatMessage) + name);
      name.clear();
    } else if (std::find(media.begin(), media.end(), MediaItem{*path, name}) == media.end()) {
      media.push_back({*path, name});
    }
  }
};

// Positions of every "[QUE]", so question n is found without scanning the
// text from its start again.
std::vector<std::size_t> queTags(std::string_view text) {
  std::vector<std::size_t> at;
  for (std::size_t p = text.find(TAG_QUE); p != std::string_view::npos; p = text.find(TAG_QUE, p + TAG_QUE.size()))
    at.push_back(p);
  return at;
}

}  // namespace

BuildResult buildTestFile(const BuildRequest& request,
                          const std::function<bool(std::string_view)>& confirmReplace) {
  BuildResult result;
  const fs::path testFile = request.testsFolder / sys::Path::fromText(request.name + ".vrd");
  // The project folder holds the media: reached through a link it would
  // pack files from elsewhere, so the build stops and names the link.
  const MediaFolder folder = openMediaFolder(sys::Path(request.projectFolder).text());
  if (!folder.link.empty()) {
    result.message = linkRefusal(folder.link);
    return result;
  }
  fs::path projectPath = request.projectFolder / sys::Path::fromText(request.name);
  projectPath += std::string(kProjectExtension);
  if (folder.ok()) projectPath = sys::Path::fromText(folder.folder.heldPath(projectPath.filename().string()));

  ProjectRead project = readProjectFile(projectPath, kProjectTextCap, Signature::Ignored);
  if (!project.ok()) {
    result.message = request.name;
    return result;
  }
  const std::string& text = project.text;

  ProjectCheck check = checkWholeProject(text, testfiles::buildCheckTexts61());
  if (check.message) {
    result.message = *check.message;
    return result;
  }
  ProjectHead& head = check.head;
  std::error_code ec;
  if (fs::exists(testFile, ec) && !(confirmReplace && confirmReplace(testExistsMessage()))) {
    result.outcome = BuildOutcome::Cancelled;
    return result;
  }

  Build b{folder, {}, true, {}, {}};
  b.log = std::string(frame::CNAMEAPP) + " v" + std::string(frame::CVER) + "  " + request.webAddress +
          std::string(kCrLf);
  b.log += std::string("Наименование теста: "_w) + head.title + std::string(kCrLf);
  b.log += std::string("Проект: "_w) + request.name + std::string(kCrLf);
  b.log += nowText() + std::string(kCrLf) + std::string(60, '-');

  WorkingTest test;
  const std::vector<std::size_t> tags = queTags(text);
  const long count = static_cast<long>(tags.size() / 2);
  for (long n = 1; n <= count; ++n) {
    b.log += std::string(kCrLf) + std::string("    Вопрос N "_w) + std::to_string(n);
    std::size_t start = tags[2 * n - 2] + TAG_QUE.size();
    std::string q = text::trim(std::string_view(text).substr(start, tags[2 * n - 1] - start));
    QuestionCheck c = checkQuestion(q, head.sections, testfiles::buildCheckTexts61());
    b.log += c.log;
    b.allGood = b.allGood && c.good;
    if (!c.lined) continue;
    b.takeMedia(c.sound, {"WAV", "MP3", "MID"}, " Формат фвйла только WAV MP3 MID "_w);
    b.takeMedia(c.plan, {"GIF", "JPG"}, " Формат фвйла только GIF JPG "_w);

    auto section = std::find_if(head.sections.begin(), head.sections.end(),
                                [&](const CountedSection& s) { return s.number == c.section; });
    int ordinal = section == head.sections.end() ? 0 : ++section->found;
    test.questions.push_back({static_cast<int>(n), c.section, ordinal, c.points, c.type, c.answer,
                              c.sound, c.plan});
    std::string page = q.find(TAG_HINT) != std::string::npos ? withHintBlock(q) : q;
    test.content.questions.push_back({static_cast<int>(n), withoutMediaBlocks(page)});
  }

  b.log += std::string(kCrLf) + std::string(11, '-');
  for (const CountedSection& s : head.sections) {
    if (s.total != s.found)
      b.problem(std::string(" Раздел N"_w) + std::to_string(s.number) +
                std::string(" Количество вопросов "_w) + std::to_string(s.total) + " <> " +
                std::to_string(s.found));
  }
  // Pictures: every reference, repeats packed again. A missing one, or a
  // link, is logged but does not stop the test file.
  for (const std::string& picture : pictureSources(text)) {
    std::optional<fs::path> path = b.locate(picture);
    const std::string link = path ? std::string() : b.linkMessage(picture);
    if (path) b.media.push_back({*path, picture});
    else if (!link.empty()) b.log += problemLine(" " + link);
    else b.log += problemLine(std::string(" Отсутствует "_w) + picture);
  }

  if (b.allGood) {
    test.comment.title = head.title;
    test.comment.creator = makeCreator(Edition::v61, project.date);
    for (const CountedSection& s : head.sections)
      test.comment.sections.push_back({s.number, s.name, s.total, s.pick, s.minutes});
    for (const MediaItem& m : b.media) {
      test.media.push_back(sys::Path(m.path).text());
      test.mediaNames.push_back(m.name);
    }
    test.content.style = text::replaceAll(request.style, STYLEHINT, kHintRule);
    test.content.description = textBetweenTags(TAG_DESCR, text, kKeepMarkup);
    test.content.rule = head.rule;
    const sys::Status status = writeWorkingTest(sys::Path(testFile).text(), test, Edition::v61);
    if (status.ok()) {
      b.log += std::string(kCrLf) + std::string("Файл "_w) + request.name + ".vrd";
      result.outcome = BuildOutcome::Built;
    } else if (status == testFileStatus(TestFileCode::TooLarge)) {
      b.problem(testTooLargeMessage(frame::coreTexts61()));
    } else {
      const std::string refused = frame::refusalText(status);
      b.problem(std::string("Ошибка записи файла "_w) + request.name + ".vrd (" + std::to_string(status.code) + ")" +
                (refused.empty() ? "" : " " + refused));
    }
  }
  if (!b.allGood) {
    b.log += std::string(kCrLf) + "Test ERROR!";
    result.outcome = BuildOutcome::Refused;
  }

  // Every build writes its log afresh, not waited for on the disk as the
  // test file is. A log that cannot be written is told, and the old one is
  // never taken for this build's.
  fs::path logPath = request.programFolder / kBuildLogFile;
  if (const sys::Status written = sys::writeSharedFile(logPath.string(), b.log, false); written)
    result.log = logPath;
  else
    result.logFailure = frame::withRefusal(std::string("Ошибка записи файла "_w) + sys::Path(logPath).text(), written);
  result.logText = std::move(b.log);
  return result;
}

// APPLP: builds the working test file from a project.
BuildResult APPLP(const BuildRequest& request, const std::function<bool(std::string_view)>& confirmReplace) {
  return buildTestFile(request, confirmReplace);
}

}  // namespace velmora::edition61
