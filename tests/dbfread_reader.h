// Another dBASE reader for the tests: python3's dbfread module, run on a
// script the test gives, so tables are read by code that is not ours.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace velmora::testutil {

// The python that has the dbfread module, or "" when none has.
inline std::string pythonWithDbfread() {
  for (const char* p : {"/usr/bin/python3", "python3"})
    if (std::system((std::string(p) + " -c 'import dbfread' >/dev/null 2>&1").c_str()) == 0) return p;
  return "";
}

// Runs a python script (written as "read.py" into `folder`) with the
// arguments; its standard output.
inline std::string runPython(const std::string& python, const std::filesystem::path& folder,
                             const std::string& script, const std::string& args) {
  const std::filesystem::path file = folder / "read.py";
  std::ofstream(file) << script;
  std::string out;
  if (FILE* p = ::popen(("PYTHONIOENCODING=utf-8 " + python + " '" + file.string() + "' " + args).c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// Bytes as lower-case hexadecimal digits, as python's bytes.hex() writes them.
inline std::string hexOf(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace velmora::testutil
