// Opening a shared table where the person is told why it failed: the file
// and the reason in the program's words, never the table engine's English.
#pragma once
#include <string>
#include <string_view>

#include "platform/dbf/dbf.h"
#include "platform/sys/status.h"

namespace velmora::edition61 {

// "Таблица не открыта: " + the file (program text), CR LF, and why: the
// errno of the system call that failed, else the engine's cause.
std::string tableNotOpenedMessage(std::string_view file, const sys::Status& why);

// Opens `file` (program text, named with its extension, as the message
// names it) in a new work area. A failure keeps the engine's code and errno, its text
// being tableNotOpenedMessage.
sys::Status openTable(dbf::Engine& engine, const std::string& file, const std::string& alias, bool shared = true,
                      bool readOnly = false);

// Opens `file` shared, for writing where this user may write it, else for
// reading only: a station's user who may only read the settings or the
// roster (a pupil) reads them as anybody does, and a change he asks for is
// refused with changeRefusedMessage.
sys::Status openTableAsAllowed(dbf::Engine& engine, const std::string& file, const std::string& alias);

// Why a change to `table` cannot be made now: this user may not write its
// file ("Ошибка записи файла " + the file, CR LF, "Нет доступа к файлу"),
// or another station holds it (lockRefusedMessage).
std::string changeRefusedMessage(const dbf::Table& table);

}  // namespace velmora::edition61
