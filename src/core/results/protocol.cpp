#include "core/results/protocol.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <system_error>

#include "core/frame/table_lock.h"
#include "platform/text/cp1251.h"
#include "core/frame/refusals.h"
#include "platform/sys/atomic_writer.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "core/results/rtf_template.h"
#include "platform/rtf/lexer.h"

namespace velmora::results {


namespace {

const std::string kRowMarker = "TABLEA";
const std::string kListMarker = "%%%";
const std::string kCrLf = "\r\n";
constexpr int kLastNumber = 99;

// Decimal right-aligned in `width`; a value too wide prints as asterisks.
std::string fixed(double value, int width, int decimals = 0) {
  const std::string s = text::formatNumber(value, 0, decimals);
  if (s.size() > static_cast<std::size_t>(width)) return std::string(width, '*');
  return text::padLeft(s, static_cast<std::size_t>(width));
}

std::string plain(long long value) { return std::to_string(value); }


// Entry 1..3 of a list of three; empty outside.
const std::string& oneOfThree(const std::array<std::string, 3>& list, int mode) {
  static const std::string none;
  return mode >= 1 && mode <= 3 ? list[static_cast<std::size_t>(mode - 1)] : none;
}

// A row value: right-aligned in `width`, or plain when the width is 0.
std::string rowValue(long long value, int width) { return width > 0 ? fixed(value, width) : plain(value); }

// Question text: each line escaped, line ends made paragraph marks.
std::string questionText(std::string_view raw) {
  std::string out;
  const std::vector<std::string> lines = text::splitPlain(text::trim(raw), kCrLf);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += " \\par ";
    out += rtfEscape(lines[i]);
  }
  return out;
}

std::string faultMessage(const fs::path& templateFile, std::string_view message) {
  return text::fromUtf8(templateFile.string()) + kCrLf + std::string(message);
}

// Whether RTF holds the control word that ends a table row.
bool holdsTableRow(std::string_view rtf) {
  for (std::size_t at = rtf.find("\\row"); at != std::string_view::npos; at = rtf.find("\\row", at + 1)) {
    const std::size_t after = at + 4;
    if (after == rtf.size() || !std::isalpha(static_cast<unsigned char>(rtf[after]))) return true;
  }
  return false;
}

// Where the row repeated for each question lies in a row stretch (its
// markers cut): after the last "}" that closes a group opened before the
// stretch, and before the first "{" whose group the stretch leaves open, so
// that the row holds whole groups only and any number of copies keeps the
// braces balanced (a marker hidden in a group of its own, "{\\v [TABLEA]}",
// closes and opens such groups). Those braces stay with the head and the
// foot.
struct RowBounds {
  std::size_t begin = 0, end = 0;
};
RowBounds rowBounds(std::string_view stretch) {
  RowBounds b;
  std::vector<std::size_t> open;  // where the groups begun in the stretch and not yet closed begin
  rtf::Lexer lex(stretch);
  for (rtf::Token t = lex.next(); t.type != rtf::Token::Type::End; t = lex.next()) {
    if (t.type == rtf::Token::Type::Open) {
      open.push_back(t.begin);
    } else if (t.type == rtf::Token::Type::Close) {
      if (!open.empty()) open.pop_back();
      else b.begin = t.end;
    } else if (t.isWord("bin") && t.hasParam) {
      lex.skipBytes(t.param);
    }
  }
  b.end = open.empty() ? stretch.size() : open.front();
  return b;
}

// Whether a token puts something on the page: a character (a blank, a tab
// byte or a line end of the file aside), an escaped byte or symbol, or a
// word that stands for a character.
bool showsSomething(const rtf::Token& t) {
  using T = rtf::Token::Type;
  switch (t.type) {
    case T::Char: return t.ch != ' ' && t.ch != '\t' && t.ch != '\r' && t.ch != '\n';
    case T::Hex: return true;
    case T::Symbol: return t.ch != '*' && t.ch != '\r' && t.ch != '\n';
    case T::Word:
      for (std::string_view w : {"tab", "u", "emdash", "endash", "bullet", "lquote", "rquote", "ldblquote",
                                 "rdblquote", "emspace", "enspace"})
        if (t.word == w) return true;
      return false;
    default: return false;
  }
}

// The paragraph marks of a row (its groups balanced) that are the row's
// own, outside its groups: the first when nothing shows before it (it ends
// the line the first marker stood on) and the last when nothing shows after
// it (it ends the row's line, which the row end written after each copy
// ends instead). A mark with text on both sides parts two lines of the row
// and stays. npos where the row has no such mark.
struct OwnParagraphMarks {
  std::size_t leading = std::string_view::npos, leadingEnd = std::string_view::npos;
  std::size_t trailing = std::string_view::npos;
};
OwnParagraphMarks ownParagraphMarks(std::string_view row) {
  OwnParagraphMarks m;
  bool shownBefore = false, shownAfterLast = false;
  std::size_t last = std::string_view::npos;
  int depth = 0;
  rtf::Lexer lex(row);
  for (rtf::Token t = lex.next(); t.type != rtf::Token::Type::End; t = lex.next()) {
    if (t.type == rtf::Token::Type::Open) {
      // A destination the reader skips ("{\\*\\bkmkstart r}") shows nothing.
      const rtf::Token first = lex.peek();
      if (first.type == rtf::Token::Type::Symbol && first.ch == '*') {
        lex.seek(lex.groupEnd(t.begin));
        continue;
      }
      ++depth;
    } else if (t.type == rtf::Token::Type::Close) {
      --depth;
    } else if (t.isWord("bin") && t.hasParam) {
      lex.skipBytes(t.param);
      shownBefore = shownAfterLast = true;
    } else if (t.isWord("par") && depth == 0) {
      if (!shownBefore && m.leading == std::string_view::npos) {
        m.leading = t.begin;
        m.leadingEnd = t.end;
      }
      last = t.begin;
      shownAfterLast = false;
    } else if (showsSomething(t)) {
      shownBefore = shownAfterLast = true;
    }
  }
  if (last != std::string_view::npos && last != m.leading && !shownAfterLast) m.trailing = last;
  return m;
}

// A row of a stretch whose markers are cut without its own paragraph
// marks; a table row keeps its last one, which stands in its last cell.
std::string rowWithoutOwnMarks(std::string_view row) {
  const OwnParagraphMarks marks = ownParagraphMarks(row);
  std::string out(row);
  if (marks.trailing != std::string_view::npos && !holdsTableRow(row)) out.erase(marks.trailing);
  if (marks.leading != std::string_view::npos) {
    // A control word right before the mark keeps a blank that ends it.
    const bool afterWord = marks.leading > 0 && std::isalnum(static_cast<unsigned char>(out[marks.leading - 1]));
    out.replace(marks.leading, marks.leadingEnd - marks.leading, afterWord ? " " : "");
  }
  return out;
}

// Placeholder names as the repaired template holds them.
std::vector<NamedValue> named(std::vector<NamedValue> values, const ProtocolWords& words) {
  if (words.bracketed)
    for (NamedValue& v : values) v.first = "[" + v.first + "]";
  return values;
}

std::vector<NamedValue> pick(const std::vector<NamedValue>& all,
                             std::initializer_list<std::string_view> names) {
  std::vector<NamedValue> out;
  for (std::string_view n : names)
    for (const NamedValue& v : all)
      if (v.first == n) out.push_back(v);
  return out;
}

std::vector<NamedValue> joined(std::vector<NamedValue> a, const std::vector<NamedValue>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Writes the protocol `name` (a disk name) of the held folder whole, its
// mode given on the new file before it takes the name: the read-only mark
// of the settings on the mode it keeps or gets.
sys::Status writeProtocolFile(const sys::HeldFolder& folder, const std::string& name, const std::string& content,
                              bool readOnly) {
  sys::AtomicWriter out(folder, name);
  if (out.ok()) out.setMode(protocolMode(out.mode(), readOnly));
  if (out.write(content)) out.commit();
  return out.status();
}

// The numbered name of a protocol: <base>_<k>.rtf.
std::string numberedName(std::string_view base, int number) {
  return std::string(base) + "_" + plain(number) + ".rtf";
}

// Writes `content` to the first free DOCUM/STD/<person>_<k>.rtf; when all of
// 1..98 are taken, over <person>_99.rtf. Stations claim a name by creating it.
// `written` gets the file written, or stays empty with the failure's errno
// (or the refused entry) in the status.
sys::Status writeNumbered(const fs::path& folderPath, std::string_view person, const std::string& content,
                          bool readOnly, fs::path& written) {
  written.clear();
  sys::Status held;
  const sys::HeldFolder folder = sys::HeldFolder::of(folderPath.string(), &held);
  if (!folder.ok()) return held;
  const std::string base = personFileBase(person);
  for (int k = 1; k < kLastNumber; ++k) {
    const std::string name = numberedName(base, k);
    if (folder.findEntry(name)) continue;
    const std::string disk = text::toUtf8(name);
    sys::Descriptor claim;
    if (const sys::Status claimed = folder.createFile(disk, claim); !claimed) {
      if (claimed.error == EEXIST) continue;  // another station took it meanwhile
      return claimed;
    }
    claim.reset();
    const sys::Status status = writeProtocolFile(folder, disk, content, readOnly);
    if (!status) {
      (void)folder.remove(disk);  // the claim goes with the failed write
      return status;
    }
    written = folderPath / disk;
    return status;
  }
  const std::string last = numberedName(base, kLastNumber);
  const std::string disk = folder.findEntry(last).value_or(text::toUtf8(last));
  const sys::Status status = writeProtocolFile(folder, disk, content, readOnly);
  if (status) written = folderPath / disk;
  return status;
}

}  // namespace

ProtocolWords protocolWords(const frame::CoreTexts& texts) {
  using frame::CoreText;
  const auto t = [&texts](CoreText id) { return texts.text(id); };
  ProtocolWords w;
  w.order = {t(CoreText::OrderByNumber), t(CoreText::OrderMixedNumbered), t(CoreText::OrderMixedTestNumbers)};
  w.marking = {t(CoreText::MarkNone), t(CoreText::MarkAnswered), t(CoreText::MarkRightWrong)};
  w.on = t(CoreText::SwitchedOn);
  w.off = t(CoreText::SwitchedOff);
  w.states = {t(CoreText::AnswerOpen), t(CoreText::AnswerWrong), t(CoreText::AnswerRight)};
  return w;
}

const ProtocolWords& protocolWords61() {
  static const ProtocolWords words = protocolWords(frame::coreTexts61());
  return words;
}

const ProtocolForm& protocolForm61() {
  static const ProtocolForm form = [] {
    ProtocolForm f;
    f.words = protocolWords61();
    f.repair = [](const fs::path& file, std::string& text) {
      text = readProtocolTemplate(file);
      std::string fault;
      if (!isTemplateFault(text, &fault)) return sys::Status::success();
      text.clear();
      return sys::Status::failure(sys::SysCode::Refused, fault);
    };
    return f;
  }();
  return form;
}

sys::Status loadTemplate(const fs::path& docFolder, std::string_view kind, std::string_view number,
                         const ProtocolForm& form, std::string& text) {
  text.clear();
  const fs::path file = sys::disk::findNoCaseOr(docFolder, std::string(kind) + plainFileName(number) + ".rtf");
  std::error_code ec;
  if (!fs::is_regular_file(file, ec))
    return sys::Status::failure(sys::SysCode::Refused, faultMessage(file, form.texts->text(frame::CoreText::TemplateMissing)));
  sys::Status repaired = form.repair(file, text);
  if (!repaired) repaired.text = faultMessage(file, repaired.text);
  return repaired;
}

sys::Status protocolFolder(const fs::path& docFolder, std::string_view name, fs::path& folder) {
  folder = sys::disk::findNoCaseOr(docFolder, name);
  // Each missing step is made from the folder above it, no link followed
  // below a guarded folder; a shared folder's rights go to what is made.
  sys::Status status;
  (void)sys::HeldFolder::of(folder.string(), &status, true);
  return status;
}

std::string notWrittenMessage(const fs::path& file, const sys::Status& why, const frame::CoreTexts& texts) {
  const std::string refused = frame::refusalText(why, texts);
  return text::fromUtf8(file.string()) + kCrLf + texts.text(frame::CoreText::ProtocolNotWritten) +
         (refused.empty() ? frame::writeFailureReason(why.error != 0 ? why.error : EIO, texts) : refused);
}

fs::path listProtocolLock(const fs::path& folder) { return folder / ".protocols.lock"; }

// Protocols are shared by the users of every station: without the
// read-only mark the write bit goes to the group as well as the owner.
mode_t protocolMode(mode_t mode, bool readOnly) {
  return readOnly ? (mode & ~mode_t(0222)) : (mode | S_IWUSR | S_IWGRP);
}

const std::vector<std::string>& protocolPlaceholders() {
  static const std::vector<std::string> list = {
      "[DATETEST]", "[SURNAME]",  "[GROUP]",     "[NAMETEST]", "[SECTION]",   "[QUEALL]",
      "[TIMETEST]", "[TIMESTART]", "[TIMEEND]",  "[MIXER]",    "[INDICATION]", "[TIMER]",
      "[ALLOWATT]", "[HINT]",     "[QUETRUE]",   "[QUEFALSE]", "[QUEMISSED]", "[PERCENT]",
      "[BALLT]",    "[BALLQ]",    "[RESULT]",    "[TABLEA]",   "[NUMTEST]",   "[NUMTHEME]",
      "[TEXTQUE]",  "[TYPEANS]",  "[COUNTATT]",  "[FACTANS]",  "[TIMEQUE]"};
  return list;
}

std::string readProtocolTemplate(const fs::path& templateFile) {
  std::string data;
  (void)sys::disk::readWholeFile(templateFile, kMostProtocolBytes, data);  // empty when it cannot be read
  if (!data.empty() && data.back() == '\x1A') data.pop_back();
  return repairTemplatePlaceholders(data, protocolPlaceholders());
}

// CREATEFORMPROT: reads a protocol template and repairs its placeholders.
std::string CREATEFORMPROT(const fs::path& templateFile) { return readProtocolTemplate(templateFile); }

std::string fillPlaceholders(std::string_view text, const std::vector<NamedValue>& values, bool escapeRest) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const NamedValue* hit = nullptr;
    for (const NamedValue& v : values) {
      if (!v.first.empty() && text.compare(i, v.first.size(), v.first) == 0) {
        hit = &v;
        break;
      }
    }
    if (hit) {
      out += hit->second;
      i += hit->first.size();
    } else if (escapeRest) {
      out += rtfEscape(text.substr(i++, 1));
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::vector<NamedValue> runValues(const TestRun& run, std::string_view grade, int points,
                                  const text::Date& today, const ProtocolWords& words) {
  const double percent =
      run.questionCount > 0 ? std::round(run.right * 1000.0 / run.questionCount) / 10.0 : 0.0;
  const std::string b = " ";
  return named({
      {"DATETEST", text::formatDate(today)},
      {"SURNAME", b + rtfEscape(run.person)},
      {"GROUP", b + rtfEscape(run.group)},
      {"NAMETEST", b + rtfEscape(run.title)},
      {"SECTION", b + rtfEscape(sectionText(run))},
      {"QUEALL", b + fixed(run.questionCount, 3)},
      {"TIMETEST", b + fixed(run.minutes, 3)},
      {"TIMESTART", b + rtfEscape(run.startTime.substr(0, 5))},
      {"TIMEEND", b + rtfEscape(run.endTime.substr(0, 5))},
      {"QUETRUE", b + fixed(run.right, 3)},
      {"QUEFALSE", b + fixed(run.wrong, 3)},
      {"QUEMISSED", b + fixed(run.open, 3)},
      {"PERCENT", b + fixed(percent, 5, 1)},
      {"BALLT", b + fixed(points, 4)},
      {"RESULT", b + rtfEscape(grade)},
      {"MIXER", b + rtfEscape(oneOfThree(words.order, run.settings.questionOrder))},
      {"INDICATION", b + rtfEscape(oneOfThree(words.marking, run.settings.answeredMarking))},
      {"TIMER", b + rtfEscape(run.settings.timeLimit ? words.on : words.off)},
      {"ALLOWATT", b + fixed(run.settings.attemptsAllowed, 2)},
      {"HINT", b + rtfEscape(run.settings.hints ? words.on : words.off)},
  }, words);
}

std::vector<NamedValue> questionValues(const QuestionRow& q, int rowNumber, const ProtocolWords& words) {
  const std::string given = q.given.substr(0, std::min(q.given.size(), words.givenWidth));
  const int state = q.state >= 0 && q.state <= 2 ? q.state : 0;
  return named({
      {"NUMTEST", rowValue(rowNumber, words.rowNumberWidth)},
      {"NUMTHEME", rowValue(q.num, words.questionNumberWidth)},
      {"TEXTQUE", words.questionRtf ? words.questionRtf(q) : questionText(q.text)},
      {"TYPEANS", rtfEscape(words.states[static_cast<std::size_t>(state)])},
      {"COUNTATT", rowValue(q.attempts, words.attemptsWidth)},
      {"FACTANS", rtfEscape(text::padRight(given, words.givenWidth))},
      {"TIMEQUE", rowValue(q.seconds, words.secondsWidth)},
      {"BALLQ", fixed(q.points, 4)},
  }, words);
}

TemplateParts splitTemplate(std::string_view repaired, std::string_view marker, bool cutMarkers) {
  const std::string kRowMarker(marker);
  TemplateParts parts;
  const std::size_t first = repaired.find(kRowMarker);
  if (first == std::string_view::npos) {
    parts.head = std::string(repaired);
    return parts;
  }
  const std::size_t last = repaired.rfind(kRowMarker);
  const std::size_t end = last + kRowMarker.size();
  parts.hasRow = true;
  parts.head = std::string(repaired.substr(0, first));
  parts.foot = std::string(repaired.substr(end));
  const std::string_view stretch = repaired.substr(first, end - first);
  if (cutMarkers) {
    const std::string cut = text::replaceAll(stretch, kRowMarker, "");
    const RowBounds bounds = rowBounds(cut);
    parts.head += cut.substr(0, bounds.begin);
    parts.foot.insert(0, cut.substr(bounds.end));
    parts.row = text::trim(rowWithoutOwnMarks(std::string_view(cut).substr(bounds.begin, bounds.end - bounds.begin)));
    return parts;
  }
  parts.row = text::replaceAll(stretch, kRowMarker, " ");
  const std::size_t par = parts.row.find("\\par ");
  if (par != std::string::npos) parts.row.erase(par, 5);
  return parts;
}

TemplateParts splitTemplate(std::string_view repaired, const ProtocolWords& words) {
  return splitTemplate(repaired, words.bracketed ? "[" + kRowMarker + "]" : kRowMarker, words.cutMarkers);
}

namespace {

// Appends `next` to RTF that may end in a control word ("\\par"): a letter,
// digit or "-" that `next` begins with would be read as part of that word
// or as its number, so a blank, which ends the word and shows nothing, goes
// between them.
void appendAfterWord(std::string& rtf, const std::string& next) {
  const auto isWordChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  };
  if (!next.empty() && isWordChar(next.front())) {
    std::size_t at = rtf.size();
    while (at > 0 && isWordChar(rtf[at - 1]) && rtf[at - 1] != '-') --at;
    std::size_t slashes = 0;  // an even number is escaped backslashes, text
    while (at > slashes && rtf[at - 1 - slashes] == '\\') ++slashes;
    if (at < rtf.size() && slashes % 2 == 1) rtf += ' ';
  }
  rtf += next;
}

}  // namespace

std::string fillProtocol(const TemplateParts& parts, const TestRun& run, std::string_view grade, int points,
                         const text::Date& today, const ProtocolWords& words) {
  const std::vector<NamedValue> runVals = runValues(run, grade, points, today, words);
  std::string content = fillPlaceholders(parts.head, runVals);
  if (!parts.hasRow) return content;
  const std::string rowEnd = words.paragraphRows && !holdsTableRow(parts.row) ? " \\par" : kCrLf;
  int n = 0;
  for (const QuestionRow& q : run.questions)
    appendAfterWord(content, fillPlaceholders(parts.row, joined(questionValues(q, ++n, words), runVals)) + rowEnd);
  appendAfterWord(content, fillPlaceholders(parts.foot, runVals));
  return content;
}

std::string sectionText(const TestRun& run) {
  std::string s;
  for (const testfiles::Section& sec : run.sections) s += plain(sec.number) + "." + sec.name + " ";
  return s;
}

std::string plainFileName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      c = '_';
  }
  return out;
}

