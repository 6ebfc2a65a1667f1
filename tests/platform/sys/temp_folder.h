// A fresh folder for one test, removed with everything in it afterwards.
#pragma once
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velmora::testutil {

class TempFolder {
 public:
  TempFolder() {
    std::string t = (std::filesystem::temp_directory_path() / "velmora-sys-XXXXXX").string();
    path_ = ::mkdtemp(t.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Makes the folder `name` here with exactly `mode` (the file mask left
  // out): its path.
  std::string folder(const std::string& name, mode_t mode) const {
    const std::string p = *this / name;
    ::mkdir(p.c_str(), mode);
    ::chmod(p.c_str(), mode);
    return p;
  }

 private:
  std::string path_;
};

}  // namespace velmora::testutil
