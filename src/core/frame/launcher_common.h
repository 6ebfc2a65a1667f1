// What both editions' launchers do alike: the message for a mode this build
// does not have, and the opening of the product's web address.
#pragma once
#include <string>
#include <string_view>

namespace velmora::frame {

// The message shown for a mode this build does not have.
std::string modeUnavailableMessage(std::string_view mode);

// Opens the product's web address with the user's browser: only http and
// https addresses are handed over; false when refused or failed.
bool openWebLink(const std::string& address);

}  // namespace velmora::frame
