/*
 * Finds the effective user's login name and the host name, converted from the disk's UTF-8 to
 * program text.
 */
#include "platform/sys/identity.h"

#include <pwd.h>
#include <unistd.h>

#include "platform/sys/paths.h"

namespace velmora::sys {

std::string userName() {
  if (const passwd* pw = ::getpwuid(::geteuid())) return programName(pw->pw_name);
  std::string u = envValue("LOGNAME");
  return programName(u.empty() ? envValue("USER") : u);
}

std::string computerName() {
  char buf[256] = {};
  // One byte is held back so the zeroed buffer stays terminated even when the name is cut short.
  if (::gethostname(buf, sizeof buf - 1) != 0) return "";
  return programName(buf);
}

}  // namespace velmora::sys
