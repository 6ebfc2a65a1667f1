// "Старт тест"_s: a Russian literal (platform/text/literal.h) as an owned
// std::string of windows-1251 bytes, ready for captions and messages.
#pragma once
#include <string>

#include "platform/text/literal.h"

namespace velmora::text::literals {

template <Utf8Literal L>
std::string operator""_s() {
  return std::string(operator""_w<L>());
}

}  // namespace velmora::text::literals
