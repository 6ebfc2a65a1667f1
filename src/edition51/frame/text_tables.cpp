/*
 * Holds the interface captions and messages as eleven numbered tables, built in or read from
 * Velmora.lng in the program folder. kInfo gives each table's section name and built-in entry
 * count. builtInTexts copies the built-in arrays. parseLanguageFile reads section lines into fresh
 * tables, requires every built-in index and checks each text. formatLanguageFile writes the same
 * layout back. Entries are numbered from 1, in the file and in InterfaceTexts::at alike.
 */
#include "edition51/frame/text_tables.h"

#include <sys/stat.h>

#include <charconv>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"

namespace velmora::edition51 {

using namespace velmora::text::literals;

namespace {

// ALANGBUT: captions of buttons.
constexpr std::array<std::string_view, 13> kBut = {
    "Да"_w,
    "Нет"_w,
    "Продолжить"_w,
    "Отмена"_w,
    "Сохранить "_w,
    "Добавить "_w,
    "Удалить "_w,
    "Открыть "_w,
    "Создать "_w,
    "Копия"_w,
    "Новый"_w,
    "Справка"_w,
    "Перенос"_w,
};

// ALANGO: common nouns: headings, labels, list and protocol words.
constexpr std::array<std::string_view, 19> kO = {
    "Тема"_w,
    "Файл"_w,
    "Вопрос"_w,
    "Текст"_w,
    "Число"_w,
    "Дата"_w,
    "Время"_w,
    "Тест"_w,
    "План"_w,
    "Подсказка"_w,
    "Звук"_w,
    "Изображение"_w,
    "Отсутствует"_w,
    "Номер вопроса"_w,
    "Тип ответа"_w,
    "Раздел"_w,
    "Балл"_w,
    "Процент"_w,
    "Размер"_w,
};

// ALANGSTART: launcher, start-up failures and the password prompt.
constexpr std::array<std::string_view, 11> kStart = {
    "Универсальная программа\r\nпроверки знаний"_w,
    "Тестирование"_w,
    "Редактор тестов"_w,
    "Выход"_w,
    "Отсутствует файл настройки"_w,
    "Работа прекращена"_w,
    "Нарушена структура файла настройки"_w,
    "Вход с паролем"_w,
    "Пароль "_w,
    "Неверно введен пароль "_w,
    "Доступ запрещен "_w,
};

// ALANGNASTR: the settings window.
constexpr std::array<std::string_view, 40> kNastr = {
    "Настройка программы"_w,
    "Параметры тестирования"_w,
    "Порядок следования вопросов в списке"_w,
    "По номерам в тесте"_w,
    "Перемешать с показом номеров по порядку"_w,
    "Перемешать с показом номеров по тесту"_w,
    "Отображать вопросы в списке случайным образом"_w,
    "Индикация отвеченных вопросов "_w,
    "Без индикации "_w,
    "Отвеченный вопрос "_w,
    "Правильно - неправильно "_w,
    "В списке вопросов изменяет цвет отвеченных вопросов "_w,
    "Выбор вопросов"_w,
    "Все вопросы"_w,
    "Выбирать вручную"_w,
    "Выбрать случайным образом"_w,
    "Установить ограничение времени"_w,
    "Автоматический переход на следующий вопрос"_w,
    "Количество попыток ответа на вопрос"_w,
    "При значении 0 запрещен выбор вопроса пока не будет дан ответ"_w,
    "Разрешить пользоваться подсказкой "_w,
    "Включить показ статистики"_w,
    "Ручной выбор разделов теста"_w,
    "Параметры протокола тестирования"_w,
    "Шаблон"_w,
    "Индивидуальный протокол"_w,
    "Списочный протокол"_w,
    "Установить на протокол атрибут \"только для чтения\" "_w,
    ""_w,
    "Дополнительно"_w,
    "Пароль на доступ"_w,
    "Ввод пароля "_w,
    "Подтверждение пароля"_w,
    "Включать результат в базу данных"_w,
    "Размер рабочего окна программы"_w,
    "Установить ярлык на рабочий стол"_w,
    "Размер экрана"_w,
    ""_w,
    ""_w,
    "Настройки действуют на процесс тестирования при работе данного экземпляра программы"_w,
};

// ALANGTEST: captions of the testing window.
constexpr std::array<std::string_view, 18> kTest = {
    "Фамилия И О"_w,
    "Старт тест"_w,
    "Стоп тест"_w,
    "Группа"_w,
    "О т к л ю ч е н о"_w,
    "Вопросов"_w,
    "Неверно "_w,
    "Верно   "_w,
    "Осталось"_w,
    "Статистика"_w,
    "Дополнительно"_w,
    "Установка маркера на плане"_w,
    "Выбрать необходимые разделы теста"_w,
    "О т в е т   г о т о в"_w,
    ""_w,
    ""_w,
    "Есть еще попытки"_w,
    "Ввод ответа"_w,
};

// ALANGTESTMSG: messages of testing mode and of the results tables.
constexpr std::array<std::string_view, 13> kTestmsg = {
    "Вы не закончили работу с тестом !"_w,
    "Не выбран раздел"_w,
    "Не выбран тест !"_w,
    ""_w,
    "На этот вопрос все попытки выбраны !"_w,
    "Вы не ввели ответ !"_w,
    "Вы не выбрали ответ !"_w,
    "На все вопросы даны ответы"_w,
    "Ваше время вышло !"_w,
    "Вы хотите прервать тестирование ?"_w,
    "Тестирование завершено. Удачи"_w,
    "Занята другим пользователем"_w,
    ""_w,
};

// ALANGTESTPROT: words written into protocols and the protocol failure message.
constexpr std::array<std::string_view, 10> kTestprot = {
    "По номерам в тесте"_w,
    "Перемешано с нумерацией по порядку"_w,
    "Перемешано с нумерацией по тесту"_w,
    "Без индикации"_w,
    "Отвеченный вопрос"_w,
    "Правильно - неправильно"_w,
    "Файл шаблона протокола не найден"_w,
    "Включено"_w,
    "Отключено"_w,
    "Это не формат протокола"_w,
};

// ALANGGEN: captions and tool tips of the editor window and the generation log.
constexpr std::array<std::string_view, 20> kGen = {
    ""_w,
    "Новый проект"_w,
    "Открыть проект"_w,
    "Удалить проект"_w,
    "Копировать проект"_w,
    "Объединить тесты"_w,
    "Конвертация теста"_w,
    "Генерация теста"_w,
    "Наименование теста"_w,
    "Количество вопросов"_w,
    "Всего"_w,
    "Выбрать"_w,
    "Расчет оценки"_w,
    "Разделитель вопросов"_w,
    "Файл проекта"_w,
    ""_w,
    "Просмотр объекта"_w,
    "Разделы теста"_w,
    "Текст описания теста"_w,
    "Количество разделов"_w,
};

// ALANGGENMSG: messages of the editor and of the test generator.
constexpr std::array<std::string_view, 17> kGenmsg = {
    ""_w,
    "Генерация была проведена ранее"_w,
    "Отсутствует наименование файла"_w,
    "Отсутствует наименование теста"_w,
    "уже существует"_w,
    "Ошибка заголовка файла"_w,
    ""_w,
    "Отсутствует вопрос"_w,
    ""_w,
    ""_w,
    "Отсутствует информация об ответе"_w,
    "Не соответствует ответу"_w,
    "Неверный формат ответа"_w,
    "Отсутствует правильный ответ"_w,
    "Отсутствует файл "_w,
    "Вопрос должен иметь вид"_w,
    ""_w,
};

// ALANGEDITMENU: tool bar, menu and dialog titles of the RTF question editor.
constexpr std::array<std::string_view, 26> kEditmenu = {
    "Сохранить"_w,
    "Шрифт"_w,
    "Размер шрифта"_w,
    "Полужирный"_w,
    "Курсив"_w,
    "Подчеркнутый"_w,
    "Перечеркнутый"_w,
    "Цвет шрифта"_w,
    "Масштаб"_w,
    "Копировать"_w,
    "Вставить"_w,
    "Вырезать"_w,
    "Очистить"_w,
    "Отменить"_w,
    "Вернуть"_w,
    "Найти "_w,
    ""_w,
    "Вставить вопрос"_w,
    "Вставить изоображение"_w,
    "Вставить звук"_w,
    "Вставить подсказку"_w,
    "Вставить изображение плана"_w,
    "Специальный символ"_w,
    "Символ вверх"_w,
    "Символ вниз"_w,
    "Символ центр"_w,
};

// ALANGEDIT: texts of the RTF question editor and its dialogs.
constexpr std::array<std::string_view, 43> kEdit = {
    "Редактор проекта"_w,
    "Сохранить изменения ?"_w,
    "Нельзя изменить шрифт"_w,
    ""_w,
    "Поиск"_w,
    "Искать:"_w,
    "Опции"_w,
    "С учетом регистра"_w,
    "Целые слова"_w,
    "Направление"_w,
    "Найти"_w,
    "Вверх"_w,
    "Вниз"_w,
    "Не найдено"_w,
    ""_w,
    "Выбор варианта "_w,
    "Ввод строки"_w,
    "Ввод числа"_w,
    "Ввод даты"_w,
    "Установление порядка"_w,
    "Установление соответствия"_w,
    "Установление позиции"_w,
    ""_w,
    "Зона првильного ответа"_w,
    "Включить в вопрос план и выбор"_w,
    "Включить в вопрос только план"_w,
    "Завершить без изменений"_w,
    ""_w,
    "Вставить внутрь вопроса нельзя"_w,
    "Вставлять только на свободную строку"_w,
    "Объект за пределами вопроса"_w,
    ""_w,
    ""_w,
    "Объект уже есть"_w,
    ""_w,
    "Большой размер для плана"_w,
    "Маленький размер для плана"_w,
    "Параметры"_w,
    "Положение"_w,
    "Без изменения"_w,
    "Слева"_w,
    "Справа"_w,
    "Центр"_w,
};
// Copies each view into an owned string, in the same order, empty entries included.
template <std::size_t N>
std::vector<std::string> toVector(const std::array<std::string_view, N>& texts) {
  return {texts.begin(), texts.end()};
}

// Position t means the same table here, in InterfaceTexts::tables and in the parser's seen marks.
// textTableInfo and at turn a TextTable into that position with a plain cast, and builtInTexts
// fills the tables in this order.
constexpr std::array<TextTableInfo, kTextTableCount> kInfo = {{
    {"ALANGBUT", kBut.size()},
    {"ALANGO", kO.size()},
    {"ALANGSTART", kStart.size()},
    {"ALANGNASTR", kNastr.size()},
    {"ALANGTEST", kTest.size()},
    {"ALANGTESTMSG", kTestmsg.size()},
    {"ALANGTESTPROT", kTestprot.size()},
    {"ALANGGEN", kGen.size()},
    {"ALANGGENMSG", kGenmsg.size()},
    {"ALANGEDITMENU", kEditmenu.size()},
    {"ALANGEDIT", kEdit.size()},
}};

// Tables may carry entries beyond those the program shows, up to this many.
constexpr std::size_t kMaxEntries = 999;

// A language file is a few tens of kilobytes at most.
constexpr std::size_t kMaxLanguageFile = 1 << 20;

std::string unescape(std::string_view s, bool& ok) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) {
      ok = false;
      break;
    }
    switch (s[i]) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case '\\': out += '\\'; break;
      default: ok = false;
    }
  }
  return out;
}

