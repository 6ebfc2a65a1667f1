/*
 * Keeps the registry store as one text file that every call reads whole. load parses it into
 * entries, the lookups scan those entries matching key and value name without regard to case, and
 * registryWrite rewrites the whole file with one value changed or added. Nothing is cached between
 * calls.
 */
#include "platform/sys/registry.h"

#include <vector>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"

namespace velmora::sys {
namespace {

// The store holds a few short values; anything larger is no store of ours.
constexpr std::uint64_t kMostRegistryBytes = std::uint64_t{1} << 20;

struct Entry {
  std::string key, name, data;
};

std::string configBase() {
  // The environment value is in disk spelling and is converted with programName; the home fallback
  // is joined as it is.
  std::string c = envValue("XDG_CONFIG_HOME");
  return c.empty() ? joinPath(homeFolder(), ".config") : programName(c);
}

std::vector<Entry> load() {
  std::vector<Entry> out;
  std::string bytes;
  // A missing or unreadable file, or one over 1 MiB, loads as an empty store.
  if (!readWholeFile(registryFile(), kMostRegistryBytes, bytes)) return out;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(pos, end - pos);
    pos = end + 1;
    size_t t1 = line.find('\t');
    // The key is everything before the first tab, the name lies between the first two tabs, and
    // the data is the rest, further tabs included: "A\B\tN\tx\ty" gives "A\B", "N", "x\ty".
    size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    // Lines with fewer than two tabs, blank ones included, are dropped, so the next write leaves
    // them out of the file.
    if (t2 == std::string::npos) continue;
    out.push_back({line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)});
  }
  return out;
}

bool sameName(const std::string& a, const std::string& b) { return text::upper(a) == text::upper(b); }

// A tab or line break inside a part would split it across fields or lines of the store.
bool clean(const std::string& s) { return s.find_first_of("\t\r\n") == std::string::npos; }

}  // namespace

std::string registryFile() { return joinPath(joinPath(configBase(), "Velmora"), "registry"); }

bool registryKeyExists(const std::string& key) {
  for (const Entry& e : load())
    if (sameName(e.key, key)) return true;
  return false;
}

std::optional<std::string> registryRead(const std::string& key, const std::string& name) {
  for (const Entry& e : load())
    if (sameName(e.key, key) && sameName(e.name, name)) return e.data;
  return std::nullopt;
}

Status registryWrite(const std::string& key, const std::string& name, const std::string& data) {
  if (!clean(key) || !clean(name) || !clean(data))
    return Status::failure(SysCode::Refused, "a registry part holds a tab or a line break");
  std::vector<Entry> all = load();
  bool found = false;
  // Every match is updated, so entries that differ only in case all take the new data, each
  // keeping its stored spelling.
  for (Entry& e : all)
    if (sameName(e.key, key) && sameName(e.name, name)) {
      e.data = data;
      found = true;
    }
  // A new value is added at the end with the caller's spelling.
  if (!found) all.push_back({key, name, data});
  std::string out;
  for (const Entry& e : all) out += e.key + "\t" + e.name + "\t" + e.data + "\n";
  // A folder that cannot be made fails the write below, which is reported.
  (void)makeFolder(configBase());
  (void)makeFolder(folderOf(registryFile()));
  return writeWholeFile(registryFile(), out);
}

}  // namespace velmora::sys
