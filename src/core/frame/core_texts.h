// The messages the shared core code shows or returns, asked of the
// edition's catalogue: edition 6.1 keeps its built-in wording, edition 5.1
// takes its words from its text tables where they hold the message, and the
// core does not know which. Only messages that both editions reach are
// here; those of code that one edition alone runs stay with that code.
#pragma once
#include <string>

namespace velmora::frame {

enum class CoreText {
  HintButton,          // caption of the hint button before a question
  TestTooLarge,        // a working test too large to be loaded
  RefusedProjectName,  // before a typed project name that is no plain name
  RefusedFileName,     // before a media file name that is no plain name
  PlanTooBig,          // a plan picture larger than the screen allows
  PlanTooSmall,        // a plan picture too small to mark an answer on
  EndNotWritten,       // the run's end not written: before the run's identifier
  EndNotWrittenTail,   // ... and after it
  ProtocolNotWritten,  // after the protocol's file, before why it was not written
  NoDiskSpace,         // why: the disk is full
  FileTooLarge,        // the file would grow past the allowed size
  NameTooLong,         // the file name is too long
  NoWriteRight,        // the folder may not be written
  WriteErrorCode,      // any other failure: before its code
  TemplateMissing,     // the protocol template is not there
  OrderByNumber,       // protocol words: questions in the test's order
  OrderMixedNumbered,  // mixed, numbered in the shown order
  OrderMixedTestNumbers,  // mixed, numbered as in the test
  MarkNone,            // answered questions not marked
  MarkAnswered,        // answered questions marked
  MarkRightWrong,      // right and wrong answers marked apart
  SwitchedOn,          // a time limit or hints switched on
  SwitchedOff,         // ... switched off
  AnswerOpen,          // an answer's state: not yet final
  AnswerWrong,         // wrong
  AnswerRight,         // right
  ListProtocolBusy,    // another station is adding to the list protocol
  ProtocolNotRead,     // after the list protocol's file: it could not be read
  ProtocolNoMarker,    // ... it holds no place for the next row
  TableNotOpened,      // a table could not be opened: before its file, then why
  TableDamaged,        // why: the file is not a readable table
  // Where the program writes, locks or copies to, an entry of another kind
  // than a regular file (or a folder on the way) is refused; before its path:
  RefusedLink,         // a symbolic link
  RefusedFifo,         // a named pipe
  RefusedDevice,       // a device
  RefusedSocket,       // a socket
  RefusedFolder,       // a folder where a file is written
  RefusedHardLink,     // a regular file with more than one name
  RefusedEntry,        // anything else that is no regular file
};
inline constexpr int kCoreTextCount = static_cast<int>(CoreText::RefusedEntry) + 1;

class CoreTexts {
 public:
  virtual ~CoreTexts() = default;
  virtual std::string text(CoreText id) const = 0;
};

// Edition 6.1's texts, built into the program.
const CoreTexts& coreTexts61();

// Why a file could not be written (the errno of the failed call), in the
// person's words: no room, too large, name too long, no right, else the code.
std::string writeFailureReason(int error, const CoreTexts& texts);

}  // namespace velmora::frame