// The inverse of unescape for the three characters it knows. Double quotes are not escaped,
// because the parser strips only the first and last character of the value, so inner quotes
// survive a round trip.
std::string escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

// The longest text a table entry may hold. The built-in ones are below a
// hundred bytes; captions and messages are repeated for every question of
// a list or a build log, so a text of megabytes would be multiplied by them.
constexpr std::size_t kMostTextBytes = 1000;

// "fcharset" and a charset number of 0 to 255, the word that takes the
// place of "fcharset0" wherever a project is read.
bool isCharsetWord(std::string_view value) {
  // Examples: "fcharset204" passes. "fcharset256" fails the 255 bound. "fcharset" has no digits
  // and fails. "fcharset1x" fails because from_chars stops before "x". "fcharset007" passes, since
  // three digits are allowed.
  constexpr std::string_view kWord = "fcharset";
  if (!value.starts_with(kWord)) return false;
  const std::string_view digits = value.substr(kWord.size());
  if (digits.empty() || digits.size() > 3) return false;
  unsigned number = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return ec == std::errc{} && ptr == digits.data() + digits.size() && number <= 255;
}

// Why an entry's text does not do for what its entry is used for; empty
// when it does. The question word stands before each question's number in
// the question list, from which the results tables read the number back as
// the second word, so it is one word; the hint word is looked for in a
// question to offer its hint, so it can't be empty.
std::string_view unfitText(TextTable table, std::size_t index, std::string_view text) {
  // The length is counted in bytes after unescaping, so an escape counts as one byte.
  if (text.size() > kMostTextBytes) return "a text longer than 1000 bytes";
  // One word means non-empty, with no space, tab, CR or LF anywhere.
  const bool oneWord = !text.empty() && text.find_first_of(" \t\r\n") == std::string_view::npos;
  if (table == TextTable::Nouns && index == 3 && !oneWord)
    return "the question word (ALANGO 3) is not one word";
  if (table == TextTable::Nouns && index == 10 && text.empty()) return "the hint word (ALANGO 10) is empty";
  return {};
}

