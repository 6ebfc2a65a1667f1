/*
 * Starts outside programs that show files and web addresses, never through a shell. The open calls
 * take the opener or text-viewer command, append the target and pass the argument vector to
 * spawnDetached or spawnWatched. The commands can be replaced at any time under a mutex.
 * spawnWatched polls the child's exit for a while, so a program that gives up at once is reported
 * as a failure.
 */
#include "platform/sys/launch.h"

#include <cerrno>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"

// The process environment, passed unchanged to every started program.
extern char** environ;

namespace velmora::sys {
namespace {

std::mutex gMutex;
std::vector<std::string> gOpener{"xdg-open"};
std::vector<std::string> gViewer{"xdg-open"};

// A copy is taken under the lock, so a later setOpener or setTextViewer cannot change the vector
// while a caller is using it.
std::vector<std::string> command(const std::vector<std::string>& c) {
  std::lock_guard<std::mutex> l(gMutex);
  return c;
}

Status missingFile() { return Status::systemFailure("no such file", ENOENT); }

// The command with the file's absolute disk name appended.
std::vector<std::string> withFile(const std::vector<std::string>& cmd, const std::string& path) {
  std::string disk = diskName(path);
  char buf[PATH_MAX];
  // If realpath fails, the unresolved disk name is used as it is; on success "docs/a.txt" becomes
  // an absolute path.
  if (::realpath(disk.c_str(), buf)) disk = buf;
  std::vector<std::string> argv = cmd;
  argv.push_back(disk);
  return argv;
}

Status openFile(const std::vector<std::string>& cmd, const std::string& path) {
  // A folder is accepted too, but openFileWatched and openTextFile accept only files.
  if (!fileExists(path) && !folderExists(path)) return missingFile();
  return spawnDetached(withFile(cmd, path));
}

}  // namespace

void setOpener(std::vector<std::string> c) {
  std::lock_guard<std::mutex> l(gMutex);
  gOpener = std::move(c);
}

void setTextViewer(std::vector<std::string> c) {
  std::lock_guard<std::mutex> l(gMutex);
  gViewer = std::move(c);
}

std::vector<std::string> textViewer() { return command(gViewer); }

bool hasScheme(const std::string& t) {
  size_t colon = t.find(':');
  // "C:\a" has its colon at index 1 and is not a scheme; "mailto:x" is.
  if (colon == std::string::npos || colon < 2) return false;  // "C:" is a drive, not a scheme
  if (!std::isalpha(static_cast<unsigned char>(t[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool isWebAddress(const std::string& t) {
  std::string head = text::lower(t.substr(0, 8));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

Status openDocument(const std::string& target) {
  std::vector<std::string> cmd = command(gOpener);
  if (isWebAddress(target)) {
    std::vector<std::string> argv = cmd;
    argv.push_back(diskName(target));
    return spawnDetached(argv);
  }
  if (hasScheme(target)) return Status::failure(SysCode::Refused, "no web address and no file");
  return openFile(cmd, target);
}

Status openFileWatched(const std::string& path) {
  if (!fileExists(path)) return missingFile();
  return spawnWatched(withFile(command(gOpener), path), kViewerWatchMs);
}

Status openTextFile(const std::string& path) {
  if (!fileExists(path)) return missingFile();
  return spawnWatched(withFile(command(gViewer), path), kViewerWatchMs);
}

namespace {

Status spawn(const std::vector<std::string>& args, pid_t& pid) {
  if (args.empty()) return Status::systemFailure("no program to start", EINVAL);
  std::vector<char*> argv;
  // posix_spawnp wants non-const pointers, and the strings in args outlive the call.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // posix_spawnp returns its error number rather than setting errno, so rc is the code reported.
  const int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  return rc == 0 ? Status::success() : Status::systemFailure("the program cannot be started", rc);
}

void reapLater(pid_t pid) {
  // The detached thread waits on the child so that it does not stay a zombie after exiting.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace

Status spawnDetached(const std::vector<std::string>& args) {
  pid_t pid = 0;
  if (Status status = spawn(args, pid); !status.ok()) return status;
  reapLater(pid);
  return Status::success();
}

Status spawnWatched(const std::vector<std::string>& args, int watchMs) {
  pid_t pid = 0;
  if (Status status = spawn(args, pid); !status.ok()) return status;
  // The exit is checked every 10 ms; with kViewerWatchMs of 1500 this means about 151 checks, or
  // roughly 1.5 s.
  for (int waited = 0; waited <= watchMs; waited += 10) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      // Only a normal exit with code 0 is success; a nonzero code or death by a signal is Failed.
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Status::success();
      return Status::failure(SysCode::Failed, "the program ended with a failure");
    }
    if (r < 0) return Status::success();  // reaped elsewhere: nothing more to learn
    ::usleep(10000);
  }
  reapLater(pid);  // still running: the viewer is up
  return Status::success();
}

}  // namespace velmora::sys
