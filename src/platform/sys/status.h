// The result of an operation of the platform and file layers: a code (0 for
// success, a negative number naming the failure), a text saying what went
// wrong and, when a system call failed, its errno. Each layer keeps its own
// codes where a caller tells failures apart; the type carrying them is this one.
#pragma once
#include <string>
#include <utility>

namespace velmora::sys {

// The causes the file services report themselves.
enum class SysCode : int {
  Failed = -301,       // a system call failed; the errno says why
  Unsupported = -302,  // the file system keeps no such thing (extended attributes)
  Refused = -303,      // a target the service does not take (a link, no regular file, an address)
  TooLarge = -304,     // a file larger than the caller takes
};

struct [[nodiscard]] Status {
  int code = 0;
  std::string text;  // empty for success; what failed otherwise
  int error = 0;     // errno of the system call that failed, 0 when none did

  bool ok() const { return code == 0; }
  explicit operator bool() const { return ok(); }
  // Whether the failure is this one of a layer's codes.
  template <class Code>
  bool is(Code c) const { return code == static_cast<int>(c); }

  static Status success() { return {}; }
  static Status failure(int code, std::string text, int error = 0) {
    return {code, std::move(text), error};
  }
  template <class Code>
  static Status failure(Code code, std::string text, int error = 0) {
    return {static_cast<int>(code), std::move(text), error};
  }
  // A system call failed with `error` (an errno).
  static Status systemFailure(std::string text, int error) {
    return failure(SysCode::Failed, std::move(text), error);
  }
  friend bool operator==(const Status& a, const Status& b) { return a.code == b.code; }
};

}  // namespace velmora::sys
