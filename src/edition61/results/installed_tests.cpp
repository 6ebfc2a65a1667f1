#include "edition61/results/installed_tests.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/frame/refusals.h"
#include "platform/sys/attributes.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/testfiles/container.h"
#include "core/testfiles/project_text.h"
#include "core/testfiles/test_format.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

namespace {

constexpr std::string_view kTestPattern = "*.vrd";
constexpr std::string_view kCrLf = "\r\n";

std::optional<struct stat> statOf(const std::string& path) {
  struct stat st{};
  if (::stat(sys::diskName(path).c_str(), &st) != 0) return std::nullopt;
  return st;
}

std::string titleOf(const std::string& comment) { return comment.substr(0, comment.find(':')); }

// Whether the container's directory is sound and its comment is short.
bool soundContainer(const std::string& path) {
  const int fd = sys::disk::openRegularFile(sys::diskName(path));
  if (fd < 0) return false;
  const auto items = testfiles::readContainerDirectory(fd);
  ::close(fd);
  return items && !items->empty() && items->front().size <= kMaxTestCommentSize;
}

}  // namespace

std::string_view notATestMessage() { return "Выбранный файл не является файлом теста"_w; }
std::string_view sameFileMessage() { return "Выбран установленный файл теста. Копирование на себя невозможно"_w; }
std::string_view blockedTargetMessage() {
  return "Тест с этим именем заблокирован. Разблокируйте его перед заменой"_w;
}
std::string_view testUnreadableMessage() { return "Файл теста поврежден. Информация недоступна"_w; }

InstalledTest describeInstalledTest(const std::string& testsFolder, const std::string& name) {
  const std::string path = sys::joinPath(testsFolder, name);
  InstalledTest t;
  t.file = name;
  // A link is no test: it is listed as damaged (no title), so it can be
  // deleted, and nothing is read or changed through it.
  if (!sys::plainFileExists(path)) return t;
  bool hidden = false;
  t.blocked = sys::getHidden(path, hidden).ok() && hidden;
  if (std::string comment; testfiles::readContainerComment(path, comment).ok()) t.title = titleOf(comment);
  t.date = text::formatDate(sys::disk::fileDate(sys::diskName(path)));
  return t;
}

std::vector<InstalledTest> listInstalledTests(const std::string& testsFolder) {
  std::vector<InstalledTest> out;
  for (const std::string& name : sys::listFiles(testsFolder, kTestPattern))
    out.push_back(describeInstalledTest(testsFolder, name));
  return out;
}

std::optional<std::string> checkTestFile(const std::string& path) {
  const std::string refusal(notATestMessage());
  const auto st = statOf(path);
  if (!st || !S_ISREG(st->st_mode) || static_cast<std::uint64_t>(st->st_size) > kMaxTestFileSize)
    return refusal;
  if (!soundContainer(path)) return refusal;
  std::string commentText;
  const bool read = testfiles::readContainerComment(path, commentText).ok();
  const auto comment = testfiles::parseComment(commentText, testfiles::Edition::v61);
  if (!read || !comment || text::trim(comment->title).empty()) return refusal;
  testfiles::TestEntries entries;
  switch (testfiles::readTestEntries(path, entries)) {
    case testfiles::EntriesStatus::Ok: break;
    case testfiles::EntriesStatus::TooLarge: return std::string(testfiles::testTooLargeMessage(frame::coreTexts61()));
    default: return refusal;
  }
  return std::nullopt;
}

