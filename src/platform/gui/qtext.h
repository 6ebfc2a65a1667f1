// The one crossing of texts into the toolkit: windows-1251 <-> QString.
#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "platform/text/cp1251.h"

namespace velmora::gui {

inline QString qs(std::string_view cp1251) {
  std::u16string u = text::toUtf16(cp1251);
  return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

inline std::string cp(const QString& s) {
  return text::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                             static_cast<size_t>(s.size())));
}

}  // namespace velmora::gui
