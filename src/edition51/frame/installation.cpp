/*
 * Keeps one installation's web address and two random keys in a small "NAME=value" text file in
 * the program folder. newInstallation draws the keys, and formatInstallation turns them into text.
 * ensureInstallation puts a new file in place only when nothing is at the name yet.
 * readInstallation checks the entry on disk before handing its bytes to parseInstallation, which
 * validates all three values. The Status overloads carry a reason for each failure, and the
 * optional overloads drop it.
 */
#include "edition51/frame/installation.h"

#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"

namespace velmora::edition51 {

namespace {

// Exact key lengths: isKey demands them when parsing, and randomKey produces them.
constexpr std::size_t kSettingsKeySize = 6;
constexpr std::size_t kResultsKeySize = 3;
// Cap on the file size, checked on the lstat size and again as the read limit.
constexpr std::size_t kMaxInstallationFile = 4096;
// 62 characters: the set randomKey draws from and the only characters isKey accepts.
constexpr std::string_view kKeyAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// getrandom may return fewer bytes than asked, so the loop continues from the offset reached. A
// result of 0 or less ends the loop with false, without a retry.
bool systemRandom(unsigned char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::getrandom(out + done, size - done, 0);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// One byte is drawn per attempt. With 62 characters, 256 % 62 = 8, so the limit is 248. Bytes
// 0..247 hit each character exactly four times, and bytes 248..255 are discarded. A failing source
// gives nullopt instead of a short key.
std::optional<std::string> randomKey(const RandomBytes& random, std::size_t size) {
  std::string key;
  // Bytes at or above the last whole multiple of the alphabet are drawn
  // again, so every character is equally likely.
  const unsigned limit = 256 - 256 % kKeyAlphabet.size();
  while (key.size() < size) {
    unsigned char b = 0;
    if (!random(&b, 1)) return std::nullopt;
    if (b < limit) key += kKeyAlphabet[b % kKeyAlphabet.size()];
  }
  return key;
}

sys::Status damaged(std::string text) { return sys::Status::failure(InstallationCode::Damaged, std::move(text)); }

// Both the length and the characters must match, so an empty value passes only for size 0.
bool isKey(std::string_view value, std::size_t size) {
  return value.size() == size && value.find_first_not_of(kKeyAlphabet) == std::string_view::npos;
}

}  // namespace

// The output is written in the order parseInstallation reports missing names. Each line ends in
// "\n", which the parser splits on.
std::string formatInstallation(const Installation& inst) {
  return "CWWW=" + inst.webAddress + "\nKDCHAR=" + inst.settingsKey + "\nCCRX=" + inst.resultsKey + "\n";
}

// Everything is parsed into a local value, and `out` is assigned only at the end, so on any
// failure the caller's Installation is left as it was.
sys::Status parseInstallation(std::string_view bytes, Installation& out) {
  Installation inst;
  bool haveWeb = false, haveSettings = false, haveResults = false;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    // When the last line has no newline, end is bytes.size() and pos passes the end, which stops
    // the loop.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines and lines starting with "#" are skipped, so CRLF files and comments are read.
    if (line.empty() || line.front() == '#') continue;
    // The split is at the first "=", so the value may itself hold "=": "CWWW=a=b" gives "a=b".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      return damaged("a line without \"=\"");
    }
    const std::string_view name = line.substr(0, eq), value = line.substr(eq + 1);
    // The pointer both marks the name as known and selects which flag records that it was seen.
    bool* seen = name == "CWWW" ? &haveWeb : name == "KDCHAR" ? &haveSettings : name == "CCRX" ? &haveResults : nullptr;
    if (!seen) {
      return damaged("an unknown value " + std::string(name));
    }
    if (*seen) {
      return damaged(std::string(name) + " given twice");
    }
    *seen = true;
    // The web address is stored as given, even when empty. Only the two keys are checked below.
    if (name == "CWWW") inst.webAddress = value;
    else if (name == "KDCHAR") inst.settingsKey = value;
    else inst.resultsKey = value;
  }
  if (!haveWeb || !haveSettings || !haveResults) {
    return damaged(!haveWeb ? "CWWW is missing" : !haveSettings ? "KDCHAR is missing" : "CCRX is missing");
  }
  if (!isKey(inst.settingsKey, kSettingsKeySize)) {
    return damaged("KDCHAR must be six letters or digits");
  }
  if (!isKey(inst.resultsKey, kResultsKeySize)) {
    return damaged("CCRX must be three letters or digits");
  }
  out = std::move(inst);
  return sys::Status::success();
}

