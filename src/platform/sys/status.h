// The result of an operation of the platform and file layers: a code (0 for
// success, a negative number naming the failure) and a text saying what went
// wrong. Each layer keeps its own codes; the type carrying them is this one.
#pragma once
#include <string>
#include <utility>

namespace velmora::sys {

struct Status {
  int code = 0;
  std::string text;  // empty for success; what failed otherwise

  bool ok() const { return code == 0; }
  static Status success() { return {}; }
  static Status failure(int code, std::string text) { return {code, std::move(text)}; }
  // The code as decimal text ("0" for success), the form callers of the
  // older text-status operations compare against.
  std::string codeText() const { return std::to_string(code); }
  friend bool operator==(const Status& a, const Status& b) { return a.code == b.code; }
};

}  // namespace velmora::sys