std::string personFileBase(std::string_view person) {
  const std::string name = plainFileName(person);
  const std::size_t room = kMostFileNameBytes - numberedName("", kLastNumber).size();
  std::size_t bytes = 0, kept = 0;
  for (; kept < name.size(); ++kept) {
    bytes += text::toUtf8(std::string_view(name).substr(kept, 1)).size();
    if (bytes > room) break;
  }
  return name.substr(0, kept);
}

std::string personProtocolName(std::string_view person, int number) {
  return numberedName(personFileBase(person), number);
}

ProtocolResult writePersonProtocol(const ProtocolPlace& place, const TestRun& run,
                                   std::string_view templateNumber, std::string_view grade, int points,
                                   const ProtocolForm& form) {
  ProtocolResult result;
  fs::path folder;
  const sys::Status folderMade = protocolFolder(place.docFolder, "STD", folder);
  std::string templateText;
  if (const sys::Status loaded = loadTemplate(place.docFolder, "prti", templateNumber, form, templateText); !loaded)
    return {false, {}, loaded.text};
  if (!folderMade) return {false, {}, notWrittenMessage(folder, folderMade, *form.texts)};

  const std::string content =
      fillProtocol(splitTemplate(templateText, form.words), run, grade, points, place.today, form.words);

  const sys::Status written =
      writeNumbered(folder, run.person, content, run.settings.readOnlyProtocols, result.file);
  result.written = written.ok();
  if (!result.written)
    result.message =
        notWrittenMessage(folder / text::toUtf8(personFileBase(run.person) + "_*.rtf"), written, *form.texts);
  return result;
}

