// Reading a written RTF file back with an installed office suite, the
// way a person opening a protocol would see it.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

inline bool officeSuiteInstalled() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// Converts an RTF file to UTF-8 text with an installed office suite; nullopt
// when the conversion fails. Each call has a profile folder of its own, so
// parallel runs don't share one.
inline std::optional<std::string> rtfAsText(const std::filesystem::path& rtf, const std::filesystem::path& work) {
  const std::filesystem::path profile = work / "profile";
  const std::string cmd = "timeout 180 soffice --headless --norestore -env:UserInstallation=file://" +
                          profile.string() + " --convert-to 'txt:Text (encoded):UTF8' --outdir '" +
                          work.string() + "' '" + rtf.string() + "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return std::nullopt;
  std::ifstream in(work / (rtf.stem().string() + ".txt"), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