std::optional<Installation> parseInstallation(std::string_view bytes) {
  Installation inst;
  if (!parseInstallation(bytes, inst)) return std::nullopt;
  return inst;
}

std::optional<Installation> newInstallation(const RandomBytes& random) {
  // An empty function means the system source.
  const RandomBytes source = random ? random : RandomBytes(systemRandom);
  // The settings key is drawn before the results key, so a test source sees the draws for six
  // characters first, then the draws for three.
  auto settingsKey = randomKey(source, kSettingsKeySize);
  auto resultsKey = randomKey(source, kResultsKeySize);
  if (!settingsKey || !resultsKey) return std::nullopt;
  return Installation{std::string(kDefaultWebAddress), std::move(*settingsKey), std::move(*resultsKey)};
}

sys::Status readInstallation(const std::string& programFolder, Installation& out) {
  const std::string path = sys::joinPath(programFolder, kInstallationFile);
  struct stat st {};
  // lstat does not follow a symbolic link, so a link at the name reaches the S_ISREG test and is
  // reported as Damaged. A missing file gives a system failure with its errno, such as ENOENT.
  if (::lstat(sys::diskName(path).c_str(), &st) != 0)
    return sys::Status::systemFailure("the installation file " + path + " is missing", errno);
  if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kMaxInstallationFile)
    return damaged("the installation file " + path + " is not a settings file");
  std::string bytes;
  if (sys::Status read = sys::readWholeFile(path, kMaxInstallationFile, bytes); !read) {
    // Only the text is replaced; the code and errno of the read failure are kept.
    read.text = "the installation file " + path + " cannot be read";
    return read;
  }
  sys::Status parsed = parseInstallation(bytes, out);
  if (!parsed) parsed.text = "the installation file " + path + " is damaged: " + parsed.text;
  return parsed;
}

std::optional<Installation> readInstallation(const std::string& programFolder) {
  Installation inst;
  if (!readInstallation(programFolder, inst)) return std::nullopt;
  return inst;
}

bool ensureInstallation(const std::string& programFolder, bool* created) {
  if (created) *created = false;
  const std::string target = sys::diskName(sys::joinPath(programFolder, kInstallationFile));
  struct stat st {};
  // Any entry at the name, even a folder or a link, counts as present and is left unchecked.
  if (::lstat(target.c_str(), &st) == 0) return true;
  const auto inst = newInstallation();
  if (!inst) return false;
  // The whole file is written under a temporary name made in the folder
  // held open and takes its own name only while the name is free: two
  // layouts of one folder at once never both write keys, a crash never
  // leaves a part of a file, and nothing put at the name is followed.
  std::string name;
  sys::Status status;
  const sys::HeldFolder folder = sys::HeldFolder::ofFile(target, name, &status);
  if (!folder.ok()) return false;
  sys::HeldFolder::Replace how;
  // With overwrite off, a file that appears before the rename is kept. The EEXIST result that this
  // gives is accepted below as success, with `created` left false.
  how.overwrite = false;
  // Masking with 0644 keeps the file from being executable, or writable by group or others,
  // whatever newFileMode gives.
  how.mode = sys::newFileMode() & 0644;
  status = folder.replace(name, formatInstallation(*inst), how);
  if (status && created) *created = true;
  return status.ok() || status.error == EEXIST;
}

}  // namespace velmora::edition51
