/*
 * Sets up a program's start in a fixed order. The single-copy guard comes first, and the working
 * folder is taken only when no other copy runs. Each failure records its Start value and message.
 * A missing guard at Run only adds a warning message.
 */
#include "core/frame/program_session.h"

#include "platform/text/literal.h"

namespace velmora::frame {

using namespace velmora::text::literals;

ProgramSession::ProgramSession(std::string_view edition, const std::string& programFile) : guard_(programFile) {
  if (guard_.alreadyRunning()) {
    start_ = Start::AlreadyRunning;
    message_ = "Программа уже запущена"_s;
    return;
  }
  // The folder is created here rather than in the initialiser list, so that work_ stays empty for
  // AlreadyRunning and workFolder() gives "".
  const sys::WorkFolder& work = work_.emplace(sys::workFolderLeaf(edition, programFile));
  if (!work) {
    start_ = Start::NoWorkFolder;
    message_ = "Рабочая папка недоступна: "_s + work.expected();
    return;
  }
  if (!guard_.guarded()) message_ = "Защита от повторного запуска недоступна: "_s + guard_.expectedFolder();
}

}  // namespace velmora::frame
