// Printable protocols of a test run, filled from RTF templates in the
// documents folder: the individual protocol (DOCUM/STD/<person>_<k>.rtf, one
// table row per question) and the list protocol of a test
// (DOCUM/TST/<test>_<n>.rtf, one row per run, added before the last "%%%").
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/strings.h"
#include "results/core/test_run.h"

namespace velmora::results {

namespace fs = std::filesystem;

// Largest template or protocol file read: a list protocol gains a row of
// about a kilobyte per run, so this holds some hundred thousand runs.
inline constexpr std::uintmax_t kMostProtocolBytes = std::uintmax_t{128} << 20;

// The 29 placeholders with their brackets, in the order CLEARTAGRTF tries them.
const std::vector<std::string>& protocolPlaceholders();

// Reads a template whole (a final 0x1A dropped) and repairs it with
// CLEARTAGRTF; a fault (also an unreadable file) comes back as a fault text.
std::string CREATEFORMPROT(const fs::path& templateFile);

// Bare placeholder name and the RTF text that takes its place.
using NamedValue = std::pair<std::string, std::string>;

// Replaces the bare names in one pass from left to right: text inserted for
// one name is never searched again. At one position the first name of the
// list that matches wins.
std::string fillPlaceholders(std::string_view text, const std::vector<NamedValue>& values);

// The run values (DATETEST ... HINT) and the question values of the row
// numbered `rowNumber`, RTF-escaped.
std::vector<NamedValue> runValues(const TestRun& run, std::string_view grade, int points,
                                  const text::Date& today);
std::vector<NamedValue> questionValues(const QuestionRow& q, int rowNumber);

// A repaired template cut at its row part: head before the first "TABLEA",
// row from the first to the end of the last "TABLEA" (each marker made one
// blank, then the first "\par " removed), foot after the last.
struct TemplateParts {
  std::string head, row, foot;
  bool hasRow = false;
};
TemplateParts splitTemplate(std::string_view repaired);

// A person's name made into a plain file name: the characters a file name may
// not hold (\ / : * ? " < > | and control characters) become "_".
std::string plainFileName(std::string_view name);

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

// Writes the individual protocol from DOCUM/prti<n>.rtf.
ProtocolResult PROTOCOLSTD(const ProtocolPlace& place, const TestRun& run,
                           std::string_view templateNumber, std::string_view grade, int points);
// Adds the run's row to the list protocol from DOCUM/prts<n>.rtf, under a lock
// shared by every station.
ProtocolResult PROTOCOLTST(const ProtocolPlace& place, const TestRun& run,
                           std::string_view templateNumber, std::string_view grade, int points);

}  // namespace velmora::results
