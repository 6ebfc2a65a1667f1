// A program folder as a station meets it after the administrator laid it
// out and copied it elsewhere: testing mode records into the copy's own
// results tables, whether the original is gone or still there, and the
// original is never written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/gui/test_driver.h"
#include "edition61/testing/ui/fixture.h"

namespace {

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file of a folder with its bytes.
std::map<fs::path, std::string> snapshot(const fs::path& folder) {
  std::map<fs::path, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder)] = bytesOf(e.path());
  return files;
}

// A temporary folder holding a build folder with the layout tool alone
// (the programs and modules, which the tables do not need, are left out to
// keep the copy small) and the folder `original` laid out by dist/layout.sh.
struct LaidOut {
  fs::path top, original;
  bool ok = false;
  LaidOut() {
    std::string t = (fs::temp_directory_path() / "velmora-copied-XXXXXX").string();
    top = ::mkdtemp(t.data());
    original = top / "A";
    fs::create_directories(top / "build" / "dist");
    fs::create_symlink(VELMORA_LAYOUT_TOOL, top / "build" / "dist" / "velmora_layout");
    const std::string cmd = "bash '" + std::string(VELMORA_SOURCE_DIR) + "/dist/layout.sh' '" +
                            (top / "build").string() + "' '" + original.string() + "' >/dev/null";
    ok = std::system(cmd.c_str()) == 0;
  }
  ~LaidOut() {
    std::error_code ec;
    fs::remove_all(top, ec);
  }
};

}  // namespace

TEST(CopiedFolder, RecordsIntoTheCopysOwnTables) {
  const struct {
    const char* what;
    bool originalKept;
    bool olderLayout;  // the settings record names the original, as older layouts wrote it
  } cases[] = {
      {"original deleted", false, false},
      {"original kept", true, false},
      {"laid out by an older layout, original deleted", false, true},
  };
  for (const auto& [what, originalKept, olderLayout] : cases) {
    SCOPED_TRACE(what);
    LaidOut laid;
    ASSERT_TRUE(laid.ok);
    if (olderLayout) {
      dbf::Engine e;
      dbf::Table* sett = e.open((laid.original / "WRK" / "TPTL.dbf").string(), "SETT", false);
      ASSERT_TRUE(sett);
      sett->set("PATH_PRG", laid.original.string());
      ASSERT_TRUE(sett->commit());
    }
    const fs::path copy = laid.top / "B";
    fs::copy(laid.original, copy, fs::copy_options::recursive);
    const auto before = snapshot(laid.original);
    if (!originalKept) fs::remove_all(laid.original);

    ProgramFolder f(copy);
    f.writeTest("T.vrd", sampleTest("T", {{1, 1, 1, "1", ' ', "010", "", ""}}));
    gui::TestDriver d;
    edition61::TestingWindow& w = openTester(f);
    EXPECT_TRUE(w.recording());
    choose(d, "Smith", 1);
    ASSERT_TRUE(d.press(kWinTest, "Start"));
    openQuestion(d, 1);
    ASSERT_TRUE(d.press(kWinTest, "LOt2"));
    d.answer("WinMsg", 2);  // "На все вопросы даны ответы"
    ASSERT_TRUE(d.press(kWinTest, "OtR"));
    EXPECT_FALSE(w.s.running);

    auto runs = f.rows("test1"), answers = f.rows("test2");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["FIO_"], "Smith");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["ID_TST"], runs[0]["ID_TST"]);
    EXPECT_EQ(f.settings().WRK_REG, 2) << "recording stays on for every station";
    if (originalKept) {
      EXPECT_EQ(snapshot(laid.original), before) << "nothing is written into the original";
    }
  }
}
