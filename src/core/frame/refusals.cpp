/*
 * Turns a refused entry into catalogue words. entryRefusal picks the text by the entry's kind and
 * appends the path. refusalText does so only for statuses that refuse an entry. withRefusal adds
 * that line under a message, and leaves the message alone when there is nothing to add.
 */
#include "core/frame/refusals.h"

#include "platform/sys/paths.h"

namespace velmora::frame {

std::string entryRefusal(sys::EntryKind kind, std::string_view path, const CoreTexts& texts) {
  const CoreText id = [kind] {
    switch (kind) {
      case sys::EntryKind::Link: return CoreText::RefusedLink;
      case sys::EntryKind::Fifo: return CoreText::RefusedFifo;
      case sys::EntryKind::Device: return CoreText::RefusedDevice;
      case sys::EntryKind::Socket: return CoreText::RefusedSocket;
      case sys::EntryKind::Folder: return CoreText::RefusedFolder;
      case sys::EntryKind::HardLinked: return CoreText::RefusedHardLink;
      // Regular files, and any kind without a text of its own, fall back to the general refusal
      // text.
      default: return CoreText::RefusedEntry;
    }
  }();
  return texts.text(id) + std::string(path);
}

std::string refusalText(const sys::Status& status, const CoreTexts& texts) {
  if (!status.refusesEntry()) return "";
  // The path shown is the entry converted by sys::programName, not the raw status text.
  return entryRefusal(status.entryKind, sys::programName(status.entry), texts);
}

std::string withRefusal(std::string message, const sys::Status& status, const CoreTexts& texts) {
  if (const std::string refused = refusalText(status, texts); !refused.empty()) message += "\r\n" + refused;
  return message;
}

}  // namespace velmora::frame
