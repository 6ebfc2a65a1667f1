// The settings in force, as a value both editions fill their own way
// (edition 6.1 from its settings record, edition 5.1 from its settings
// line) and testing reads.
#pragma once
#include <string>

namespace velmora::frame {

struct Settings {
  int SIZE_SCR = 1;     // window size of testing and editor windows, 1-5
  int Q_MIX = 1;        // question order, 1-3
  int Q_IND = 3;        // marking of answered questions, 1-3
  int Q_SEL = 1;        // 1 all questions, 2 a random pick per section
  bool T_TIME = true;   // time limit enforced
  int Q_REP = 1;        // attempts per question, 0-3
  int T_REP = 3;        // starts of one test per person and day, 1-99
  bool Q_AUTO = true;   // automatic move to the next open question
  bool Q_HINT = false;  // hints allowed
  bool T_STAT = true;   // statistics shown
  bool T_SECT = false;  // the person chooses the sections
  bool P_ISET = false;  // individual protocol written
  bool P_SSET = false;  // list protocol written
  int P_INUM = 1;       // individual protocol template, 1-99
  int P_SNUM = 1;       // list protocol template, 1-99
  bool P_READ = false;  // protocols made read-only
  std::string PW_32;    // administrator password check value; empty = none
  int WRK_REG = 2;      // results recorded when above 1
  std::string PATH_PRG; // results folder as stored; blank = the program's own folder
};

}  // namespace velmora::frame
