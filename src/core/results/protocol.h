// Printable protocols of a test run, filled from RTF templates in the
// documents folder: the individual protocol (DOCUM/STD/<person>_<k>.rtf, one
// table row per question) and the list protocol of a test
// (DOCUM/TST/<test>_<n>.rtf, one row per run, added before the last "%%%").
#pragma once
#include <array>
#include <cstdint>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/frame/core_texts.h"
#include "platform/sys/status.h"
#include "platform/text/strings.h"
#include "core/results/test_run.h"

namespace velmora::results {

namespace fs = std::filesystem;

// Largest template or protocol file read: a list protocol gains a row of
// about a kilobyte per run, so this holds some hundred thousand runs.
inline constexpr std::uintmax_t kMostProtocolBytes = std::uintmax_t{128} << 20;

// The 29 placeholders with their brackets, in the order CLEARTAGRTF tries them.
const std::vector<std::string>& protocolPlaceholders();

// Reads a template whole (a final 0x1A dropped) and repairs it with
// CLEARTAGRTF; a fault (also an unreadable file) comes back as a fault text.
std::string readProtocolTemplate(const fs::path& templateFile);
// CREATEFORMPROT: reads a protocol template and repairs its placeholders.
std::string CREATEFORMPROT(const fs::path& templateFile);

// Bare placeholder name and the RTF text that takes its place.
using NamedValue = std::pair<std::string, std::string>;

// The words and widths with which an edition fills its templates. Texts are
// windows-1251 and escaped when they are put in.
struct ProtocolWords {
  std::array<std::string, 3> order;    // by question order 1..3
  std::array<std::string, 3> marking;  // by answered-question marking 1..3
  std::string on, off;                 // time limit and hints
  std::array<std::string, 3> states;   // answer state: open, wrong, right
  // Widths of the row values; 0 writes them plain.
  int rowNumberWidth = 0, questionNumberWidth = 0, attemptsWidth = 0, secondsWidth = 0;
  std::size_t givenWidth = 150;  // answers cut or blank-padded to this width
  // Whether the repaired template keeps the brackets around the names.
  bool bracketed = false;
  // Whether a row that is no table row ends in a paragraph mark, so that
  // each row stands on a line of its own.
  bool paragraphRows = false;
  // Whether the row markers are cut out of the row and the row's blanks
  // trimmed, so that nothing stands between the rows of a table; otherwise
  // each marker becomes one blank.
  bool cutMarkers = false;
  // The question's RTF text; empty: its recorded text, escaped, line ends
  // made paragraph marks.
  std::function<std::string(const QuestionRow&)> questionRtf;
};
// The words of an edition's texts (widths and the rest as they start).
ProtocolWords protocolWords(const frame::CoreTexts& texts);
const ProtocolWords& protocolWords61();

// Replaces the bare names in one pass from left to right: text inserted for
// one name is never searched again. At one position the first name of the
// list that matches wins.
// With `escapeRest` the text between the names is RTF-escaped: plain text
// (windows-1251) becomes RTF with the values as its only control words.
std::string fillPlaceholders(std::string_view text, const std::vector<NamedValue>& values,
                             bool escapeRest = false);

// The run values (DATETEST ... HINT) and the question values of the row
// numbered `rowNumber`, RTF-escaped.
std::vector<NamedValue> runValues(const TestRun& run, std::string_view grade, int points,
                                  const text::Date& today, const ProtocolWords& words);
std::vector<NamedValue> questionValues(const QuestionRow& q, int rowNumber,
                                       const ProtocolWords& words);

// A repaired template cut at its row part: head before the first "TABLEA",
// row from the first to the end of the last "TABLEA" (each marker made one
// blank, then the first "\par " removed), foot after the last.
struct TemplateParts {
  std::string head, row, foot;
  bool hasRow = false;
};
// `marker` is the row marker as the repaired template holds it. With
// `cutMarkers` the markers are cut out instead; braces of the row part that
// close groups opened before it stay with the head, and those that open
// groups it leaves open with the foot, so that the row holds whole groups
// and the protocol's braces balance with any number of rows. The row's
// own paragraph marks outside its groups go: the first when nothing shows
// before it, and, in a row that is no table row, the last when nothing
// shows after it (each copy is ended by the row end the filler writes);
// marks with text on both sides part the row's lines and stay. Then its
// blanks at both ends go.
TemplateParts splitTemplate(std::string_view repaired, std::string_view marker = "TABLEA",
                            bool cutMarkers = false);
// The same with the marker and its treatment as an edition's words say.
TemplateParts splitTemplate(std::string_view repaired, const ProtocolWords& words);

// A whole protocol: the head, one copy of the row per question with the
// question values, the foot; run values filled everywhere.
std::string fillProtocol(const TemplateParts& parts, const TestRun& run, std::string_view grade, int points,
                         const text::Date& today, const ProtocolWords& words);

// The chosen sections: for each its number, ".", its name and one blank.
std::string sectionText(const TestRun& run);

// A person's name made into a plain file name: the characters a file name may
// not hold (\ / : * ? " < > | and control characters) become "_".
std::string plainFileName(std::string_view name);

// The longest file name a folder takes, in bytes of its name on disk (UTF-8).
inline constexpr std::size_t kMostFileNameBytes = 255;
// The person's part of an individual protocol's name, <person>_<k>.rtf: the
// plain file name of the person, cut at a whole character where its name on
// disk (UTF-8, two bytes a Cyrillic letter) would leave no room for "_99.rtf"
// within kMostFileNameBytes. Every number of one person keeps the same part,
// and the protocol itself holds the name whole.
std::string personFileBase(std::string_view person);
// The individual protocol's file name numbered `number` (windows-1251).
std::string personProtocolName(std::string_view person, int number);

struct ProtocolPlace {
  fs::path docFolder;        // the program's DOCUM folder
  text::Date today = text::today();
};

struct ProtocolResult {
  bool written = false;
  fs::path file;             // the protocol written
  // To show the person (windows-1251); empty: nothing to show. A protocol
  // not written always has one (the file or folder and why: no template, a
  // full disk, a name too long, no write rights ...), except a list
  // template without a row part, which is written nowhere by design.
  std::string message;
};

// How an edition reads and fills its templates.
struct ProtocolForm {
  ProtocolWords words;
  // Reads and repairs a template file into `text`, left empty on failure;
  // a failure's text is the reason (windows-1251).
  std::function<sys::Status(const fs::path& file, std::string& text)> repair;
  // The edition's texts for the messages of a template that is not there
  // and of a protocol not written (must outlive the form).
  const frame::CoreTexts* texts = &frame::coreTexts61();
};
const ProtocolForm& protocolForm61();

// The template DOCUM/<kind><n>.rtf read and repaired into `text`. A
// failure's text is the message to show (the file and why it can't be
// used): Refused for a template that is not there (no regular file), else
// the form's cause.
sys::Status loadTemplate(const fs::path& docFolder, std::string_view kind, std::string_view number,
                         const ProtocolForm& form, std::string& text);

// The protocols' folder `name` under DOCUM, made when missing; `folder`
// gets its path either way. A failure to make it carries the errno.
sys::Status protocolFolder(const fs::path& docFolder, std::string_view name, fs::path& folder);
// The message of a protocol not written: the file (or folder) and why (the
// entry refused and what it is, or the errno's reason).
std::string notWrittenMessage(const fs::path& file, const sys::Status& why, const frame::CoreTexts& texts);
// The lock file through which stations take turns at the list protocols of `folder`.
fs::path listProtocolLock(const fs::path& folder);
// The mode of a protocol that every station's users share, from the mode it
// keeps or gets when written, with the settings' read-only mark: without
// it the write bit goes to the owner and the group.
mode_t protocolMode(mode_t mode, bool readOnly);

// Writes the individual protocol from DOCUM/prti<n>.rtf.
ProtocolResult writePersonProtocol(const ProtocolPlace& place, const TestRun& run,
                                   std::string_view templateNumber, std::string_view grade, int points,
                                   const ProtocolForm& form);
// PROTOCOLSTD: writes the person's protocol of the run.
ProtocolResult PROTOCOLSTD(const ProtocolPlace& place, const TestRun& run,
                           std::string_view templateNumber, std::string_view grade, int points,
                           const ProtocolForm& form);
// Adds the run's row to the list protocol from DOCUM/prts<n>.rtf, under a lock
// shared by every station.
ProtocolResult appendToListProtocol(const ProtocolPlace& place, const TestRun& run,
                                    std::string_view templateNumber, std::string_view grade, int points);
// PROTOCOLTST: adds the run's row to the list protocol.
ProtocolResult PROTOCOLTST(const ProtocolPlace& place, const TestRun& run,
                           std::string_view templateNumber, std::string_view grade, int points);

}  // namespace velmora::results
