/*
 * Opens the help file from the program folder. When that fails, it shows a box naming the file and
 * the reason. A missing file and a file that nothing opens get different reasons.
 */
#include "core/frame/ui/help_file.h"

#include "core/frame/ui/dialogs.h"
#include "platform/sys/files.h"
#include "platform/sys/launch.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"

namespace velmora::frame {

using namespace velmora::text::literals;

bool openHelpFile(std::string_view title, const std::string& programFolder) {
  const std::string file = sys::joinPath(programFolder, std::string(HELPFILE));
  const bool present = sys::fileExists(file);
  // A file that is present but fails to open is reported as having no program to open it.
  if (present && sys::openFileWatched(file).ok()) return true;
  const std::string why = present ? std::string("На компьютере нет программы, которая открывает этот файл"_w)
                                  : std::string("Файла нет в папке программы"_w);
  showMessage(title, std::string("Справка не открывается:"_w) + "\r\n" + file + "\r\n" + why);
  return false;
}

}  // namespace velmora::frame
