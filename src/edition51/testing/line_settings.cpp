/*
 * Maps the numeric settings line onto the core's named settings. A flag is true only when its slot
 * holds exactly 1, and the other slots are cast to int.
 */
#include "edition51/testing/line_settings.h"

namespace velmora::edition51 {

frame::Settings settingsFromLine(const SettingsLine& line) {
  const auto& t = line.testing;
  const auto& p = line.protocol;
  frame::Settings s;
  s.Q_MIX = static_cast<int>(t[0]);
  s.Q_IND = static_cast<int>(t[1]);
  s.Q_SEL = static_cast<int>(t[2]);
  s.T_TIME = t[3] == 1;
  s.Q_REP = static_cast<int>(t[4]);
  s.Q_AUTO = t[5] == 1;
  s.Q_HINT = t[6] == 1;
  s.T_STAT = t[7] == 1;
  s.T_SECT = t[8] == 1;
  s.P_ISET = p[0] == 1;
  s.P_SSET = p[1] == 1;
  s.P_INUM = static_cast<int>(p[2]);
  s.P_SNUM = static_cast<int>(p[3]);
  s.P_READ = p[4] == 1;
  // This edition does not count a person's starts of a test per day.
  s.T_REP = 99;
  // recordResults 1 gives WRK_REG 2; any other value gives 1.
  s.WRK_REG = line.recordResults == 1 ? 2 : 1;
  s.SIZE_SCR = static_cast<int>(line.windowSize);
  return s;
}

}  // namespace velmora::edition51
