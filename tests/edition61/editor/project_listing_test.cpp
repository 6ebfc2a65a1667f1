/*
 * Checks listProjects, which names the project folders in a folder. Plain folders are listed in
 * sorted order, while loose files, links to folders, folders without write permission and names
 * with a dot are left out. So are folders whose DOS attribute, kept as an extended attribute,
 * marks them read-only, hidden, system or archive. A missing folder gives an empty list.
 */
#include "edition61/editor/project_listing.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "platform/sys/temp_folder.h"

using namespace velmora;
using namespace velmora::text::literals;
namespace fs = std::filesystem;

namespace {


void makeFolder(const testutil::TempFolder& t, std::string_view cp1251) {
  fs::create_directory(sys::diskName(t / std::string(cp1251)));
}

// Sets the DOS attribute bits as a Windows station on the share keeps them;
// false when the file system keeps no such attribute.
bool setDos(const std::string& path, const char* value) {
  // The attribute value is written as text without its terminating zero. Any failure, such as a
  // file system without user extended attributes, gives false.
  return ::setxattr(sys::diskName(path).c_str(), "user.DOSATTRIB", value, std::strlen(value), 0) == 0;
}

}  // namespace

TEST(ProjectListing, OnlyPlainFoldersWithoutDotSortedByName) {
  testutil::TempFolder t;
  for (auto n : {"Физика"_w, "алгебра"_w, "Biology"_w, "v1.2"_w, "Ёлка"_w, "Ель"_w}) makeFolder(t, n);
  std::ofstream(sys::diskName(t / "loose")) << "x";               // a file, not a folder
  fs::create_directory_symlink(sys::diskName(t / "Физика"_s), t / "link");  // a link to a folder
  makeFolder(t, "locked");
  fs::permissions(t / "locked", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  // In the expected order the Latin name comes first, the lowercase "алгебра" sorts among the
  // capitalised Cyrillic names, and "Ель" comes before "Ёлка".
  EXPECT_EQ(edition61::listProjects(t.path()),
            (std::vector<std::string>{"Biology", "алгебра"_s, "Ель"_s, "Ёлка"_s, "Физика"_s}));
  // Gives the owner write permission back once the listing has been checked.
  fs::permissions(t / "locked", fs::perms::owner_write, fs::perm_options::add);
}

TEST(ProjectListing, FoldersMarkedHiddenSystemReadOnlyOrArchiveAreLeftOut) {
  testutil::TempFolder t;
  struct Case {
    const char* name;
    const char* dosattrib;
    bool listed;
  } cases[] = {
      {"plain", "0x10", true},    // the directory bit alone
      {"ronly", "0x11", false},   // read-only as Windows stores it
      {"hidden", "0x12", false},
      {"system", "0x14", false},
      {"archive", "0x30", false},
  };
  for (const Case& c : cases) {
    makeFolder(t, c.name);
    // One refused attribute skips the whole test, because the remaining cases could not be told
    // apart from plain folders.
    if (!setDos(t / c.name, c.dosattrib)) GTEST_SKIP() << "no extended attributes on this file system";
  }
  std::vector<std::string> listed = edition61::listProjects(t.path());
  for (const Case& c : cases)
    EXPECT_EQ(std::find(listed.begin(), listed.end(), c.name) != listed.end(), c.listed) << c.name;
}

TEST(ProjectListing, MissingFolderGivesAnEmptyList) {
  // A path that does not exist gives an empty list, not an error.
  EXPECT_TRUE(edition61::listProjects("/nonexistent/velmora/PROJECT/").empty());
}
