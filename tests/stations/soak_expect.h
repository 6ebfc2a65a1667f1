// What every soak test asks of a table after the kills, and the folder the
// stations share, removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "stations/station_pool.h"

namespace velmora::stations {

struct TempRoot {
  std::filesystem::path path;
  explicit TempRoot(const std::string& prefix) {
    std::string t = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    path = ::mkdtemp(t.data());
  }
  ~TempRoot() { std::filesystem::remove_all(path); }
};

// Every row reported written is there once and none is blank; rows nobody
// reported come only from stations killed before they could report them.
inline void expectSound(const Rows& r, long maxExtra, const char* what) {
  EXPECT_EQ(r.missing, 0) << what;
  EXPECT_EQ(r.duplicated, 0) << what;
  EXPECT_EQ(r.blank, 0) << what;
  EXPECT_LE(r.extra, maxExtra) << what << ": rows no station reported, beyond the kills";
}

}  // namespace velmora::stations
