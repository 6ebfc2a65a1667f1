#include "core/editor/media_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "../../platform/sys/temp_folder.h"
#include "core/testfiles/media_folder.h"

using namespace velmora::editor;
namespace fs = std::filesystem;

namespace {

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A program folder with PROJECT/p/ and a chosen picture outside it.
struct Folders {
  velmora::testutil::TempFolder t;
  std::string media = t / "PROJECT/p/";
  std::string chosen = t / "chosen/pic.gif";
  Folders() {
    fs::create_directories(media);
    fs::create_directories(t / "chosen");
    fs::create_directories(t / "elsewhere");
    write(chosen, "the chosen picture");
  }
  MediaCopy copy(std::vector<std::string>* asked = nullptr, bool agree = true) const {
    return copyMediaIntoProject(chosen, media, [asked, agree](std::string_view q) {
      if (asked) asked->emplace_back(q);
      return agree;
    });
  }
};

}  // namespace

TEST(MediaCopy, NoMediaFolderMediaFileOrFolderOnTheWayIsFollowedThroughALink) {
  const char* cases[] = {"PROJECT/p", "PROJECT/p/pic.gif", "PROJECT"};
  for (const char* linked : cases) {
    Folders f;
    write(f.media + "pic.gif", "the picture there");
    const std::string at = f.t / linked;
    const std::string moved = f.t / ("elsewhere/" + fs::path(at).filename().string());
    fs::rename(at, moved);
    fs::create_symlink(moved, at);
    std::vector<std::string> asked;
    const MediaCopy r = f.copy(&asked);
    EXPECT_EQ(r.outcome, MediaCopyOutcome::Link) << linked;
    EXPECT_EQ(r.link, at) << linked;
    EXPECT_FALSE(r.inserted());
    EXPECT_TRUE(asked.empty()) << linked;
    // Nothing was written where the link leads.
    for (const auto& e : fs::recursive_directory_iterator(f.t / "elsewhere"))
      if (e.is_regular_file()) EXPECT_EQ(read(e.path()), "the picture there") << e.path();
  }
}

TEST(MediaCopy, AFileOfTheSameNameIsReplacedOnlyWhenItDiffersAndTheAuthorAgrees) {
  Folders f;
  std::vector<std::string> asked;
  // No file of the name: copied, with the mode of the program's new files.
  ASSERT_EQ(::chmod(f.chosen.c_str(), 0400), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  MediaCopy r = f.copy(&asked);
  EXPECT_EQ(r.outcome, MediaCopyOutcome::Copied);
  EXPECT_EQ(r.name, "pic.gif");
  struct stat st {};
  ASSERT_EQ(::stat((f.media + "pic.gif").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
  // The same bytes there: used without a question.
  EXPECT_EQ(f.copy(&asked).outcome, MediaCopyOutcome::Used);
  EXPECT_TRUE(asked.empty());
  // A different file there: asked; "no" keeps it and inserts nothing.
  write(f.media + "pic.gif", "another picture");
  r = f.copy(&asked, false);
  EXPECT_EQ(r.outcome, MediaCopyOutcome::Declined);
  EXPECT_FALSE(r.inserted());
  EXPECT_EQ(asked, std::vector<std::string>{replaceMediaQuestion("pic.gif")});
  EXPECT_EQ(read(f.media + "pic.gif"), "another picture");
  // "yes" replaces it.
  EXPECT_EQ(f.copy(&asked, true).outcome, MediaCopyOutcome::Copied);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(read(f.media + "pic.gif"), "the chosen picture");
  // The file chosen from the media folder itself is used as it is.
  EXPECT_EQ(copyMediaIntoProject(f.media + "pic.gif", f.media, nullptr).outcome, MediaCopyOutcome::Used);
  // A missing media folder is made.
  fs::remove_all(f.media);
  EXPECT_EQ(f.copy().outcome, MediaCopyOutcome::Copied);
  EXPECT_EQ(read(f.media + "pic.gif"), "the chosen picture");
}
