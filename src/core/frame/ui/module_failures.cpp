/*
 * Turns a module that failed to load into message-box text. moduleFailureText joins a heading, the
 * file's program name and a reason that reason() picks from the entry's fault, with CR LF between
 * the lines. showModuleFailures registers a handler with sys that shows this text in a message box
 * for each failure reported after the call, under the title it captured.
 */
#include "core/frame/ui/module_failures.h"

#include "core/frame/ui/dialogs.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"

namespace velmora::frame {

using namespace velmora::text::literals;

namespace {

// Each listed fault gives a single reason line. Any other fault gives two lines: a fixed line,
// then the loader's name for the file.
std::string reason(const sys::ModuleEntry& e) {
  switch (e.fault) {
    case sys::ModuleFault::Missing: return std::string("файла нет рядом с программой"_w);
    case sys::ModuleFault::Link: return std::string("это ссылка, а не сам файл"_w);
    case sys::ModuleFault::NotRegular: return std::string("это не обычный файл"_w);
    case sys::ModuleFault::Owner: return std::string("его владелец - не root и не владелец программы"_w);
    case sys::ModuleFault::Writable: return std::string("его могут изменять не только его владелец"_w);
    case sys::ModuleFault::Unreadable: return std::string("не удается узнать его владельца и права"_w);
    case sys::ModuleFault::NoEntry: return std::string("в нем нет точки входа программы"_w);
    // The loader's words name files as the disk spells them.
    default: return std::string("загрузчик его не принял"_w) + "\r\n" + sys::programName(e.loader);
  }
}

}  // namespace

std::string moduleFailureText(const sys::ModuleEntry& e) {
  return std::string("Модуль программы не загружен:"_w) + "\r\n" + sys::programName(e.file) + "\r\n" + reason(e);
}

void showModuleFailures(std::string title) {
  // The title is moved into the handler, so it stays valid after the caller's string is gone.
  sys::setModuleFailureHandler([title = std::move(title)](const sys::ModuleEntry& e) {
    showMessage(title, moduleFailureText(e));
  });
}

}  // namespace velmora::frame
