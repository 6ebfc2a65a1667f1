// Russian literals of the testing window as std::string (windows-1251):
// "Старт тест"_s goes straight into captions and messages.
#pragma once
#include <string>

#include "platform/text/literal.h"

namespace velmora::testing::ui_text {

template <text::Utf8Literal L>
std::string operator""_s() {
  return std::string(text::literals::operator""_w<L>());
}

}  // namespace velmora::testing::ui_text