AppendPlan planAppend(const std::string& source, const std::string& testsFolder) {
  AppendPlan plan;
  const std::string name = sys::baseNameOf(source);
  plan.target = sys::findNoCase(testsFolder, name).value_or(sys::joinPath(testsFolder, name));
  const auto target = statOf(plan.target);
  plan.exists = target.has_value();
  const auto chosen = statOf(source);
  if (!sys::matchesPattern(name, kTestPattern)) {
    plan.refusal = notATestMessage();
  } else if (chosen && target && chosen->st_dev == target->st_dev && chosen->st_ino == target->st_ino) {
    plan.refusal = sameFileMessage();
  } else if (bool hidden = false; target && sys::getHidden(plan.target, hidden).ok() && hidden) {
    plan.refusal = blockedTargetMessage();
  } else if (auto bad = checkTestFile(source)) {
    plan.refusal = *bad;
  }
  return plan;
}

namespace {

// The failure with the message the user sees in place of the system's text;
// an entry refused at the test's name (a link, a FIFO, ...) is named after it.
sys::Status withMessage(sys::Status status, std::string_view message) {
  if (status.ok()) return status;
  status.text = frame::withRefusal(std::string(message), status);
  return status;
}

}  // namespace

sys::Status installTest(const std::string& source, const std::string& target) {
  // The copy goes to a temporary name (no "*.vrd" of other stations' lists)
  // made in the tests folder held open, gets its mode there, and is renamed
  // over the target: a link or the like at the target is refused.
  return withMessage(sys::copyFile(source, target, true), "Не удалось скопировать тест в папку тестов"_w);
}

sys::Status eraseTest(const std::string& path) {
  bool hidden = false;
  // The marks go with the file: only whether it was erased is told.
  if (sys::getHidden(path, hidden).ok() && hidden) (void)sys::setHidden(path, false);
  (void)sys::setReadOnly(path, false);
  return withMessage(sys::eraseFile(path), "Не удалось удалить файл теста"_w);
}

sys::Status setTestBlocked(const std::string& path, bool blocked) {
  const sys::Status status = sys::setHidden(path, blocked);
  if (status.ok()) {
    (void)sys::setReadOnly(path, false);  // an old read-only mark only; blocking is the hidden mark
    return status;
  }
  if (status.is(sys::SysCode::Unsupported))
    return withMessage(status, "Файловая система папки тестов не хранит признак блокировки"_w);
  return withMessage(status, "Не удалось изменить признак блокировки теста"_w);
}

std::optional<std::string> testInfoText(const std::string& path, std::string_view title,
                                        std::string_view file, std::string_view date) {
  std::string comment;
  if (!testfiles::readContainerComment(path, comment).ok()) return std::nullopt;
  testfiles::TestEntries entries;
  if (testfiles::readTestEntries(path, entries) != testfiles::EntriesStatus::Ok) return std::nullopt;
  const std::string* content = &entries.content;

  // title ":" creator, a run of "!", then the descriptors each ending "*".
  const std::size_t bang = comment.find('!');
  const std::string head = comment.substr(0, bang);
  const std::size_t colon = head.find(':');
  const std::string creator = colon == std::string::npos ? std::string() : head.substr(colon + 1);
  std::string sections;
  if (bang != std::string::npos) {
    const std::size_t from = comment.find_first_not_of('!', bang);
    if (from != std::string::npos) sections = comment.substr(from);
  }

  std::string out;
  const auto line = [&out](std::string_view s) {
    out += s;
    out += kCrLf;
  };
  line("");
  line(text::trim(title));
  line("Файл теста:"_w);
  line(text::trim(file) + std::string(" от "_w) + std::string(date) + std::string(" г."_w));
  line(std::string("Создан: "_w) + text::replaceAll(creator, "=", " "));
  line("");
  line("Разделы теста:"_w);
  for (const std::string& d : text::tokens(sections, "*")) line(d);
  line("");
  const std::string rule = testfiles::textBetweenTags(testfiles::TAG_RESULT, *content, testfiles::kPlainText);
  line(std::string("Расчет оценки: "_w) + text::replaceAll(rule, ":", kCrLf));
  line("");
  line(testfiles::textBetweenTags(testfiles::TAG_DESCR, *content, testfiles::kPlainText));
  return out;
}

}  // namespace velmora::edition61
