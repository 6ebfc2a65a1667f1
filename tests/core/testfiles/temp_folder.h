// A fresh folder under the system's temporary folder, removed at the end.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace velmora::testing_support {

// Owns a fresh folder under the system temporary folder for its lifetime; copying is deleted so
// that only one object ever removes it.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velmora-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of tmpl in place, so tmpl must be a writable string.
    path = mkdtemp(tmpl.data());
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

inline void writeBytes(const std::filesystem::path& p, std::string_view bytes) {
  // Writes exactly bytes.size() bytes, so embedded zero bytes are kept.
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace velmora::testing_support
