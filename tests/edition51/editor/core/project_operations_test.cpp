/*
 * Tests for the editor's project file operations: creating a project from form values, copying and
 * deleting a project together with its media folder, and listing the projects in a folder. Each
 * test runs in a fresh temporary folder, uses slurp and write for whole files, and compares
 * OperationResult's done flag and message with fixed texts. The text newProjectText makes is read
 * back through loadEditorProject to show the form survives the round trip. setImmutable makes a
 * file impossible to erase so erase failures can be produced, and those tests skip when the file
 * system has no such flag.
 */
#include "edition51/editor/core/project_operations.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../../platform/sys/temp_folder.h"
#include "edition51/editor/core/loaded_project.h"
#include "platform/text/literal.h"

using namespace velmora::edition51;
using namespace velmora::edition51::editor;
using namespace velmora::text::literals;
namespace fs = std::filesystem;

namespace {

// Reads a whole file as bytes; a file that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
// Writes bytes in binary mode over any earlier content; a failure is not reported.
void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Sets or clears the immutable flag; false where the file system has none.
bool setImmutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  // Reads the flags, changes only FS_IMMUTABLE_FL and writes them back, so other flags are kept;
  // setting the flag needs privilege, so false also covers a process that may not change it.
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

class ProjectOperations : public ::testing::Test {
 protected:
  // The trailing slash matters: expected messages join this folder and a file name directly, as in
  // projects() + "old.RTF".
  std::string projects() const { return folder.path() + "/"; }
  // Smallest accepted form: a title, the file name and two questions, other fields left at their
  // defaults.
  NewProjectValues values(const std::string& name) {
    NewProjectValues v;
    v.title = "Test";
    v.fileName = name;
    v.questions = 2;
    return v;
  }
  velmora::testutil::TempFolder folder;
  InterfaceTexts texts = builtInTexts();
};

TEST_F(ProjectOperations, NewProjectTextReadsBackAsTheFormAsked) {
  NewProjectValues v;
  // The title has surrounding spaces and braces, the description a CRLF and a backslash, and the
  // separator two characters, so trimming, escaping and the dividing line can all be checked.
  v.title = "  Physics {1} ";
  v.description = "Line one\r\nLine two \\ end";
  v.sections = 3;
  v.questions = 2;
  v.separator = "=*";
  const std::string text = newProjectText(v, "Раздел"_w);
  EXPECT_NE(text.find("[SECTION] \\par 1: Раздел N1:0:0:0 \\par 2: Раздел N2:0:0:0 \\par 3: Раздел N3:0:0:0 \\par [SECTION]"_w),
            std::string::npos);
  std::string line;
  // The separator repeated 30 times forms the dividing line, here 60 characters.
  for (int i = 0; i < 30; ++i) line += "=*";
  EXPECT_NE(text.find("\\par " + line + " \\par"), std::string::npos);
  EXPECT_TRUE(text.ends_with(" }"));

  write(folder / "N.rtf", text);
  const EditorProject p = loadEditorProject(folder / "N.rtf", texts);
  // Braces and backslashes typed in the form stay characters of the text.
  EXPECT_EQ(p.title, "Physics {1}");
  EXPECT_EQ(p.sections.size(), 3u);
  // The new questions are empty except for their keys, so the list reads them.
  EXPECT_EQ(p.questionCount, 2);
  EXPECT_NE(p.descriptionHtml.find("Line two \\ end"), std::string::npos);

  // With one section (or none) the section is named after the title; no questions, no question block.
  v.sections = 0;
  v.questions = 0;
  const std::string single = newProjectText(v, "Раздел"_w);
  EXPECT_NE(single.find("[SECTION] \\par 1:Physics \\{1\\}:0:0:0 \\par [SECTION]"), std::string::npos);
  EXPECT_EQ(single.find("[QUE]"), std::string::npos);
}

TEST_F(ProjectOperations, CreateRefusesWithTheFormsMessages) {
  // Old.RTF exists only to collide with the name "old"; the message gives the typed name with the
  // .RTF ending, so the clash is found regardless of case.
  write(folder / "Old.RTF", "x");
  struct Case {
    std::string title, name, message;
  } cases[] = {
      {"", "A", std::string("Отсутствует наименование теста"_w)},
      {"T", "  ", std::string("Отсутствует наименование файла"_w)},
      {"T", "a/b", std::string("Недопустимое имя проекта: a/b"_w)},
      {"T", "..", std::string("Недопустимое имя проекта: .."_w)},
      {"T", "x\x01y", std::string("Недопустимое имя проекта: x\x01y"_w)},
      {"T", "old", projects() + "old.RTF " + std::string("уже существует"_w)},
  };
  for (const Case& c : cases) {
    NewProjectValues v = values(c.name);
    v.title = c.title;
    const OperationResult r = createProject(projects(), v, texts);
    EXPECT_FALSE(r.done) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
  }
  // Every refusal leaves the folder as it was, so only Old is listed afterwards.
  EXPECT_EQ(listProjects(projects()), std::vector<std::string>{"Old"});
}

TEST_F(ProjectOperations, CreateWritesTheFileAndMediaFolder) {
  const OperationResult r = createProject(projects(), values("New"), texts);
  ASSERT_TRUE(r.done) << r.message;
  EXPECT_EQ(r.project, "New");
  // New projects get an upper-case .RTF ending, and projectFileOf finds that file by its base
  // name.
  EXPECT_TRUE(fs::is_regular_file(folder / "New.RTF"));
  EXPECT_TRUE(fs::is_directory(folder / "New"));
  EXPECT_EQ(projectFileOf(projects(), "New"), folder / "New.RTF");
  // Nothing but the project and its folder: no temporary file left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST_F(ProjectOperations, CreateReportsAFileThatCannotBeWritten) {
  // A projects folder that does not exist makes the write fail; the message is kWriteError
  // followed by the full path of the file it tried to write.
  const OperationResult r = createProject(folder.path() + "/missing/", values("New"), texts);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.message, std::string(kWriteError) + folder.path() + "/missing/New.RTF");
}

