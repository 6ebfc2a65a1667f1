// A program module (the page engine, the sound player) that is not loaded is
// told to the person in a message box naming the file and why.
#pragma once
#include <string>

#include "platform/sys/modules.h"

namespace velmora::frame {

// The message for a module that is not loaded (windows-1251, lines by CR LF).
std::string moduleFailureText(const sys::ModuleEntry& failure);

// From now on each module that cannot be loaded is shown in a message box
// titled `title`.
void showModuleFailures(std::string title);

}  // namespace velmora::frame
