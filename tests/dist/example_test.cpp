// The example a new program folder starts with: built by the test builder
// from the example project, laid out only where nothing is there yet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "edition51/frame/installation.h"
#include "edition51/frame/settings_line.h"
#include "example.h"
#include "edition61/frame/settings_record.h"
#include "edition61/frame/work_tables.h"
#include "platform/dbf/dbf.h"
#include "platform/text/literal.h"
#include "platform/sys/paths.h"
#include "core/testfiles/test_format.h"

using namespace velmora;
using namespace velmora::text::literals;
namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path root;
  Folder() {
    std::string t = (fs::temp_directory_path() / "velmora-example-XXXXXX").string();
    root = ::mkdtemp(t.data());
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const fs::path kSource = fs::path(VELMORA_SOURCE_DIR) / "dist" / "example";

int rows(const fs::path& table) {
  dbf::Engine e;
  dbf::Table* t = e.open(velmora::sys::Path(table).text(), "", true, true);
  if (!t) return -1;
  int n = 0;
  for (t->top(); !t->eof(); t->skip()) ++n;
  return n;
}

// Lays out `folder` with the layout script, without the example.
int layOut(const fs::path& folder) {
  const std::string script = std::string("bash '") + VELMORA_SOURCE_DIR + "/dist/layout.sh' '" + VELMORA_BUILD_DIR +
                             "' '" + folder.string() + "'";
  return std::system(script.c_str());
}

fs::path exampleTest(const fs::path& folder) {
  return folder / "TESTS" / (velmora::sys::Path::fromText(layout::exampleName()).string() + ".vrd");
}

}  // namespace

TEST(Example, TestBuiltFromTheProjectUsesEveryAnswerKindAndMedia) {
  Folder f;
  const velmora::sys::Status laid = edition61::layOutProgramFolder(f.root.string());
  ASSERT_TRUE(laid) << laid.text;
  std::string error;
  ASSERT_TRUE(layout::layOutExample(f.root, kSource, &error)) << error;

  auto test = testfiles::readWorkingTest(velmora::sys::Path(exampleTest(f.root)).text(), velmora::testfiles::Edition::v61);
  ASSERT_TRUE(test) << "no example test";
  std::string kinds;
  for (const auto& q : test->questions) kinds += q.type;
  EXPECT_EQ(kinds, " SNDRIPVZ");
  bool hint = false;
  for (const auto& page : test->content.questions) hint = hint || page.html.find("Подсказка"_w) != std::string::npos;
  EXPECT_TRUE(hint) << "no question has a hint";
  for (const char* media : {"picture.png", "sound.wav", "plan.gif"})
    EXPECT_NE(std::find(test->media.begin(), test->media.end(), media), test->media.end()) << media;
  const fs::path project = f.root / "PROJECT" / velmora::sys::Path::fromText(layout::exampleName());
  EXPECT_TRUE(fs::exists(project / (velmora::sys::Path::fromText(layout::exampleName()).string() + ".bht")));
  EXPECT_EQ(rows(f.root / "WRK" / "GRP.dbf"), 1);
  EXPECT_EQ(rows(f.root / "WRK" / "STD.dbf"), 1);

  // laid out again: nothing changes
  const auto before = fs::last_write_time(exampleTest(f.root));
  ASSERT_TRUE(layout::layOutExample(f.root, kSource, &error)) << error;
  EXPECT_EQ(fs::last_write_time(exampleTest(f.root)), before);
  EXPECT_EQ(rows(f.root / "WRK" / "GRP.dbf"), 1);
  EXPECT_EQ(rows(f.root / "WRK" / "STD.dbf"), 1);
}

TEST(Example, LayoutScriptGivesTheExampleOnlyToANewFolder) {
  Folder f;
  const std::string script = std::string("bash '") + VELMORA_SOURCE_DIR + "/dist/layout.sh' --example '" +
                             VELMORA_BUILD_DIR + "' ";
  const fs::path fresh = f.root / "new";
  ASSERT_EQ(std::system((script + "'" + fresh.string() + "'").c_str()), 0);
  EXPECT_TRUE(fs::exists(exampleTest(fresh)));
  EXPECT_EQ(rows(fresh / "WRK" / "GRP.dbf"), 1);

  const fs::path existing = f.root / "old";
  fs::create_directories(existing);
  ASSERT_EQ(std::system((script + "'" + existing.string() + "'").c_str()), 0);
  EXPECT_TRUE(fs::exists(existing / "WRK" / "TPTL.dbf")) << "laid out as before";
  EXPECT_FALSE(fs::exists(exampleTest(existing)));
  EXPECT_FALSE(fs::exists(existing / "PROJECT" / velmora::sys::Path::fromText(layout::exampleName())));
  EXPECT_EQ(rows(existing / "WRK" / "GRP.dbf"), 0);
}

// Every laid-out folder has its installation values; laying it out again
// never changes them, since the files of the folder were written with them.
TEST(Example, LayoutWritesTheInstallationValuesOnce) {
  Folder f;
  const std::string script = std::string("bash '") + VELMORA_SOURCE_DIR + "/dist/layout.sh' '" + VELMORA_BUILD_DIR +
                             "' '" + f.root.string() + "/p'";
  ASSERT_EQ(std::system(script.c_str()), 0);
  edition51::Installation first;
  const sys::Status read = edition51::readInstallation((f.root / "p").string(), first);
  ASSERT_TRUE(read.ok()) << read.text;
  ASSERT_EQ(std::system(script.c_str()), 0);
  const auto again = edition51::readInstallation((f.root / "p").string());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->settingsKey, first.settingsKey);
  EXPECT_EQ(again->resultsKey, first.resultsKey);
}