sys::Status unfit(std::string text) { return sys::Status::failure(LanguageFileCode::Unfit, std::move(text)); }

}  // namespace

const TextTableInfo& textTableInfo(TextTable table) { return kInfo[static_cast<std::size_t>(table)]; }

// Index 1 is the first entry. Index 0, or one past the table's current size, gives a reference to
// a function-local static empty string, which stays valid for the caller. The bound is the actual
// table size, so a language file's extra entries up to 999 are reachable. With 13 built-in button
// captions, 13 gives the last one and 14 gives "".
const std::string& InterfaceTexts::at(TextTable table, std::size_t index) const {
  static const std::string empty;
  const auto& t = tables[static_cast<std::size_t>(table)];
  return index >= 1 && index <= t.size() ? t[index - 1] : empty;
}

InterfaceTexts builtInTexts() {
  InterfaceTexts texts;
  texts.tables = {toVector(kBut),     toVector(kO),      toVector(kStart),    toVector(kNastr),
                  toVector(kTest),    toVector(kTestmsg), toVector(kTestprot), toVector(kGen),
                  toVector(kGenmsg),  toVector(kEditmenu), toVector(kEdit)};
  return texts;
}

// The tables are built into a fresh value marked not built-in. `out` is replaced only when the
// whole file passes, so on failure it keeps what the caller gave.
sys::Status parseLanguageFile(std::string_view bytes, InterfaceTexts& out) {
  InterfaceTexts texts;
  texts.builtIn = false;
  // The marks start at each table's built-in count, so the final loop can tell which required
  // entries were never given.
  std::array<std::vector<bool>, kTextTableCount> seen;
  for (std::size_t t = 0; t < kTextTableCount; ++t) seen[t].assign(kInfo[t].size, false);
  // No table is selected until the first section header. Before it, only CHARSETRTF is allowed.
  int table = -1;
  std::size_t lineNo = 0;
  std::size_t pos = 0;
  // lineNo counts every line, blank and comment lines included, so the reported number matches the
  // file.
  auto bad = [&](std::string_view why) { return unfit("line " + std::to_string(lineNo) + ": " + std::string(why)); };
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // A lone "[" fails here, since its last character is not "]". "[]" passes this check but
      // fails as an unknown table.
      if (line.back() != ']') return bad("a section name without its closing bracket");
      const std::string_view name = line.substr(1, line.size() - 2);
      // The selection is reset before the search, so an unknown name can never leave the previous
      // table in effect.
      table = -1;
      for (std::size_t t = 0; t < kTextTableCount; ++t)
        if (kInfo[t].name == name) table = static_cast<int>(t);
      if (table < 0) return bad("an unknown table");
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return bad("no \"=\"");
    const std::string_view key = line.substr(0, eq);
    const std::string_view value = line.substr(eq + 1);
    // A later CHARSETRTF line before the first section replaces an earlier one without an error.
    if (table < 0) {
      if (key != "CHARSETRTF") return bad("an unknown setting");
      if (!isCharsetWord(value)) return bad("CHARSETRTF is not \"fcharset\" and a number of 0 to 255");
      texts.charsetRtf = std::string(value);
      continue;
    }
    std::size_t index = 0;
    // The key must be decimal digits only, with no blanks around "=" and no sign. "01" reads as 1,
    // while " 1" and "1 " are refused.
    const auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (ec != std::errc{} || ptr != key.data() + key.size() || index == 0) return bad("an entry without its number");
    // Numbers above a table's built-in count are allowed, up to 999.
    if (index > kMaxEntries) return bad("an entry number out of range");
    // The quote test needs at least two characters, so "" gives an empty text and a single quote
    // fails.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return bad("a text not in double quotes");
    bool ok = true;
    std::string text = unescape(value.substr(1, value.size() - 2), ok);
    if (!ok) return bad("an unknown \\ sequence");
    if (const std::string_view why = unfitText(static_cast<TextTable>(table), index, text); !why.empty())
      return bad(why);
    auto& entries = texts.tables[static_cast<std::size_t>(table)];
    auto& marks = seen[static_cast<std::size_t>(table)];
    // The tables grow on demand, and skipped numbers stay as empty strings with no mark. A section
    // giving only 20="x" for a 13-entry table yields 20 entries but fails later for lacking entry
    // 1.
    if (index > entries.size()) entries.resize(index);
    if (index > marks.size()) marks.resize(index, false);
    // A repeated number overwrites the earlier text without an error.
    entries[index - 1] = std::move(text);
    marks[index - 1] = true;
  }
  // Only indexes 1 to the built-in count are required. The first one missing, in table order, is
  // reported.
  for (std::size_t t = 0; t < kTextTableCount; ++t)
    for (std::size_t i = 0; i < kInfo[t].size; ++i)
      if (!seen[t][i]) return unfit(std::string(kInfo[t].name) + " lacks entry " + std::to_string(i + 1));
  out = std::move(texts);
  return sys::Status::success();
}

