/*
 * Builds the message for a mode this build does not offer, and opens an address in the browser
 * only after it passes the web-address check.
 */
#include "core/frame/launcher_common.h"

#include "platform/sys/launch.h"
#include "platform/text/literal.h"

namespace velmora::frame {

using namespace velmora::text::literals;

std::string modeUnavailableMessage(std::string_view mode) {
  return std::string("Режим \""_w) + std::string(mode) + std::string("\" пока недоступен."_w);
}

bool openWebLink(const std::string& address) {
  if (!sys::isWebAddress(address)) return false;
  return sys::openDocument(address).ok();
}

}  // namespace velmora::frame
