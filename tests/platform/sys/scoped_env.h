// Environment values set for one test and put back as they were afterwards.
#pragma once
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace velmora::testutil {

class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_)
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
  }
  // Sets `name` to `value`; std::nullopt unsets it.
  ScopedEnv& set(const std::string& name, const std::optional<std::string>& value) {
    if (!saved_.count(name)) {
      const char* was = ::getenv(name.c_str());
      saved_[name] = was ? std::optional<std::string>(was) : std::nullopt;
    }
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
    return *this;
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace velmora::testutil
