// A built program started (as root) where another user took, in the
// temporary folder they share, the name of its working folder (a folder of
// that user's open to all) and of its lock folder (a link to a folder of
// theirs): the program still runs, in a fresh private folder; a second
// start still says it runs; and the folder of a run that was killed is
// removed by the next run.
#pragma once
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/work_folder.h"
#include "program_process.h"

namespace velmora::testutil {

// `program` is the program file in a laid-out folder `folder`; `answering`
// the program built with its stop message answered, put in its place for
// the later starts; `edition` "VR6" or "VR5". "" when all went so.
inline std::string startPastAnotherUsersNames(const std::string& folder, const std::string& program,
                                              const std::string& answering, const std::string& edition,
                                              std::vector<std::string> env) {
  namespace fs = std::filesystem;
  const uid_t other = 4361;
  const std::string tmp = folder + "/tmp", home = folder + "/home", theirs = tmp + "/theirs";
  const std::string leaf = edition + "-" + sys::programKey(fs::canonical(program)).substr(0, 8) + "-0";
  ::mkdir(tmp.c_str(), 01777);
  ::chmod(tmp.c_str(), 01777);
  ::mkdir(home.c_str(), 0700);
  for (const std::string& f : {tmp + "/" + leaf, theirs}) {
    ::mkdir(f.c_str(), 0777);
    if (::chmod(f.c_str(), 0777) != 0 || ::chown(f.c_str(), other, other) != 0) return "cannot plant " + f;
  }
  if (::symlink(theirs.c_str(), (tmp + "/velmora-0").c_str()) != 0) return "cannot plant the link";
  env.insert(env.end(), {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp, "HOME=" + home});
  const auto start = [&](const std::string& out) {
    FILE* f = std::fopen(out.c_str(), "w");
    const pid_t pid = startProgram(program, env, f ? fileno(f) : -1);
    if (f) std::fclose(f);
    return pid;
  };

  const pid_t first = start(folder + "/first.out");
  const std::vector<std::string> made = waitForEntries(tmp, leaf + "-", 1, 60);
  if (made.size() != 1) {
    endAll({first});
    std::ifstream said(folder + "/first.out");
    std::stringstream s;
    s << said.rdbuf();
    return "the first start made no folder of its own; it said: " + s.str();
  }
  std::string problem;
  struct stat st {};
  if (::lstat(made[0].c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != 0 || (st.st_mode & 07777) != 0700)
    problem = "the working folder is not private: " + made[0];

  fs::rename(answering, program);
  const pid_t second = start(folder + "/second.out");
  const int code = waitExit(second, 60);
  std::ifstream said(folder + "/second.out");
  std::stringstream s;
  s << said.rdbuf();
  if (problem.empty() && (code != 0 || s.str() != "Stop: Программа уже запущена\n"))
    problem = "the second start ended with " + std::to_string(code) + " saying: " + s.str();

  ::kill(first, SIGKILL);
  waitExit(first, 30);
  const pid_t third = start(folder + "/third.out");
  std::vector<std::string> now;
  pollUntil([&] {
    now = waitForEntries(tmp, leaf + "-", 1, 0);
    return now.size() == 1 && now[0] != made[0];
  });
  if (problem.empty() && (now.size() != 1 || now[0] == made[0]))
    problem = "the next run did not take the place of the killed run's folder";
  endAll({third});
  if (problem.empty() && (::lstat((tmp + "/" + leaf).c_str(), &st) != 0 || st.st_uid != other))
    problem = "the other user's folder was changed";
  return problem;
}

}  // namespace velmora::testutil
