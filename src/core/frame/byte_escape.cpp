/*
 * Swaps bytes 0x1A and 0x00 with marker texts and back.
 */
#include "core/frame/byte_escape.h"

#include "platform/text/strings.h"

namespace velmora::frame {

namespace {
// The explicit length 1 keeps the NUL byte; built from the bare literal, the view would be empty.
constexpr std::string_view kByte1A{"\x1A", 1};
constexpr std::string_view kByte00{"\0", 1};
}  // namespace

std::string maskBytes(std::string_view data, std::string_view first, std::string_view second) {
  return text::replaceAll(text::replaceAll(data, kByte1A, first), kByte00, second);
}

std::string unmaskBytes(std::string_view data, std::string_view first, std::string_view second) {
  return text::replaceAll(text::replaceAll(data, first, kByte1A), second, kByte00);
}

}  // namespace velmora::frame
