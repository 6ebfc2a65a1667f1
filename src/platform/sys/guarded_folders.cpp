// The table of guarded folders (held_folder.h): folders below which the
// file services follow no link, and how a path is matched against them.
#include "platform/sys/guarded_folders.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/sys/held_folder.h"

namespace velmora::sys {

namespace {

// The guarded folders (disk names without a final "/", "/" for the root).
struct Guarded {
  std::mutex lock;
  std::vector<std::string> folders;
};

Guarded& guarded() {
  static Guarded g;
  return g;
}

// The working folder's path, for a relative path; "" where it cannot be had.
std::string workingFolder() {
  std::vector<char> buf(4096);
  for (int attempt = 0; attempt < 4; ++attempt, buf.resize(buf.size() * 4))
    if (::getcwd(buf.data(), buf.size())) return buf.data();
  return "";
}

}  // namespace

std::vector<std::string> stepsOf(std::string_view below) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= below.size()) {
    std::size_t slash = below.find('/', from);
    if (slash == std::string_view::npos) slash = below.size();
    std::string step(below.substr(from, slash - from));
    if (!step.empty() && step != ".") out.push_back(std::move(step));
    from = slash + 1;
  }
  return out;
}

std::string withoutFinalSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string spelledOut(const std::string& path) {
  std::string whole = path;
  if (whole.empty() || whole.front() != '/') {
    const std::string here = workingFolder();
    // Without the working folder's path a relative path stays as it is:
    // it then lies below no guarded folder.
    if (here.empty()) return path;
    whole = here + "/" + whole;
  }
  std::vector<std::string> kept;
  for (std::string& step : stepsOf(whole)) {
    if (step != "..") kept.push_back(std::move(step));
    else if (!kept.empty()) kept.pop_back();
  }
  std::string out;
  for (const std::string& step : kept) out += "/" + step;
  return out.empty() ? "/" : out;
}

namespace {

// The spellings a guarded folder is known by: as given, and with its links
// resolved where that differs (a relative path is spelled out from the
// working folder, which the system gives with links resolved).
std::vector<std::string> guardSpellings(const std::string& folder) {
  std::vector<std::string> out = {spelledOut(folder.empty() ? "." : folder)};
  if (char* real = ::realpath(out.front().c_str(), nullptr)) {
    if (out.front() != real) out.emplace_back(real);
    std::free(real);
  }
  return out;
}

}  // namespace

void guardFolder(const std::string& folder) {
  const std::vector<std::string> spellings = guardSpellings(folder);
  Guarded& g = guarded();
  std::lock_guard<std::mutex> hold(g.lock);
  for (const std::string& f : spellings)
    if (std::find(g.folders.begin(), g.folders.end(), f) == g.folders.end()) g.folders.push_back(f);
}

void releaseFolder(const std::string& folder) {
  const std::vector<std::string> spellings = guardSpellings(folder);
  Guarded& g = guarded();
  std::lock_guard<std::mutex> hold(g.lock);
  for (const std::string& f : spellings)
    if (const auto at = std::find(g.folders.begin(), g.folders.end(), f); at != g.folders.end()) g.folders.erase(at);
}

bool isGuarded(const std::string& path) { return guardedPart(path).has_value(); }

std::optional<std::pair<std::string, std::string>> guardedPart(const std::string& path) {
  const std::string whole = spelledOut(path);
  Guarded& g = guarded();
  std::lock_guard<std::mutex> hold(g.lock);
  const std::string* best = nullptr;
  for (const std::string& f : g.folders) {
    const bool root = f == "/";
    if (!root && (whole.size() <= f.size() || whole.compare(0, f.size(), f) != 0 || whole[f.size()] != '/'))
      continue;
    if (!best || f.size() < best->size()) best = &f;
  }
  if (!best) return std::nullopt;
  return std::make_pair(*best, whole.substr(*best == "/" ? 1 : best->size() + 1));
}

}  // namespace velmora::sys
