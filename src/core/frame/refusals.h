// The message that refuses an entry where the program writes, locks or
// copies to: a link, a named pipe, a device, a folder or a file of several
// names put at a name in a folder others write into. Both editions tell it
// in the words of their catalogue, naming the entry, as they tell a linked
// media file.
#pragma once
#include <string>
#include <string_view>

#include "core/frame/core_texts.h"
#include "platform/sys/status.h"

namespace velmora::frame {

// The words for the entry `path` (program text) of the kind `kind`.
std::string entryRefusal(sys::EntryKind kind, std::string_view path, const CoreTexts& texts = coreTexts61());
// The same for a status that refuses an entry (sys::Status::refusesEntry);
// "" for any other status.
std::string refusalText(const sys::Status& status, const CoreTexts& texts = coreTexts61());
// `message`, and after it on a line of its own (CR LF) the words for the
// entry the status refused; `message` alone for any other status.
std::string withRefusal(std::string message, const sys::Status& status, const CoreTexts& texts = coreTexts61());

}  // namespace velmora::frame