// The folder runs edition 5.1 too: Velmora5 beside Velmora and a settings
// line that reads with the folder's key; a line already there (here with a
// password) is kept by a later layout.
TEST(Example, LayoutGivesBothProgramsAndKeepsTheSettingsLine) {
  Folder f;
  const fs::path p = f.root / "p";
  const std::string script = std::string("bash '") + VELMORA_SOURCE_DIR + "/dist/layout.sh' '" + VELMORA_BUILD_DIR +
                             "' '" + p.string() + "'";
  ASSERT_EQ(std::system(script.c_str()), 0);
#ifdef VELMORA_PROGRAMS_BUILT
  EXPECT_TRUE(fs::exists(p / "Velmora"));
  EXPECT_TRUE(fs::exists(p / "Velmora5"));
#endif
  const std::string key = edition51::readInstallation(p.string())->settingsKey;
  auto line = edition51::readSettingsFile((p / "Velmora.ini").string(), key);
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->password.empty());
  EXPECT_EQ(line->windowSize, 1);

  line->password = "legacy";
  ASSERT_TRUE(edition51::writeSettingsFile((p / "Velmora.ini").string(), key, *line));
  ASSERT_EQ(std::system(script.c_str()), 0);
  line = edition51::readSettingsFile((p / "Velmora.ini").string(), key);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->password, "legacy");
}

// The protocol templates the default settings of both editions name are
// laid out, so ticking a protocol out of the box writes one.
TEST(Example, LayoutShipsEveryTemplateTheDefaultsName) {
  Folder f;
  const fs::path p = f.root / "p";
  ASSERT_EQ(layOut(p), 0);
  const auto line = edition51::readSettingsFile((p / "Velmora.ini").string(), edition51::readInstallation(p.string())->settingsKey);
  ASSERT_TRUE(line);
  const frame::Settings set61 = edition61::defaultSettings();
  const std::pair<std::string, long> named[] = {
      {"prti", set61.P_INUM}, {"prts", set61.P_SNUM}, {"prti", line->protocol[2]}, {"prts", line->protocol[3]}};
  for (const auto& [kind, number] : named) {
    const std::string name = kind + std::to_string(number) + ".rtf";
    EXPECT_TRUE(fs::is_regular_file(p / "DOCUM" / name)) << name;
  }
}

// No station can make a file at the top of a folder laid out for several
// users: the layout makes those the stations write, and keeps them.
TEST(Example, LayoutMakesTheFilesTheStationsWriteAtTheTop) {
  Folder f;
  const fs::path p = f.root / "p";
  ASSERT_EQ(layOut(p), 0);
  EXPECT_EQ(rows(p / "std.dvr"), 0);
  EXPECT_EQ(rows(p / "tst.dvr"), 0);
  for (const char* log : {"projectlog.txt", "projectlog.html"}) {
    EXPECT_TRUE(fs::is_regular_file(p / log)) << log;
    std::ofstream(p / log) << "an earlier build's log";
  }
  ASSERT_EQ(layOut(p), 0);
  for (const char* log : {"projectlog.txt", "projectlog.html"})
    EXPECT_EQ(fs::file_size(p / log), std::string("an earlier build's log").size()) << log;
  // A group without its name is refused before anything is done.
  const std::string script = std::string("bash '") + VELMORA_SOURCE_DIR + "/dist/layout.sh' --group";
  EXPECT_NE(std::system((script + " >/dev/null 2>&1").c_str()), 0);
}

// A folder whose name has Cyrillic letters is laid out whole: its tables,
// installation values, settings line and the files the stations write.
TEST(Example, LayoutIntoAFolderWithACyrillicName) {
  Folder f;
  const fs::path folder = f.root / "Тесты школы";
  ASSERT_EQ(layOut(folder), 0);
  for (const char* file : {"WRK/TPTL.dbf", "WRK/GRP.dbf", "WRK/test1.dbf", "installation.cfg", "Velmora.ini",
                           "std.dvr", "projectlog.txt"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(fs::is_regular_file(folder / file));
  }
  EXPECT_EQ(rows(folder / "WRK" / "TPTL.dbf"), 1);
  EXPECT_TRUE(edition51::readInstallation(velmora::sys::Path(folder).text()).has_value());
}

// Laid out again, a folder whose settings record names that folder itself
// (as older layouts wrote it) gets the blank results folder, the program's
// own, so its copies record into themselves; a folder the administrator
// chose is kept.
TEST(Example, LayoutAgainClearsARecordOfTheFolderItself) {
  Folder f;
  const fs::path folder = f.root / "p";
  ASSERT_EQ(layOut(folder), 0);
  const std::string settings = velmora::sys::Path(folder / "WRK" / "TPTL.dbf").text();
  const auto storedPath = [&](const std::string* write) {
    dbf::Engine e;
    dbf::Table* t = e.open(settings, "SETT");
    if (!t) return std::string("(not opened)");
    if (write) {
      t->set("PATH_PRG", *write);
      t->commit();
    }
    return t->getTrim("PATH_PRG");
  };
  for (const std::string& stored : {folder.string(), std::string("/srv/results/")}) {
    SCOPED_TRACE(stored);
    ASSERT_EQ(storedPath(&stored), stored);
    ASSERT_EQ(layOut(folder), 0);
    EXPECT_EQ(storedPath(nullptr), stored == folder.string() ? "" : stored);
  }
}
