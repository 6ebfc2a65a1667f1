// Who and where: the login name and the host name, as program texts.
#pragma once
#include <string>

namespace velmora::sys {

std::string userName();      // login name of the effective user ("" when unknown)
std::string computerName();  // host name ("" when unknown)

}  // namespace velmora::sys
