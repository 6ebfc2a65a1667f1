// The program's folders as both editions find and tidy them.
#pragma once
#include <string>
#include <string_view>

#include "core/common/program_folders.h"

namespace velmora::frame {

// The folder part of a program file's path, without a trailing "/".
using common::programFolderOf;

// The exit's clean-up of the working folder: deletes the regular files named
// "*.vrd" (any case) there; links, folders and other files stay. Returns the
// number deleted.
int deleteWorkingCopies(const std::string& workingFolder);

}  // namespace velmora::frame