TEST_F(ProjectOperations, CopyTakesTheFileAndMediaAndReportsWhatFailed) {
  write(folder / "A.rtf", "{\\rtf1 [HEADER] A [HEADER]}");
  fs::create_directory(folder / "A");
  write(folder / "A/pic.gif", "GIF89a");
  write(folder / "A/snd.wav", "RIFF");

  // The name " B " is trimmed, so the copy lands at B.rtf with the media folder B, and a clean
  // copy reports an empty message.
  OperationResult r = copyProject(projects(), folder / "A.rtf", " B ", texts);
  ASSERT_TRUE(r.done) << r.message;
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(slurp(folder / "B.rtf"), slurp(folder / "A.rtf"));
  EXPECT_EQ(slurp(folder / "B/pic.gif"), "GIF89a");

  // A folder of the new name already holding a file of the same name: that file is said not copied.
  fs::create_directory(folder / "C");
  write(folder / "C/snd.wav", "other");
  r = copyProject(projects(), folder / "A.rtf", "C", texts);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.message, std::string(kCopyError) + folder.path() + "/A/snd.wav");
  EXPECT_EQ(slurp(folder / "C/snd.wav"), "other");

  // The project itself gone meanwhile: nothing is made, and the failure is said.
  r = copyProject(projects(), folder / "Gone.rtf", "D", texts);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.message, std::string(kCopyError) + folder.path() + "/Gone.rtf");
  EXPECT_FALSE(fs::exists(folder / "D"));

  struct Refusal {
    std::string name, message;
  } refusals[] = {
      {"", ""},
      {"../x", std::string("Недопустимое имя проекта: ../x"_w)},
      {"B", projects() + "B.rtf " + std::string("уже существует"_w)},
  };
  // An empty name is refused with an empty message, while a name with a path separator or an
  // existing target gets its own message.
  for (const Refusal& c : refusals) {
    r = copyProject(projects(), folder / "A.rtf", c.name, texts);
    EXPECT_FALSE(r.done) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
  }
}

TEST_F(ProjectOperations, DeleteErasesMediaAndFileAndReportsWhatStayed) {
  write(folder / "A.rtf", "x");
  fs::create_directory(folder / "A");
  write(folder / "A/pic.gif", "GIF89a");
  write(folder / "A/keep.wav", "RIFF");
  // The immutable media file makes one erase fail: the project still counts as deleted, the other
  // media file is gone, and the message names only the file that stayed; the flag is cleared
  // afterwards so the temporary folder can be removed.
  if (!setImmutable(folder / "A/keep.wav", true)) GTEST_SKIP() << "no immutable flag on this file system";
  const OperationResult r = deleteProject(folder / "A.rtf");
  setImmutable(folder / "A/keep.wav", false);
  EXPECT_TRUE(r.done);
  EXPECT_FALSE(fs::exists(folder / "A.rtf"));
  EXPECT_FALSE(fs::exists(folder / "A/pic.gif"));
  EXPECT_EQ(r.message, std::string(kEraseError) + folder.path() + "/A/keep.wav");
  EXPECT_TRUE(fs::exists(folder / "A/keep.wav"));
}

TEST_F(ProjectOperations, DeleteOfAFileThatStaysIsNoSuccess) {
  write(folder / "A.rtf", "x");
  if (!setImmutable(folder / "A.rtf", true)) GTEST_SKIP() << "no immutable flag on this file system";
  // When the project file itself cannot be erased, done is false and the message names that file.
  const OperationResult r = deleteProject(folder / "A.rtf");
  setImmutable(folder / "A.rtf", false);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.message, std::string(kEraseError) + folder.path() + "/A.rtf");
}

TEST_F(ProjectOperations, ListsRtfFilesByBaseName) {
  write(folder / "b.rtf", "x");
  write(folder / "A.RTF", "x");
  write(folder / "v1.2.rtf", "x");
  write(folder / "note.txt", "x");
  fs::create_directory(folder / "dir.rtf");
  // Only regular files ending in .rtf in either case are listed, by base name with just the last
  // ending removed, in the order shown; the text file and the folder named like a project are left
  // out.
  EXPECT_EQ(listProjects(projects()), (std::vector<std::string>{"A", "b", "v1.2"}));
}

}  // namespace
