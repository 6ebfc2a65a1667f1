// The values that belong to one installation of the classic edition: the
// product's web address, the key that scrambles the settings line and the
// key that scrambles names and answers in its results tables. They live in
// one file in the program folder, made with fresh random keys when a folder
// is laid out and never changed afterwards: files written under one key are
// readable only under the same key.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/status.h"

namespace velmora::edition51 {

// An installation file that is there but holds no sound installation (a
// failed system call carries sys::SysCode::Failed and its errno instead).
enum class InstallationCode : int {
  Damaged = -421,
};

struct Installation {
  std::string webAddress;   // CWWW
  std::string settingsKey;  // KDCHAR, six characters
  std::string resultsKey;   // CCRX, three characters
};

inline constexpr std::string_view kInstallationFile = "installation.cfg";
inline constexpr std::string_view kDefaultWebAddress = "https://velmora.example/";

// "CWWW=...", "KDCHAR=...", "CCRX=..." lines.
std::string formatInstallation(const Installation& inst);
// The installation into `out`; a failure, with the reason as its text, when
// a value is missing, repeated or of the wrong length, or a line cannot be
// read.
sys::Status parseInstallation(std::string_view bytes, Installation& out);
// The same, nullopt on failure.
std::optional<Installation> parseInstallation(std::string_view bytes);

// Fresh keys of letters and digits from the system's random source (the
// source can be replaced for tests: it fills a buffer of the given size).
using RandomBytes = std::function<bool(unsigned char* out, std::size_t size)>;
std::optional<Installation> newInstallation(const RandomBytes& random = {});

// The program folder's installation file into `out`, or a failure with the
// reason as its text.
sys::Status readInstallation(const std::string& programFolder, Installation& out);
// The same, nullopt on failure.
std::optional<Installation> readInstallation(const std::string& programFolder);

// Writes a new installation file into a folder that has none; an existing
// file is never touched (true, `created` false). False when it could not be
// made.
bool ensureInstallation(const std::string& programFolder, bool* created = nullptr);

}  // namespace velmora::edition51