std::optional<InterfaceTexts> parseLanguageFile(std::string_view bytes) {
  InterfaceTexts texts;
  if (!parseLanguageFile(bytes, texts)) return std::nullopt;
  return texts;
}

// The output uses CRLF line ends: CHARSETRTF first, then each table's section with every entry
// numbered from 1, empty ones included. Because escape and unescape are inverses,
// parseLanguageFile accepts the result whenever each text passes unfitText.
std::string formatLanguageFile(const InterfaceTexts& texts) {
  std::string out = "CHARSETRTF=" + texts.charsetRtf + "\r\n";
  for (std::size_t t = 0; t < kTextTableCount; ++t) {
    out += "\r\n[" + std::string(kInfo[t].name) + "]\r\n";
    const auto& entries = texts.tables[t];
    for (std::size_t i = 0; i < entries.size(); ++i)
      out += std::to_string(i + 1) + "=\"" + escape(entries[i]) + "\"\r\n";
  }
  return out;
}

// `out` starts as the built-in texts, and parseLanguageFile replaces it only on success. After any
// failure the caller therefore still holds the built-in texts alongside the failure status.
sys::Status loadInterfaceTexts(const std::string& programFolder, InterfaceTexts& out) {
  out = builtInTexts();
  const std::string path = sys::joinPath(programFolder, "Velmora.lng");
  struct stat st {};
  // Any lstat failure, not only a missing file, counts as having no language file, and the
  // built-in texts stand with success.
  if (::lstat(sys::diskName(path).c_str(), &st) != 0) return sys::Status::success();
  // lstat reports a link as a link, so a symbolic link at the name is refused here like any
  // non-regular file.
  if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kMaxLanguageFile)
    return unfit("Velmora.lng is not a language file");
  std::string bytes;
  if (sys::Status read = sys::readWholeFile(path, kMaxLanguageFile, bytes); !read) {
    read.text = "Velmora.lng cannot be read";
    return read;
  }
  return parseLanguageFile(bytes, out);
}

// A read failure, like an unfit file, leaves the built-in texts.
InterfaceTexts loadInterfaceTexts(const std::string& programFolder) {
  InterfaceTexts texts;
  (void)loadInterfaceTexts(programFolder, texts);  // an unfit language file leaves the built-in texts
  return texts;
}

InterfaceTexts INITLANG(const std::string& programFolder) { return loadInterfaceTexts(programFolder); }

}  // namespace velmora::edition51