// PROTOCOLSTD: writes the person's protocol of the run.
ProtocolResult PROTOCOLSTD(const ProtocolPlace& place, const TestRun& run, std::string_view templateNumber,
                           std::string_view grade, int points, const ProtocolForm& form) {
  return writePersonProtocol(place, run, templateNumber, grade, points, form);
}

ProtocolResult appendToListProtocol(const ProtocolPlace& place, const TestRun& run,
                                    std::string_view templateNumber, std::string_view grade, int points) {
  ProtocolResult result;
  fs::path folder;
  const sys::Status folderMade = protocolFolder(place.docFolder, "TST", folder);
  const ProtocolForm& form = protocolForm61();
  std::string templateText;
  if (const sys::Status loaded = loadTemplate(place.docFolder, "prts", templateNumber, form, templateText); !loaded)
    return {false, {}, loaded.text};
  const TemplateParts parts = splitTemplate(templateText);
  if (!parts.hasRow) return result;

  const std::vector<NamedValue> runVals = runValues(run, grade, points, place.today, form.words);
  const std::string row = fillPlaceholders(parts.row, runVals);

  std::string base = plainFileName(run.testFile);
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  const std::string name = base + "_" + plainFileName(templateNumber) + ".rtf";

  const fs::path file = sys::disk::findNoCaseOr(folder, name);
  if (!folderMade) return {false, {}, notWrittenMessage(folder, folderMade, *form.texts)};
  // Stations adding rows to one list protocol take turns.
  sys::FileLock lock(listProtocolLock(folder));
  if (!lock.opened()) return {false, {}, notWrittenMessage(file, lock.openStatus(), *form.texts)};
  if (!lock.held()) {
    result.message = form.texts->text(frame::CoreText::ListProtocolBusy);
    return result;
  }
  // The protocol is read and written in its folder held open, no link
  // followed: a link put at its name is refused, not read nor replaced.
  sys::Status held;
  const sys::HeldFolder protocols = sys::HeldFolder::of(folder.string(), &held);
  if (!protocols.ok()) return {false, {}, notWrittenMessage(file, held, *form.texts)};
  const std::string disk = file.filename().string();
  std::string content;
  if (protocols.kindOf(disk) != sys::EntryKind::None) {
    sys::Descriptor opened;
    if (const sys::Status read = protocols.openForReading(disk, opened); read.refusesEntry())
      return {false, {}, notWrittenMessage(file, read, *form.texts)};
    if (!opened.ok() || !sys::disk::readOpenFile(opened.get(), kMostProtocolBytes, content))
      return {false, {}, text::fromUtf8(file.string()) + kCrLf + form.texts->text(frame::CoreText::ProtocolNotRead)};
    const std::size_t marker = content.rfind(kListMarker);
    if (marker == std::string::npos)
      return {false, {}, text::fromUtf8(file.string()) + kCrLf + form.texts->text(frame::CoreText::ProtocolNoMarker)};
    content.insert(marker, row);
  } else {
    content = fillPlaceholders(parts.head, pick(runVals, {"NAMETEST", "DATETEST", "SECTION"})) +
              row + kListMarker + kCrLf + parts.foot;
  }
  if (const sys::Status written = writeProtocolFile(protocols, disk, content, run.settings.readOnlyProtocols);
      !written)
    return {false, {}, notWrittenMessage(file, written, *form.texts)};
  result.written = true;
  result.file = file;
  return result;
}

// PROTOCOLTST: adds the run's row to the list protocol.
ProtocolResult PROTOCOLTST(const ProtocolPlace& place, const TestRun& run, std::string_view templateNumber,
                           std::string_view grade, int points) {
  return appendToListProtocol(place, run, templateNumber, grade, points);
}

}  // namespace velmora::results
