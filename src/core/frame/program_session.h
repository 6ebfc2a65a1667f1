// What each program takes before its first window and holds until it ends:
// the guard that keeps a program file to one running copy per user session,
// and the station's private working folder (PATHTMP), named for the edition
// and the program file. No other user can stop a start, hold its guard or
// reach its working folder.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/single_instance.h"
#include "platform/sys/work_folder.h"

namespace velmora::frame {

class ProgramSession {
 public:
  enum class Start {
    Run,             // the program goes on
    AlreadyRunning,  // another copy of this program file runs in the session: end with 0
    NoWorkFolder,    // no working folder could be had: end with 1
  };

  // Takes the guard for `programFile` and, when this is the only copy, the
  // working folder sys::workFolderLeaf(edition, programFile) ("VR6" or
  // "VR5"). A fresh working folder goes with the session.
  ProgramSession(std::string_view edition, const std::string& programFile);
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  Start start() const { return start_; }
  // What the program shows before its first window (windows-1251): for
  // AlreadyRunning and NoWorkFolder the message that ends it; for Run, when
  // no lock could be taken (another user holds every place a lock can go,
  // and the user has no home of his own), that a second start is not kept
  // from running; "" otherwise.
  const std::string& message() const { return message_; }
  // The working folder with a trailing "/" ("" unless Run).
  std::string workFolder() const { return work_ ? work_->path() : std::string(); }
  const sys::SingleInstance& guard() const { return guard_; }

 private:
  sys::SingleInstance guard_;
  std::optional<sys::WorkFolder> work_;
  Start start_ = Start::Run;
  std::string message_;
};

}  // namespace velmora::frame
